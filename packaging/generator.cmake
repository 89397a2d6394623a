# Read by CPack for each package: the components that package holds. A .deb
# carries Debian's copyright file and changelog in place of LICENSE, and the
# program linked with the system's C++ library; the tarball carries the
# static program, with the notice of the C library in it. CPack's own
# environment gets the packages' time (packaging/epoch.py) and UTC, so that
# what it runs (strip, and packaging/reproducible.cmake with its tools)
# gives the same bytes in every build.
if(CPACK_TOMBNOVELES_VERSION_PROBLEM)
  message(FATAL_ERROR "The packages' version: ${CPACK_TOMBNOVELES_VERSION_PROBLEM}")
endif()
# The work tree as it is now, not as it was at configure: a file changed
# since then (or a change undone, or a commit made) changes the version
# that the packages, and every text in them, must carry.
execute_process(COMMAND ${CMAKE_COMMAND} -P ${CPACK_TOMBNOVELES_SOURCE_DIR}/packaging/version.cmake
                OUTPUT_VARIABLE now OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT now STREQUAL CPACK_PACKAGE_VERSION)
  message(FATAL_ERROR "The packages' version: the build was configured for ${CPACK_PACKAGE_VERSION}, "
          "and the work tree now makes ${now}. Configure again (cmake --preset PRESET), then build "
          "and package")
endif()
if(NOT CPACK_TOMBNOVELES_PYTHON)
  message(FATAL_ERROR "Python 3 is needed to make the packages reproducible")
endif()
execute_process(COMMAND ${CPACK_TOMBNOVELES_PYTHON} ${CPACK_TOMBNOVELES_SOURCE_DIR}/packaging/epoch.py
                OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
set(ENV{TZ} UTC)
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL program manual readme debian)
  if(CPACK_TOMBNOVELES_NO_DEBIAN_ARCH)
    message(FATAL_ERROR "The .deb needs Debian's name for the architecture of "
            "${CPACK_TOMBNOVELES_NO_DEBIAN_ARCH}, which neither dpkg --print-architecture nor "
            "dpkg-architecture gives (Debian: apt-get install dpkg-dev); or give it as "
            "-DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=NAME")
  endif()
  # Without them CPack would make the .deb all the same: with no Depends, or
  # not at all the same to the byte.
  foreach(tool dpkg-shlibdeps dpkg-deb)
    find_program(tombnoveles_${tool} ${tool})
    if(NOT tombnoveles_${tool})
      message(FATAL_ERROR "${tool} is missing, which the .deb needs (Debian: apt-get install dpkg-dev)")
    endif()
  endforeach()
  # dpkg-shlibdeps finds another architecture's libraries only through
  # Debian's multiarch, where they are installed as packages of that
  # architecture.
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE host
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(arch ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
  if(NOT arch STREQUAL host)
    execute_process(COMMAND dpkg-query -W -f=\${db:Status-Status} libc6:${arch} libstdc++6:${arch}
                    OUTPUT_VARIABLE status RESULT_VARIABLE rc ERROR_QUIET)
    if(NOT rc EQUAL 0 OR NOT status STREQUAL "installedinstalled")
      message(FATAL_ERROR "The ${arch} .deb's dependencies come from ${arch}'s own libraries, "
              "which are not installed. As root: dpkg --add-architecture ${arch} && "
              "apt-get update && apt-get install libc6:${arch} libstdc++6:${arch}")
    endif()
  endif()
else()
  if(CPACK_GENERATOR STREQUAL "TGZ" AND CPACK_TOMBNOVELES_STATIC)
    set(CPACK_COMPONENTS_ALL static manual readme license)
  else()
    set(CPACK_COMPONENTS_ALL program manual readme license)
  endif()
  # A tarball unpacks into a folder of its own name (the README's install
  # strips it). A zip holds its files at its top: Explorer's Extract All,
  # macOS's Archive Utility and ChromeOS's Files make the folder named after
  # the zip themselves, so a folder inside it would only nest there; unzip
  # on the command line takes -d FOLDER.
  if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  else()
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  endif()
endif()
