# HardeningFlags: the program build's compile and link commands carry every
# flag that a distribution hardens its packages with, as listed here, apart
# from cmake/hardening.cmake, which makes them: for Linux, what
# `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives on Debian
# 12 (-O2 -fstack-protector-strong -Wformat -Werror=format-security,
# -D_FORTIFY_SOURCE=2; -Wl,-z,relro -Wl,-z,now), and what Debian 13 and the
# processor add (stack-clash and control-flow protection), with the program
# position-independent (-fPIE, and -pie or -static-pie); for MinGW-w64, the
# stack protector and the PE flags that let Windows place the program at a
# random address, keep its data from running and treat it as aware of
# terminal servers. Both programs of a Linux target are checked.
# cmake -DPROGRAM_BUILD=build-X/program -P hardening-flags.cmake

# What the program build was made for, as its configure found it.
file(GLOB system ${PROGRAM_BUILD}/CMakeFiles/*/CMakeSystem.cmake)
file(STRINGS "${system}" found REGEX "^set\\(CMAKE_SYSTEM_(NAME|PROCESSOR) ")
string(REGEX MATCH "CMAKE_SYSTEM_NAME \"([^\"]*)\"" _ "${found}")
set(name "${CMAKE_MATCH_1}")
string(REGEX MATCH "CMAKE_SYSTEM_PROCESSOR \"([^\"]*)\"" _ "${found}")
set(processor "${CMAKE_MATCH_1}")
# Each flag as a regular expression that the command line must match, a
# word of its own; a linker option either as -Wl,... or as its own words.
set(word "(^| )")
set(end "( |,|$)")
if(name STREQUAL "Windows")
  set(compile -O2 -fstack-protector-strong)
  set(link -fstack-protector-strong --dynamicbase --high-entropy-va --nxcompat --tsaware)
  set(programs tombnoveles)
elseif(name STREQUAL "Linux")
  set(compile -O2 -fstack-protector-strong -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2
              -fstack-clash-protection -fPIE)
  if(processor STREQUAL "x86_64")
    list(APPEND compile -fcf-protection)
  elseif(processor STREQUAL "aarch64")
    list(APPEND compile -mbranch-protection=standard)
  endif()
  set(link "-z[, ]relro" "-z[, ]now" "-(static-)?pie")
  set(programs tombnoveles tombnoveles_static)
else()
  message(FATAL_ERROR "${PROGRAM_BUILD}: no list of hardening flags for ${name}")
endif()

function(expect what line flags)
  foreach(flag IN LISTS flags)
    if(NOT line MATCHES "${word}(-Wl,([^ ]*,)?)?${flag}${end}")
      set(missing "${missing}${what} has no ${flag}: ${line}\n" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

set(missing "")
file(READ ${PROGRAM_BUILD}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(compiled 0)
foreach(i RANGE ${last})
  string(JSON line GET "${commands}" ${i} command)
  string(JSON file GET "${commands}" ${i} file)
  if(file MATCHES "src/main\\.cpp$")
    math(EXPR compiled "${compiled} + 1")
    expect("the compile command of ${file}" "${line}" "${compile}")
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
  expect("the link command of ${program}" "${line}" "${link}")
endforeach()

if(missing)
  message(FATAL_ERROR "${missing}")
endif()
message(STATUS "${programs}: compiled with ${compile}, linked with ${link}")
