# The notice that the static program's tarball carries for the GNU C
# Library, which is linked into that program: the library's licence, the
# exact version of the Debian package whose libc.a this build links, and
# where that package's source is; then Debian's copyright file of the
# package (which names the licences of every part of the library) and the
# text of the LGPL 2.1. Written at configure time to
# ${PROJECT_BINARY_DIR}/portable-notices/NOTICES.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libc.a
                OUTPUT_VARIABLE libc_a OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REAL_PATH "${libc_a}" libc_a)
find_program(TOMBNOVELES_DPKG_QUERY dpkg-query)
if(NOT TOMBNOVELES_DPKG_QUERY)
  message(FATAL_ERROR "The static program's notice names the Debian package of the C library "
          "it links, found with dpkg-query, which is missing")
endif()
execute_process(COMMAND ${TOMBNOVELES_DPKG_QUERY} -S ${libc_a}
                OUTPUT_VARIABLE owner RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT rc EQUAL 0 OR NOT owner MATCHES "^([^:, ]+)(:[a-z0-9]+)?: ")
  message(FATAL_ERROR "${libc_a}, the C library that the static program links, is not in a Debian package")
endif()
set(glibc_package ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
set(glibc_doc /usr/share/doc/${CMAKE_MATCH_1})
execute_process(COMMAND ${TOMBNOVELES_DPKG_QUERY} -W -f=\${Version}\n\${source:Package}\n\${source:Version}
                        ${glibc_package}
                OUTPUT_VARIABLE facts RESULT_VARIABLE rc)
string(REPLACE "\n" ";" facts "${facts}")
list(LENGTH facts facts_length)
if(NOT rc EQUAL 0 OR NOT facts_length EQUAL 3)
  message(FATAL_ERROR "dpkg-query does not tell the version and source of ${glibc_package}")
endif()
list(GET facts 0 glibc_package_version)
list(GET facts 1 glibc_source)
list(GET facts 2 glibc_source_version)
string(REGEX REPLACE "-.*" "" glibc_version "${glibc_package_version}")
string(REPLACE "+" "%2B" glibc_source_url_version "${glibc_source_version}")
set(lgpl /usr/share/common-licenses/LGPL-2.1)
foreach(file ${glibc_doc}/copyright ${lgpl})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: the static program's notice quotes it")
  endif()
endforeach()

set(glibc_notice ${PROJECT_BINARY_DIR}/portable-notices/NOTICES)
configure_file(${PROJECT_SOURCE_DIR}/packaging/glibc-notice.in ${glibc_notice}.head @ONLY)
file(READ ${glibc_notice}.head head)
file(READ ${glibc_doc}/copyright copyright)
file(READ ${lgpl} licence)
set(rule "------------------------------------------------------------------------")
file(WRITE ${glibc_notice}
     "${head}\n${rule}\n${glibc_doc}/copyright\n${rule}\n\n${copyright}\n${rule}\n${lgpl}\n${rule}\n\n${licence}")
