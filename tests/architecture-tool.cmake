# Where the compiler of a Linux architecture is missing, the build stops and
# names what to install: the packages of its line in packaging/architectures,
# its foreign libraries after dpkg --add-architecture. Here no program can be
# found at all, for an architecture that this machine's processor is not.
# cmake -DARCH=armhf -DPROCESSOR=... -P architecture-tool.cmake
set(CMAKE_HOST_SYSTEM_PROCESSOR ${PROCESSOR})
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/architecture.cmake)
tombnoveles_architecture(${ARCH})
set(ENV{PATH} "${CMAKE_CURRENT_LIST_DIR}/no-such-folder")
tombnoveles_architecture_tool(compiler ${tombnoveles_triplet}-g++ ${ARCH})
message(FATAL_ERROR "${tombnoveles_triplet}-g++ was found where nothing can be: ${compiler}")
