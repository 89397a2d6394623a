# CompiledWith: the hardening that no checker of build logs or of programs
# sees, as the compiler itself recorded it for src/main.cpp in the built
# program's debug information (its DW_AT_producer): stack-clash protection on
# every processor, control-flow protection on x86-64 and branch protection
# on ARM64. blhc (HardeningFlags) knows Debian 12's list alone, and
# hardening-check none of these, so this test names them itself.
# cmake -DPROGRAM=... -DPROCESSOR=x86_64 -P compiled-with.cmake
set(wanted -fstack-clash-protection)
if(PROCESSOR STREQUAL "x86_64")
  list(APPEND wanted "-fcf-protection(=full)?")
elseif(PROCESSOR STREQUAL "aarch64")
  list(APPEND wanted "-mbranch-protection=standard")
endif()
execute_process(COMMAND readelf --debug-dump=info --dwarf-depth=1 ${PROGRAM}
                OUTPUT_VARIABLE dump ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf cannot read ${PROGRAM}")
endif()
# Each compile unit's producer, then its name.
string(REGEX MATCHALL "DW_AT_producer[^\n]*\n([^\n]*\n)*[^\n]*DW_AT_name[^\n]*src/main\\.cpp" units "${dump}")
list(LENGTH units found)
if(NOT found EQUAL 1)
  message(FATAL_ERROR "${PROGRAM}: its debug information names src/main.cpp ${found} times, not once")
endif()
string(REGEX MATCH "DW_AT_producer[^\n]*" producer "${units}")
foreach(flag IN LISTS wanted)
  if(NOT producer MATCHES " ${flag}( |$)")
    string(APPEND missing "${PROGRAM}: src/main.cpp was compiled without ${flag}: ${producer}\n")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${missing}")
endif()
message(STATUS "${PROGRAM}: ${producer}")
