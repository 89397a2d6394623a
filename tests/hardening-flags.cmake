# HardeningFlags: the program build's compile and link commands carry every
# flag that a distribution hardens its packages with. On Linux, blhc (Debian's
# checker of build logs, which knows dpkg-buildflags' list for each
# architecture) reads them as a verbose build log; on Linux and Windows,
# every flag that cmake/hardening.cmake names as the project's own must be
# there as well. Both programs of a Linux target are checked.
# cmake -DPROGRAM_BUILD=build-X/program [-DBLHC=blhc -DARCH=amd64] -P hardening-flags.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/hardening.cmake)

# What the program build was made for, as its configure found it.
file(GLOB system ${PROGRAM_BUILD}/CMakeFiles/*/CMakeSystem.cmake)
file(STRINGS "${system}" found REGEX "^set\\(CMAKE_SYSTEM_(NAME|PROCESSOR) ")
string(REGEX MATCH "CMAKE_SYSTEM_NAME \"([^\"]*)\"" _ "${found}")
set(name "${CMAKE_MATCH_1}")
string(REGEX MATCH "CMAKE_SYSTEM_PROCESSOR \"([^\"]*)\"" _ "${found}")
set(processor "${CMAKE_MATCH_1}")
tombnoveles_hardening_own("${name}" "${processor}")
if(name STREQUAL "Linux")
  set(programs tombnoveles tombnoveles_static)
else()
  set(programs tombnoveles)
endif()

set(missing "")
# expect(WHAT LINE FLAGS): each flag a word of LINE; a linker option either
# as -Wl,... or as its own words.
function(expect what line flags)
  foreach(flag IN LISTS flags)
    string(REGEX REPLACE "^-Wl," "" flag "${flag}")
    string(REPLACE "," ";" options "${flag}")
    foreach(option IN LISTS options)
      string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" pattern "${option}")
      if(NOT line MATCHES "(^| )(-Wl,([^ ]*,)?)?${pattern}( |,|$)")
        set(missing "${missing}${what} has no ${option}: ${line}\n" PARENT_SCOPE)
      endif()
    endforeach()
  endforeach()
endfunction()

# The compile commands of src/main.cpp, one for each program.
set(log "dpkg-buildpackage: info: host architecture ${ARCH}\n")
file(READ ${PROGRAM_BUILD}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(compiled 0)
foreach(i RANGE ${last})
  string(JSON line GET "${commands}" ${i} command)
  string(JSON file GET "${commands}" ${i} file)
  if(file MATCHES "src/main\\.cpp$")
    math(EXPR compiled "${compiled} + 1")
    expect("the compile command of ${file}" "${line}" "${tombnoveles_hardening_compile}")
    string(APPEND log "${line}\n")
  endif()
endforeach()
list(LENGTH programs wanted)
if(NOT compiled EQUAL wanted)
  string(APPEND missing "${PROGRAM_BUILD}/compile_commands.json compiles src/main.cpp ${compiled} times, not ${wanted}\n")
endif()

foreach(program IN LISTS programs)
  # The link command, as the Makefile generators write it, or Ninja's flags.
  set(link_file ${PROGRAM_BUILD}/CMakeFiles/${program}.dir/link.txt)
  set(line "")
  if(EXISTS ${link_file})
    file(READ ${link_file} line)
  elseif(EXISTS ${PROGRAM_BUILD}/build.ninja)
    file(STRINGS ${PROGRAM_BUILD}/build.ninja ninja)
    set(in_program OFF)
    foreach(entry IN LISTS ninja)
      if(entry MATCHES "^build [^:]*[/ ]${program}(\\.exe)?: ")
        set(in_program ON)
      elseif(in_program AND entry MATCHES "^  LINK_FLAGS = (.*)")
        set(line "${CMAKE_MATCH_1}")
        break()
      endif()
    endforeach()
  endif()
  if(line STREQUAL "")
    string(APPEND missing "${PROGRAM_BUILD} holds no link command of ${program} that this can read\n")
  endif()
  string(STRIP "${line}" line)
  expect("the link command of ${program}" "${line}" "${tombnoveles_hardening_link}")
  string(APPEND log "${line}\n")
endforeach()

if(name STREQUAL "Linux")
  # blhc reads Debian's list for the architecture that the log's first line
  # names, as in a package's build log.
  file(WRITE ${PROGRAM_BUILD}/hardening.log "${log}")
  execute_process(COMMAND ${BLHC} --all ${PROGRAM_BUILD}/hardening.log
                  RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT rc EQUAL 0)
    string(APPEND missing "blhc, over the compile and link commands in ${PROGRAM_BUILD}/hardening.log:\n${said}")
  endif()
endif()

if(missing)
  message(FATAL_ERROR "${missing}")
endif()
message(STATUS "${programs}: compiled with ${tombnoveles_hardening_compile}, linked with ${tombnoveles_hardening_link}"
        " and, on Linux, every flag of Debian's that blhc looks for")
