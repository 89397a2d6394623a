# The hardening that a distribution builds its packages with, for every
# program that is handed out; included where TOMBNOVELES_HARDENING is on.
#
# Linux: what `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives
# on Debian 12, with what Debian 13 adds to it (stack-clash protection, and
# control-flow protection for the processor). A linked program has
# control-flow protection only where all its objects have it, and Debian 12's
# start files do not: the programs built here carry no IBT, SHSTK or BTI
# property (readelf -n), so that flag counts for nothing until they do.
# Windows (MinGW-w64): a stack protector from libssp, linked in, and the PE
# flags that let Windows place the program at a random address, keep its
# data from running and treat it as aware of terminal servers.
# WebAssembly: nothing to add. Its code and the return addresses of its calls
# lie outside the memory that the program can reach, which is what these
# flags guard elsewhere.
if(MINGW)
  string(APPEND CMAKE_CXX_FLAGS " -fstack-protector-strong")
  string(APPEND CMAKE_EXE_LINKER_FLAGS
         " -fstack-protector-strong -Wl,--dynamicbase,--high-entropy-va,--nxcompat,--tsaware")
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  string(APPEND CMAKE_CXX_FLAGS " -fstack-protector-strong -fstack-clash-protection"
         " -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2 -fPIE")
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    string(APPEND CMAKE_CXX_FLAGS " -fcf-protection")
  elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    string(APPEND CMAKE_CXX_FLAGS " -mbranch-protection=standard")
  endif()
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -pie -Wl,-z,relro -Wl,-z,now")
elseif(NOT EMSCRIPTEN)
  message(FATAL_ERROR "TOMBNOVELES_HARDENING: no flags for ${CMAKE_SYSTEM_NAME}")
endif()
# Release's own -O3 comes after CMAKE_CXX_FLAGS on the command line, so the
# distributions' -O2 takes its place there. The web build stays built for
# size.
if(NOT EMSCRIPTEN)
  set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
endif()
