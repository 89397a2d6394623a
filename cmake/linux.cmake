# Linux on the Debian architecture that TOMBNOVELES_ARCH names (the
# variable, else the environment variable), as packaging/architectures
# lists it: Debian's compiler for its triplet, TRIPLET-g++, with the C
# library under /usr/TRIPLET (on x86-64 the system's own).
if(NOT TOMBNOVELES_ARCH)
  set(TOMBNOVELES_ARCH "$ENV{TOMBNOVELES_ARCH}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TOMBNOVELES_ARCH)
include(${CMAKE_CURRENT_LIST_DIR}/architecture.cmake)
tombnoveles_architecture("${TOMBNOVELES_ARCH}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${tombnoveles_processor})
tombnoveles_architecture_tool(CMAKE_CXX_COMPILER ${tombnoveles_triplet}-g++ "${TOMBNOVELES_ARCH}")
if(EXISTS /usr/${tombnoveles_triplet})
  set(CMAKE_FIND_ROOT_PATH /usr/${tombnoveles_triplet})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
endif()
