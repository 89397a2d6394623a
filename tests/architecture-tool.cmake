# Where the compiler of a Linux architecture is missing, the build stops and
# names what to install: the packages of its line in packaging/architectures,
# its foreign libraries after dpkg --add-architecture. Here no program can be
# found at all, for an architecture that this machine's processor is not.
# The message, its blanks and line breaks folded, must be EXPECTED, whole.
# cmake -DARCH=armhf -DPROCESSOR=... -DEXPECTED=... -P architecture-tool.cmake
if(NOT CHILD)
  execute_process(COMMAND ${CMAKE_COMMAND} -DCHILD=ON -DARCH=${ARCH} -DPROCESSOR=${PROCESSOR}
                          -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(REGEX REPLACE "^.*CMake Error at [^\n]*\n" "" message "${said}")
  string(REGEX REPLACE "\nCall Stack.*$" "" message "${message}")
  string(REGEX REPLACE "[ \n]+" " " message "${message}")
  string(STRIP "${message}" message)
  if(rc EQUAL 0 OR NOT message STREQUAL EXPECTED)
    message(FATAL_ERROR "The build for ${ARCH} without its compiler said:\n${said}\nnot:\n${EXPECTED}")
  endif()
  message(STATUS "${message}")
  return()
endif()
set(CMAKE_HOST_SYSTEM_PROCESSOR ${PROCESSOR})
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/architecture.cmake)
tombnoveles_architecture(${ARCH})
set(ENV{PATH} "${CMAKE_CURRENT_LIST_DIR}/no-such-folder")
tombnoveles_architecture_tool(compiler ${tombnoveles_triplet}-g++ ${ARCH})
message(FATAL_ERROR "${tombnoveles_triplet}-g++ was found where nothing can be: ${compiler}")
