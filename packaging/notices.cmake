# The notices of the code of others that a package's program has compiled
# into it, which their licences ask to go with the program: for each part, a
# section (packaging/notices/PART.in) that names it and its licence, then
# (@notice_origin@) the exact version of the Debian package that this build
# takes it from and where that package's source is, followed by the files
# that carry its copyright and licence. Written at configure time.
#
# tombnoveles_notices(OUTPUT PROGRAM PART FILE... [PART FILE...]...)
# where each PART is given as `PART:LIBRARY`, PART being also the name of
# the Debian source package it comes from and LIBRARY a file of it that the
# linker takes (its Debian package tells the version and source), and each
# FILE a file to quote whole; `@copyright@` stands for that package's Debian
# copyright file. Where LIBRARY is not from a Debian package (another
# distribution), the notice says what it could not name.
function(tombnoveles_notices output program)
  find_program(TOMBNOVELES_DPKG_QUERY dpkg-query)
  set(rule "------------------------------------------------------------------------")
  set(text "Notices of the code of others that is compiled into ${program}\n")
  string(REGEX REPLACE "." "=" underline "${text}")
  string(APPEND text "${underline}\n")
  foreach(item IN LISTS ARGN)
    if(item MATCHES "^([a-z0-9-]+):(.+)$")
      set(part ${CMAKE_MATCH_1})
      file(REAL_PATH "${CMAKE_MATCH_2}" library)
      tombnoveles_debian_origin(${part} ${library} notice_origin copyright)
      configure_file(${PROJECT_SOURCE_DIR}/packaging/notices/${part}.in ${output}.${part} @ONLY)
      file(READ ${output}.${part} section)
      string(APPEND text "\n${section}")
    else()
      if(item STREQUAL "@copyright@")
        if(NOT copyright)
          continue()
        endif()
        set(item ${copyright})
      endif()
      if(EXISTS ${item})
        file(READ ${item} quoted)
      else()
        message(WARNING "${item} is missing: the notices of ${program} quote it")
        set(quoted "(missing where this was built)\n")
      endif()
      string(APPEND text "\n${rule}\n${item}\n${rule}\n\n${quoted}")
    endif()
  endforeach()
  file(WRITE ${output} "${text}")
endfunction()

# tombnoveles_debian_origin(PART LIBRARY ORIGIN COPYRIGHT): ORIGIN, the lines
# that tell the version of LIBRARY and its source: the Debian package that
# holds it, and the source package it was built from. That is the source
# that the package's Built-Using names PART where it does, as a cross
# compiler's copy of a library does (its own source package only repacks
# it), else the package's own. COPYRIGHT: the package's copyright file, or
# empty where there is no package.
function(tombnoveles_debian_origin part library origin_var copyright_var)
  set(owner "")
  if(TOMBNOVELES_DPKG_QUERY)
    execute_process(COMMAND ${TOMBNOVELES_DPKG_QUERY} -S ${library}
                    OUTPUT_VARIABLE owner RESULT_VARIABLE rc ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(NOT owner MATCHES "^([^:, ]+)(:[a-z0-9]+)?: ")
    message(WARNING "${library} is in no Debian package: its notice cannot name its version "
            "and source")
    set(${origin_var} "\
  Version:  not known: ${library}, which the linker took, is in no
            Debian package that dpkg-query knows of.
  Source:   that of the distribution that ${library} comes from." PARENT_SCOPE)
    set(${copyright_var} "" PARENT_SCOPE)
    return()
  endif()
  set(package ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
  set(${copyright_var} /usr/share/doc/${CMAKE_MATCH_1}/copyright PARENT_SCOPE)
  execute_process(COMMAND ${TOMBNOVELES_DPKG_QUERY} -W
                          -f=\${Version}\n\${source:Package}\n\${source:Version}\n\${Built-Using}\n ${package}
                  OUTPUT_VARIABLE facts RESULT_VARIABLE rc)
  string(REPLACE "\n" ";" facts "${facts}")
  list(LENGTH facts length)
  if(NOT rc EQUAL 0 OR NOT length EQUAL 5)
    message(FATAL_ERROR "dpkg-query does not tell the version and source of ${package}")
  endif()
  list(GET facts 0 package_version)
  list(GET facts 1 source)
  list(GET facts 2 source_version)
  list(GET facts 3 built_using)
  set(built "")
  if(built_using MATCHES "(^|, )${part} \\(= ([^)]+)\\)")
    set(source ${part})
    set(source_version ${CMAKE_MATCH_2})
    set(built " (the package's\n            Built-Using)")
  endif()
  # The upstream version: no epoch, no Debian revision, no ~dfsg.
  string(REGEX REPLACE "^[0-9]+:|-[^-]*$|~.*$" "" version "${source_version}")
  string(REPLACE "+" "%2B" url_version "${source_version}")
  set(${origin_var} "\
  Version:  ${version}, from Debian's package ${package} ${package_version}
  Source:   Debian's source package ${source} ${source_version}${built}:
            apt-get source ${source}=${source_version}
            https://snapshot.debian.org/package/${source}/${url_version}/" PARENT_SCOPE)
endfunction()
