# What `cmake --install` puts where, and the packages that CPack makes of it.
#
# Components: `program` (the program and its manual), `readme`, `license`,
# and `debian` (the copyright file and changelog that a .deb carries in place
# of LICENSE; left out of a plain install). packaging/generator.cmake picks
# the components of each package.

include(GNUInstallDirs)

# capture(OUTPUT FILE COMMAND ...): the custom command that writes the
# standard output of COMMAND to FILE.
function(capture out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMMENT" "COMMAND;DEPENDS")
  get_filename_component(dir ${out} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${out} -P ${PROJECT_SOURCE_DIR}/packaging/capture.cmake
            -- ${arg_COMMAND}
    DEPENDS ${arg_DEPENDS} COMMENT "${arg_COMMENT}" VERBATIM)
endfunction()

if(WIN32)
  # A folder to unpack: the program, its notes, and the English manual as
  # plain text, which Windows users read without man. The text needs groff
  # where the program is built; a build without it (Visual Studio) has none.
  install(TARGETS tombnoveles RUNTIME DESTINATION . COMPONENT program)
  find_program(GROFF groff)
  if(GROFF)
    set(manual_text ${PROJECT_BINARY_DIR}/tombnoveles.txt)
    capture(${manual_text}
      COMMAND ${GROFF} -mandoc -Tascii -P-cbou ${PROJECT_SOURCE_DIR}/man/tombnoveles.1
      DEPENDS ${PROJECT_SOURCE_DIR}/man/tombnoveles.1
      COMMENT "Rendering the manual as plain text")
    add_custom_target(manual ALL DEPENDS ${manual_text})
    install(FILES ${manual_text} DESTINATION . COMPONENT program)
  else()
    message(STATUS "groff not found: no plain-text manual")
  endif()
  set(doc_dir .)
else()
  # The manual pages, English and Hungarian, compressed as man-db and Debian
  # keep them (-n: no name or time stamp, so every build gives the same bytes).
  find_program(GZIP gzip REQUIRED)
  set(manuals "")
  foreach(page tombnoveles.1 hu/tombnoveles.1)
    set(gz ${PROJECT_BINARY_DIR}/man/${page}.gz)
    capture(${gz}
      COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/man/${page}
      DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}
      COMMENT "Compressing the manual page man/${page}")
    list(APPEND manuals ${gz})
  endforeach()
  add_custom_target(manual ALL DEPENDS ${manuals})
  install(TARGETS tombnoveles RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/man/tombnoveles.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/man/hu/tombnoveles.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/hu/man1 COMPONENT program)
  set(doc_dir ${CMAKE_INSTALL_DOCDIR})

  # Debian's form of the license (machine-readable, the MIT license under its
  # Debian name, Expat) and a changelog, both made from the project's files.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" license "${license}")
  string(STRIP "${license}" license)
  string(REPLACE "\n\n" "\n.\n" license "${license}")
  string(REPLACE "\n" "\n " license " ${license}")
  configure_file(packaging/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
  set(changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
  capture(${changelog}
    COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the Debian changelog")
  add_custom_target(debian_changelog ALL DEPENDS ${changelog})
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${changelog}
          DESTINATION ${doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)
endif()
install(FILES README.md DESTINATION ${doc_dir} COMPONENT readme)
install(FILES LICENSE DESTINATION ${doc_dir} COMPONENT license)

set(CPACK_PACKAGE_NAME tombnoveles)
set(CPACK_PACKAGE_VENDOR "the tombnoveles authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "increment a list of numbers entered one by one")
set(CPACK_PACKAGE_DESCRIPTION "\
tombnoveles is a small interactive console program in Hungarian. It asks\n\
how many numbers there are (0 to 100), then asks for each number in turn\n\
(-99999 to 99999), and prints every number increased by one, one per line.\n\
An answer that is not an acceptable integer is asked for again.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/generator.cmake)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()

set(TOMBNOVELES_MAINTAINER "the tombnoveles authors <tombnoveles@example.org>" CACHE STRING
    "Maintainer of the .deb package: name <address>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOMBNOVELES_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
