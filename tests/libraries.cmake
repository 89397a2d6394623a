# Checks the shared libraries that PROGRAM needs at run time, as `objdump -p`
# lists them (NEEDED for ELF, DLL Name for PE): sorted and joined with commas,
# they must match the regular expression EXPECTED.
# cmake -DOBJDUMP=... -DPROGRAM=... -DEXPECTED=... -P libraries.cmake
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
message(STATUS "${PROGRAM} needs ${needed}")
