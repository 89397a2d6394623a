# What `cmake --install` puts where, and the packages that CPack makes of it.
#
# Components: `program` (the program; for the web, with its page), `manual`
# (the manual pages, or on Windows the manuals as text), `readme` (the
# READMEs, and on Linux NEWS.md), `license` (with the notices of what is
# linked into the program), and two that a plain install leaves out:
# `static` (the static program, for the tarball, with the notice of the C
# library linked into it) and `debian` (the copyright file and changelog
# that a .deb carries in place of LICENSE). What they are made from is
# written into the build's own folders (deb-files/, man-gz/, notices/,
# windows/), never into one that a distribution's packaging uses, such as
# debian/, even in a build inside the source tree.
# packaging/generator.cmake picks the components of each package;
# packaging/reproducible.cmake makes the packages the same to the byte in
# every build of the same source and lists their checksums in SHA256SUMS.

include(GNUInstallDirs)
include(${PROJECT_SOURCE_DIR}/packaging/notices.cmake)

# The file named `name` that the compiler links, such as libc.a, with its path.
function(linked_file var name)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                  OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${var} ${file} PARENT_SCOPE)
endfunction()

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

# The manual pages as they are installed, dated and numbered as the
# packages are: their time (packaging/epoch.py, the newest changelog entry's
# day) and their version.
if(NOT EMSCRIPTEN)
  if(Python3_FOUND)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/epoch.py
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(given "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    string(TIMESTAMP TOMBNOVELES_MANUAL_DATE "%Y-%m-%d" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${given}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
  else()
    string(TIMESTAMP TOMBNOVELES_MANUAL_DATE "%Y-%m-%d" UTC)
    message(STATUS "Python 3 not found: the manual pages are dated today, not as the packages are")
  endif()
  foreach(page tombnoveles.1 hu/tombnoveles.1)
    configure_file(man/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  endforeach()
endif()

if(EMSCRIPTEN)
  # A folder to unpack and open, or to put on a web host as it is: the page,
  # the program, the READMEs, the LICENSE and the notices of Emscripten's
  # runtime and of musl, which the program holds.
  set(musl ${EMSCRIPTEN_ROOT_PATH}/system/lib/libc/musl)
  file(STRINGS ${musl}/VERSION musl_version LIMIT_COUNT 1)
  tombnoveles_notices(${PROJECT_BINARY_DIR}/notices/NOTICES.txt tombnoveles.js
                      emscripten:${musl}/COPYRIGHT ${musl}/COPYRIGHT)
  install(FILES ${page_files} $<TARGET_FILE:tombnoveles> DESTINATION . COMPONENT program)
  install(FILES README.md README.hu.md DESTINATION . COMPONENT readme)
  install(FILES LICENSE ${PROJECT_BINARY_DIR}/notices/NOTICES.txt DESTINATION . COMPONENT license)
elseif(WIN32)
  # A folder to unpack: the program, with START-tombnoveles.cmd, which runs
  # it and waits for a key at the end, for a double click; and its texts for
  # Windows users, which Notepad opens with a double click: README.txt,
  # LICENSE.txt, the notices of the MinGW-w64 runtime and winpthreads,
  # linked in, and both manuals, rendered as plain text with their Windows
  # wording. Every text is UTF-8 with a byte-order mark (the script has
  # none), and every file has Windows' CR LF line ends. The manuals need
  # groff where the program is built; a build without it (Visual Studio)
  # has none.
  install(TARGETS tombnoveles RUNTIME DESTINATION . COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/windows/START-tombnoveles.cmd DESTINATION . COMPONENT program)
  set(windows_text_script ${PROJECT_SOURCE_DIR}/packaging/windows-text.cmake)
  function(windows_text out in)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${in} -DOUTPUT=${out} ${ARGN} -P ${windows_text_script}
      DEPENDS ${in} ${windows_text_script} VERBATIM)
  endfunction()
  set(windows ${PROJECT_BINARY_DIR}/windows)
  # README.txt's title, underlined as long as it is on every version.
  set(TOMBNOVELES_README_TITLE "tombnoveles ${TOMBNOVELES_VERSION} Windowsra (for Windows)")
  string(LENGTH "${TOMBNOVELES_README_TITLE}" title_length)
  string(REPEAT "=" ${title_length} TOMBNOVELES_README_RULE)
  configure_file(packaging/windows/README.txt ${windows}/README.in @ONLY)
  linked_file(winpthread libwinpthread.a)
  # Debian's copyright file names the licences of some parts by their path
  # on a Debian system: for Windows users, those licences are quoted in full
  # at the end, every path and Debian command gives way to what it names,
  # and the source is where snapshot.debian.org keeps it.
  set(licences /usr/share/common-licenses)
  tombnoveles_notices(${windows}/NOTICES.debian tombnoveles.exe mingw-w64:${winpthread} @copyright@
                      ${licences}/LGPL-2 ${licences}/LGPL-2.1 ${licences}/GPL-2 ${licences}/GPL-3)
  file(READ ${windows}/NOTICES.debian notices)
  string(REPLACE "On Debian systems the full text" "The full text" notices "${notices}")
  string(REGEX REPLACE "`${licences}/([^']+)' file"
         "section \"The licence \\1, in full\" at the end of this file" notices "${notices}")
  string(REGEX REPLACE "\n${licences}/([^\n]+)\n" "\nThe licence \\1, in full\n" notices "${notices}")
  string(REGEX REPLACE "\n/usr/share/doc/([^/\n]+)/copyright\n" "\nDebian's copyright file of \\1\n"
         notices "${notices}")
  string(REGEX REPLACE "\n +apt-get source [^\n]+" "" notices "${notices}")
  file(WRITE ${windows}/NOTICES.in "${notices}")
  windows_text(${windows}/README.txt ${windows}/README.in)
  windows_text(${windows}/LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)
  windows_text(${windows}/NOTICES.txt ${windows}/NOTICES.in)
  # What a double click should open: the program, then a wait for a key.
  windows_text(${windows}/START-tombnoveles.cmd
               ${PROJECT_SOURCE_DIR}/packaging/windows/START-tombnoveles.cmd -DBOM=OFF)
  set(notes ${windows}/README.txt ${windows}/LICENSE.txt ${windows}/NOTICES.txt
            ${windows}/START-tombnoveles.cmd)
  find_program(GROFF groff)
  if(GROFF)
    windows_text(${windows}/tombnoveles.txt ${PROJECT_BINARY_DIR}/man/tombnoveles.1 -DGROFF=${GROFF})
    windows_text(${windows}/tombnoveles-hu.txt ${PROJECT_BINARY_DIR}/man/hu/tombnoveles.1 -DGROFF=${GROFF})
    set(manuals ${windows}/tombnoveles.txt ${windows}/tombnoveles-hu.txt)
    install(FILES ${manuals} DESTINATION . COMPONENT manual)
  else()
    set(manuals "")
    message(STATUS "groff not found: no plain-text manuals")
  endif()
  add_custom_target(windows_text ALL DEPENDS ${notes} ${manuals})
  install(FILES ${windows}/README.txt DESTINATION . COMPONENT readme)
  install(FILES ${windows}/LICENSE.txt ${windows}/NOTICES.txt DESTINATION . COMPONENT license)
else()
  # The manual pages, English and Hungarian, compressed as man-db and Debian
  # keep them (-n: no name or time stamp, so every build gives the same bytes).
  find_program(GZIP gzip REQUIRED)
  set(manuals "")
  foreach(page tombnoveles.1 hu/tombnoveles.1)
    set(gz ${PROJECT_BINARY_DIR}/man-gz/${page}.gz)
    capture(${gz}
      COMMAND ${GZIP} -9nc ${PROJECT_BINARY_DIR}/man/${page}
      DEPENDS ${PROJECT_BINARY_DIR}/man/${page}
      COMMENT "Compressing the manual page man/${page}")
    list(APPEND manuals ${gz})
  endforeach()
  add_custom_target(manual ALL DEPENDS ${manuals})
  install(TARGETS tombnoveles RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  if(TARGET tombnoveles_static)
    # With the notice of the GNU C Library, which it holds: the libc.a that
    # the linker takes, as it says itself (--trace) when it links a program
    # with the same compiler and flags; and the one line that links the
    # program so again, from the source release, with any libc.a.
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    get_filename_component(compiler ${CMAKE_CXX_COMPILER} NAME)
    separate_arguments(static_flags UNIX_COMMAND
      "-std=c++17 ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
    if(NOT "-fPIE" IN_LIST static_flags)
      list(APPEND static_flags -fPIE)
    endif()
    # Less the maps of the builder's own folder, which a relink in the
    # source release has no use for.
    list(FILTER static_flags EXCLUDE REGEX "^-f(file|debug|macro)-prefix-map=")
    separate_arguments(static_link UNIX_COMMAND "${CMAKE_EXE_LINKER_FLAGS} ${TOMBNOVELES_STATIC_LINK}")
    list(JOIN static_flags " " relink_command)
    list(JOIN static_link " " relink_link)
    set(relink_command "${compiler} ${relink_command} -o tombnoveles src/main.cpp ${relink_link}")
    set(probe ${PROJECT_BINARY_DIR}/notices/libc-probe)
    file(WRITE ${probe}.cpp "int main() { return 0; }\n")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${static_flags} -o ${probe} ${probe}.cpp
                            ${static_link} -Wl,--trace
                    OUTPUT_VARIABLE trace ERROR_VARIABLE error RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT trace MATCHES "(^|\n)([^\n()]*/libc\\.a)\n")
      message(FATAL_ERROR "The static program's link names no libc.a: ${error}${trace}")
    endif()
    set(libc ${CMAKE_MATCH_2})
    message(STATUS "The static program's C library: ${libc}")
    tombnoveles_notices(${PROJECT_BINARY_DIR}/notices/NOTICES bin/tombnoveles
                        glibc:${libc} @copyright@ /usr/share/common-licenses/LGPL-2.1)
    install(TARGETS tombnoveles_static RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
            COMPONENT static EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_BINARY_DIR}/notices/NOTICES DESTINATION ${CMAKE_INSTALL_DOCDIR}
            COMPONENT static EXCLUDE_FROM_ALL)
  endif()
  install(FILES ${PROJECT_BINARY_DIR}/man-gz/tombnoveles.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual)
  install(FILES ${PROJECT_BINARY_DIR}/man-gz/hu/tombnoveles.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/hu/man1 COMPONENT manual)

  # Debian's form of the license (machine-readable, the MIT license under its
  # Debian name, Expat) and a changelog, both made from the project's files.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) [^\n]*\n\n" "" license "${license}")
  string(STRIP "${license}" license)
  string(REPLACE "\n\n" "\n.\n" license "${license}")
  string(REPLACE "\n" "\n " license " ${license}")
  configure_file(packaging/copyright.in ${PROJECT_BINARY_DIR}/deb-files/copyright @ONLY)
  # A snapshot's changelog begins with an entry of its own version, which
  # names the commit, dated as the newest entry is (the packages' time).
  file(READ ${PROJECT_SOURCE_DIR}/packaging/changelog entries)
  if(NOT TOMBNOVELES_VERSION STREQUAL PROJECT_VERSION)
    string(REGEX MATCH "\n -- [^\n]+" trailer "${entries}")
    string(REGEX MATCH "[^+]+\\+([0-9]+)\\.g([0-9a-f]+)(\\.dirty)?$" snapshot "${TOMBNOVELES_VERSION}")
    set(changes "")
    if(CMAKE_MATCH_3)
      set(changes ",\n    with changes to its files that are not committed")
    endif()
    string(PREPEND entries "tombnoveles (${TOMBNOVELES_VERSION}) UNRELEASED; urgency=medium\n\n"
           "  * A snapshot of commit ${CMAKE_MATCH_2}, ${CMAKE_MATCH_1} commits after ${PROJECT_VERSION}${changes}.\n"
           "${trailer}\n\n")
  endif()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/deb-files/changelog CONTENT "${entries}" @ONLY)
  set(changelog ${PROJECT_BINARY_DIR}/deb-files/changelog.gz)
  capture(${changelog}
    COMMAND ${GZIP} -9nc ${PROJECT_BINARY_DIR}/deb-files/changelog
    DEPENDS ${PROJECT_BINARY_DIR}/deb-files/changelog
    COMMENT "Compressing the Debian changelog")
  add_custom_target(debian_changelog ALL DEPENDS ${changelog})
  install(FILES ${PROJECT_BINARY_DIR}/deb-files/copyright ${changelog}
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES README.md README.hu.md NEWS.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT readme)
  # Under /usr the files belong to a distribution's package, which carries
  # the licence its own way (Debian's copyright file, RPM's %license, Arch's
  # /usr/share/licenses): a LICENSE installed there too is one that its
  # checks refuse (lintian's extra-license-file, rpmbuild's unpackaged
  # file). Under any other prefix (/usr/local, ~/.local, /opt, the tarball)
  # nothing else carries it, so it goes among the docs.
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(license_default OFF)
  else()
    set(license_default ON)
  endif()
  option(TOMBNOVELES_INSTALL_LICENSE "Install LICENSE among the docs (off where the prefix is /usr)"
         ${license_default})
  if(TOMBNOVELES_INSTALL_LICENSE)
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT license)
  endif()
endif()

set(CPACK_PACKAGE_NAME tombnoveles)
# The release's number on its commit, a snapshot version on any other
# (packaging/version.cmake); where that cannot be told, no package is made.
set(CPACK_PACKAGE_VERSION ${TOMBNOVELES_VERSION})
set(CPACK_TOMBNOVELES_VERSION_PROBLEM "${tombnoveles_version_problem}")
set(CPACK_PACKAGE_VENDOR "the tombnoveles authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "increment a list of numbers entered one by one")
# The bounds, as the program keeps them, from the fixture.
include(${PROJECT_SOURCE_DIR}/tests/dialogue.cmake)
tombnoveles_fixture(fixture)
foreach(bound count-min count-max element-min element-max)
  string(JSON ${bound} GET "${fixture}" ${bound})
endforeach()
set(CPACK_PACKAGE_DESCRIPTION "\
tombnoveles is a small interactive console program in Hungarian. It asks\n\
how many numbers there are (${count-min} to ${count-max}), \
then asks for each number in turn\n\
(${element-min} to ${element-max}), \
and prints every number increased by one, one per line.\n\
An answer that is not an acceptable integer is asked for again.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/generator.cmake)
# The source is released by the source preset (packaging/source-release.cmake):
# CPack's own source package would take whatever lies in the tree, build
# folders and all. Its configuration written elsewhere, CMake offers no
# package_source target.
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceConfig-unused.cmake)
# The generators are the package presets' (CMakePresets.json): DEB and TGZ
# for Linux, ZIP for Windows and the web.
if(EMSCRIPTEN)
  set(CPACK_SYSTEM_NAME web)
elseif(NOT WIN32)
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_TOMBNOVELES_STATIC ${TOMBNOVELES_STATIC})

# Reproducible packages: every time stamp from one time, modes and owners
# that do not depend on who builds where, and SHA256SUMS beside them.
set(CPACK_TOMBNOVELES_PYTHON "${Python3_EXECUTABLE}")
set(CPACK_TOMBNOVELES_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/depends.cmake
                              ${PROJECT_SOURCE_DIR}/packaging/reproducible.cmake)

set(TOMBNOVELES_MAINTAINER "the tombnoveles authors <tombnoveles@example.org>" CACHE STRING
    "Maintainer of the .deb package: name <address>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOMBNOVELES_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's name for the architecture that the build makes programs for:
# CPack would take the build machine's, which is wrong for a cross build.
# The machine's own where the build is native, else the one that
# dpkg-architecture gives for the compiler's GNU triplet. Where neither can
# be had, only the .deb is not made (packaging/generator.cmake says so).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
                    OUTPUT_VARIABLE triplet OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND dpkg-architecture -t ${triplet} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE debian OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  else()
    set(triplet "this machine")
    execute_process(COMMAND dpkg --print-architecture
                    OUTPUT_VARIABLE debian OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(debian MATCHES "^[a-z0-9-]+$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${debian})
  else()
    set(CPACK_TOMBNOVELES_NO_DEBIAN_ARCH "${triplet}")
  endif()
endif()
include(CPack)
