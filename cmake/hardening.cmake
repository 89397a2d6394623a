# The hardening that a distribution builds its packages with, for every
# program that is handed out (the packages' Linux programs and the Windows
# exe); included where TOMBNOVELES_HARDENING is on.
#
# Linux: what `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives
# on Debian 12, with what Debian 13 adds to it (stack-clash protection, and
# control-flow protection for the processor). Windows (MinGW-w64): a stack
# protector from libssp, linked in, and the PE flags that let Windows place
# the program at a random address, keep its data from running and treat it
# as aware of terminal servers.
if(MINGW)
  string(APPEND CMAKE_CXX_FLAGS " -fstack-protector-strong")
  string(APPEND CMAKE_EXE_LINKER_FLAGS
         " -fstack-protector-strong -Wl,--dynamicbase,--high-entropy-va,--nxcompat,--tsaware")
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  string(APPEND CMAKE_CXX_FLAGS " -fstack-protector-strong -fstack-clash-protection"
         " -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2 -fPIE")
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    string(APPEND CMAKE_CXX_FLAGS " -fcf-protection")
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    string(APPEND CMAKE_CXX_FLAGS " -mbranch-protection=standard")
  endif()
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -pie -Wl,-z,relro -Wl,-z,now")
else()
  message(FATAL_ERROR "TOMBNOVELES_HARDENING: no flags for ${CMAKE_SYSTEM_NAME}")
endif()
# Release's own -O3 comes after CMAKE_CXX_FLAGS on the command line, so the
# distributions' -O2 takes its place there.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
