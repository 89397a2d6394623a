# Checks that the program's own functions that hold what the stack protector
# guards carry it: `main`, whose frame holds the array, and every function of
# the program's own (a free function, so no std:: name) that takes a string.
# Each must call the check that runs when its canary has changed,
# __stack_chk_fail, directly, as __stack_chk_fail_local (i686) or through a
# stub (a PLT entry, or ppc64le's plt_call), as the disassembly of the built
# program (with its symbols) shows. No function is named but main, so a
# rename changes nothing. The objdump is OBJDUMP, or the one that the
# program's own build found for its target (PROGRAM_CACHE, that build's
# CMakeCache.txt).
# cmake [-DOBJDUMP=objdump | -DPROGRAM_CACHE=...] -DPROGRAM=... -P stack-protector.cmake
cmake_minimum_required(VERSION 3.25)
if(PROGRAM_CACHE)
  file(STRINGS "${PROGRAM_CACHE}" OBJDUMP REGEX "^CMAKE_OBJDUMP:")
  string(REGEX REPLACE "^[^=]*=" "" OBJDUMP "${OBJDUMP}")
endif()
execute_process(COMMAND "${OBJDUMP}" -t "${PROGRAM}" OUTPUT_VARIABLE symbols
                RESULT_VARIABLE rc ERROR_VARIABLE error)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -t ${PROGRAM} failed: ${error}")
endif()
# A symbol is the last word of its line, in ELF's table and in PE's.
# Mangled, a free function is _Z, its name's length and its name; a string
# among its parameters is libstdc++'s or libc++'s basic_string.
string(REGEX MATCHALL "[ \t](main|_Z[0-9]+[A-Za-z_][A-Za-z0-9_]*basic_string[A-Za-z0-9_]*)[\r\n]"
       found "${symbols}")
list(TRANSFORM found STRIP)
list(REMOVE_DUPLICATES found)
if(NOT "main" IN_LIST found)
  message(FATAL_ERROR "${PROGRAM} has no symbol for main")
endif()
list(LENGTH found count)
if(count LESS 2)
  message(FATAL_ERROR "${PROGRAM} has no function of its own that takes a string")
endif()
foreach(symbol IN LISTS found)
  execute_process(COMMAND "${OBJDUMP}" -d --disassemble=${symbol} "${PROGRAM}"
                  OUTPUT_VARIABLE code RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT code MATCHES "<[^>\n]*__stack_chk_fail[^>\n]*>")
    message(FATAL_ERROR "${PROGRAM}: ${symbol} has no stack protector")
  endif()
  message(STATUS "${symbol} calls ${CMAKE_MATCH_0}")
endforeach()
