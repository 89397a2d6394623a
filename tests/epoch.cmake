# packaging/epoch.py gives the packages' time as Debian's
# dpkg-parsechangelog reads packaging/changelog, and the same where that
# tool is missing and it reads the changelog itself; SOURCE_DATE_EPOCH,
# where it is set, wins.
# cmake -DSOURCE=... -DPYTHON=... -DDPKG_PARSECHANGELOG=... -P epoch.cmake
execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${SOURCE}/packaging/changelog -STimestamp
                OUTPUT_VARIABLE debian OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# The interpreter itself, not a wrapper (such as pyenv's) that needs a PATH.
execute_process(COMMAND ${PYTHON} -c "import sys; print(sys.executable)"
                OUTPUT_VARIABLE python OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
function(epoch variable)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH ${ARGN}
                          ${python} ${SOURCE}/packaging/epoch.py
                  OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${variable} "${got}" PARENT_SCOPE)
endfunction()
epoch(with_dpkg)
# Without Debian's tools: a PATH that has none of them.
epoch(without_dpkg PATH=/nonexistent)
epoch(given SOURCE_DATE_EPOCH=1234567890)
if(NOT with_dpkg STREQUAL debian OR NOT without_dpkg STREQUAL debian OR NOT given STREQUAL 1234567890)
  message(FATAL_ERROR "packaging/epoch.py gives ${with_dpkg} with dpkg-parsechangelog, ${without_dpkg} "
          "without it and ${given} for SOURCE_DATE_EPOCH=1234567890, where the changelog's newest "
          "entry is ${debian}")
endif()
