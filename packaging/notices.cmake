# The notices of the code of others that a package's program has compiled
# into it, which their licences ask to go with the program: for each part, a
# section (packaging/notices/PART.in) that names it, its licence, the exact
# version of the Debian package that this build takes it from and where that
# package's source is, followed by the files that carry its copyright and
# licence. Written at configure time.
#
# tombnoveles_notices(OUTPUT PROGRAM PART FILE... [PART FILE...]...)
# where each PART is given as `PART:LIBRARY`, LIBRARY being a file of it
# that the compiler links (its Debian package tells the version and source),
# and each FILE a file to quote whole; `@copyright@` stands for that
# package's Debian copyright file.
function(tombnoveles_notices output program)
  find_program(TOMBNOVELES_DPKG_QUERY dpkg-query)
  if(NOT TOMBNOVELES_DPKG_QUERY)
    message(FATAL_ERROR "The notices name the Debian packages of what is linked in, found "
            "with dpkg-query, which is missing")
  endif()
  set(rule "------------------------------------------------------------------------")
  set(text "Notices of the code of others that is compiled into ${program}\n")
  string(REGEX REPLACE "." "=" underline "${text}")
  string(APPEND text "${underline}\n")
  foreach(item IN LISTS ARGN)
    if(item MATCHES "^([a-z0-9-]+):(.+)$")
      set(part ${CMAKE_MATCH_1})
      file(REAL_PATH "${CMAKE_MATCH_2}" library)
      execute_process(COMMAND ${TOMBNOVELES_DPKG_QUERY} -S ${library}
                      OUTPUT_VARIABLE owner RESULT_VARIABLE rc ERROR_QUIET
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT rc EQUAL 0 OR NOT owner MATCHES "^([^:, ]+)(:[a-z0-9]+)?: ")
        message(FATAL_ERROR "${library}, linked into ${program}, is not in a Debian package")
      endif()
      set(notice_package ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
      set(copyright /usr/share/doc/${CMAKE_MATCH_1}/copyright)
      execute_process(COMMAND ${TOMBNOVELES_DPKG_QUERY} -W
                              -f=\${Version}\n\${source:Package}\n\${source:Version} ${notice_package}
                      OUTPUT_VARIABLE facts RESULT_VARIABLE rc)
      string(REPLACE "\n" ";" facts "${facts}")
      list(LENGTH facts length)
      if(NOT rc EQUAL 0 OR NOT length EQUAL 3)
        message(FATAL_ERROR "dpkg-query does not tell the version and source of ${notice_package}")
      endif()
      list(GET facts 0 notice_package_version)
      list(GET facts 1 notice_source)
      list(GET facts 2 notice_source_version)
      # The upstream version: no epoch, no Debian revision, no ~dfsg.
      string(REGEX REPLACE "^[0-9]+:|-[^-]*$|~.*$" "" notice_version "${notice_package_version}")
      string(REPLACE "+" "%2B" notice_source_url_version "${notice_source_version}")
      configure_file(${PROJECT_SOURCE_DIR}/packaging/notices/${part}.in ${output}.${part} @ONLY)
      file(READ ${output}.${part} section)
      string(APPEND text "\n${section}")
    else()
      if(item STREQUAL "@copyright@")
        set(item ${copyright})
      endif()
      if(NOT EXISTS ${item})
        message(FATAL_ERROR "${item} is missing: the notices of ${program} quote it")
      endif()
      file(READ ${item} quoted)
      string(APPEND text "\n${rule}\n${item}\n${rule}\n\n${quoted}")
    endif()
  endforeach()
  file(WRITE ${output} "${text}")
endfunction()
