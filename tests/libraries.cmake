# Checks the shared libraries that the program needs at run time, as
# `objdump -p` lists them (NEEDED for ELF, DLL Name for PE): sorted and joined
# with commas, they must match the regular expression EXPECTED. A program
# that needs none ("^$") must need no program interpreter either. The program
# is PROGRAM, or the one that the environment's TOMBNOVELES_UNDER_TEST names.
# cmake -DOBJDUMP=... -DPROGRAM=... -DEXPECTED=... -P libraries.cmake
if(NOT "$ENV{TOMBNOVELES_UNDER_TEST}" STREQUAL "")
  set(PROGRAM "$ENV{TOMBNOVELES_UNDER_TEST}")
endif()
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE dump
                RESULT_VARIABLE rc ERROR_VARIABLE error)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump -p ${PROGRAM} failed: ${error}")
endif()
string(REGEX MATCHALL "(NEEDED +|DLL Name: )[^\r\n]+" entries "${dump}")
list(TRANSFORM entries REPLACE "^(NEEDED +|DLL Name: )" "")
list(SORT entries)
list(JOIN entries "," needed)
if(NOT needed MATCHES "${EXPECTED}")
  message(FATAL_ERROR "${PROGRAM} needs ${needed}; expected ${EXPECTED}")
endif()
if(needed STREQUAL "" AND dump MATCHES "(^|\n) *INTERP ")
  message(FATAL_ERROR "${PROGRAM} needs no library but a program interpreter")
endif()
message(STATUS "${PROGRAM} needs ${needed}")
