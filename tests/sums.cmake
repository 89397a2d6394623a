# SHA256SUMS lists the packages that this build made, and nothing else that
# lies in the folder: here a tarball and a zip that two generators of one
# build make, one after the other, as CPack runs packaging/sums.cmake
# after each, and a stale package of an older version in the folder.
# cmake -DSCRATCH=... -P sums.cmake
set(sums_script ${CMAKE_CURRENT_LIST_DIR}/../packaging/sums.cmake)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/made ${SCRATCH}/folder)
file(WRITE ${SCRATCH}/made/README "made now\n")
file(WRITE ${SCRATCH}/folder/tombnoveles-0.9.0-web.zip "an older build's\n")
set(expected "")
foreach(package tombnoveles-9.9.9-Linux-x86_64.tar.gz:TGZ:gnutar tombnoveles-9.9.9-web.zip:ZIP:zip)
  string(REPLACE ":" ";" package ${package})
  list(GET package 0 name)
  list(GET package 1 generator)
  list(GET package 2 format)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${name} --format=${format} README
                  WORKING_DIRECTORY ${SCRATCH}/made COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${SCRATCH}/folder -DGENERATOR=${generator}
                          -DPACKAGES=${SCRATCH}/made/${name} -P ${sums_script}
                  COMMAND_ERROR_IS_FATAL ANY)
  # Where CPack then puts it.
  file(COPY ${SCRATCH}/made/${name} DESTINATION ${SCRATCH}/folder)
  file(SHA256 ${SCRATCH}/folder/${name} sum)
  string(APPEND expected "${sum}  ${name}\n")
endforeach()
file(READ ${SCRATCH}/folder/SHA256SUMS sums)
if(NOT sums STREQUAL expected)
  message(FATAL_ERROR "SHA256SUMS lists\n${sums}where this build made\n${expected}")
endif()
message(STATUS "SHA256SUMS lists what this build made, and nothing else in the folder")
