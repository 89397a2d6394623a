# Checks that the program's own functions carry the stack protector: each
# calls __stack_chk_fail when its canary has changed, as the disassembly of
# the built program (with its symbols) shows. The objdump is OBJDUMP, or the
# one that the program's own build found for its target (PROGRAM_CACHE, that
# build's CMakeCache.txt).
# cmake [-DOBJDUMP=objdump | -DPROGRAM_CACHE=...] -DPROGRAM=... -P stack-protector.cmake
if(PROGRAM_CACHE)
  file(STRINGS "${PROGRAM_CACHE}" OBJDUMP REGEX "^CMAKE_OBJDUMP:")
  string(REGEX REPLACE "^[^=]*=" "" OBJDUMP "${OBJDUMP}")
endif()
execute_process(COMMAND "${OBJDUMP}" -t "${PROGRAM}" OUTPUT_VARIABLE symbols
                RESULT_VARIABLE rc ERROR_VARIABLE error)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -t ${PROGRAM} failed: ${error}")
endif()
foreach(function egeszetBeolvas tombotBeolvas main)
  if(function STREQUAL "main")
    set(pattern "main")
  else()
    set(pattern "_Z[0-9]+${function}[A-Za-z0-9_]*")
  endif()
  if(NOT symbols MATCHES "[ \t](${pattern})[\r\n]")
    message(FATAL_ERROR "${PROGRAM} has no symbol for ${function}")
  endif()
  set(symbol ${CMAKE_MATCH_1})
  execute_process(COMMAND "${OBJDUMP}" -d --disassemble=${symbol} "${PROGRAM}"
                  OUTPUT_VARIABLE code RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT code MATCHES "<_*stack_chk_fail(@plt)?>")
    message(FATAL_ERROR "${PROGRAM}: ${function} (${symbol}) has no stack protector")
  endif()
  message(STATUS "${function} calls __stack_chk_fail")
endforeach()
