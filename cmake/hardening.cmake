# The hardening that a distribution builds its packages with, for every
# program that is handed out; included where TOMBNOVELES_HARDENING is on.
#
# Linux: Debian's own list, as `dpkg-buildflags` gives it with every
# hardening feature (DEB_BUILD_MAINT_OPTIONS=hardening=+all), for the
# architecture that TOMBNOVELES_ARCH names, run in the source tree, so that
# its file-path map (-ffile-prefix-map=SOURCE=.) takes the source tree's
# path, and every build folder in it, out of the program; and the project's
# additions below.
# WebAssembly: nothing to add. Its code and the return addresses of its calls
# lie outside the memory that the program can reach, which is what these
# flags guard elsewhere.

# tombnoveles_hardening_own(SYSTEM PROCESSOR): the flags that the project
# itself gives for SYSTEM (CMAKE_SYSTEM_NAME) and PROCESSOR, named here alone,
# which tests/hardening-flags.cmake checks the build's command lines for too:
# tombnoveles_hardening_compile and tombnoveles_hardening_link, in the
# caller's scope.
#  - Linux, beyond Debian 12's list: what Debian 13 adds (stack-clash
#    protection, and control-flow protection for the processor), and a
#    position-independent program, which GCC makes by default on Debian but
#    not everywhere. A linked program has control-flow protection only where
#    all its objects have it, and Debian 12's start files do not: the
#    programs built here carry no IBT, SHSTK or BTI property (readelf -n), so
#    that flag counts for nothing until they do.
#  - Windows (MinGW-w64): a stack protector from libssp, linked in, and the
#    PE flags that let Windows place the program at a random address, keep
#    its data from running and treat it as aware of terminal servers.
function(tombnoveles_hardening_own system processor)
  if(system STREQUAL "Windows")
    set(compile -fstack-protector-strong)
    set(link -fstack-protector-strong -Wl,--dynamicbase,--high-entropy-va,--nxcompat,--tsaware)
  elseif(system STREQUAL "Linux")
    set(compile -fstack-clash-protection -fPIE)
    if(processor STREQUAL "x86_64")
      list(APPEND compile -fcf-protection)
    elseif(processor STREQUAL "aarch64")
      list(APPEND compile -mbranch-protection=standard)
    endif()
    set(link -pie)
  else()
    message(FATAL_ERROR "TOMBNOVELES_HARDENING: no flags for ${system}")
  endif()
  set(tombnoveles_hardening_compile ${compile} PARENT_SCOPE)
  set(tombnoveles_hardening_link ${link} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE OR EMSCRIPTEN)
  return()
endif()
if(MINGW)
  tombnoveles_hardening_own(Windows "${CMAKE_SYSTEM_PROCESSOR}")
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  tombnoveles_hardening_own(Linux "${CMAKE_SYSTEM_PROCESSOR}")
  find_program(TOMBNOVELES_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT TOMBNOVELES_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "TOMBNOVELES_HARDENING takes Debian's hardening flags from dpkg-buildflags, which is "
            "not found: install it (Debian and Ubuntu: apt-get install dpkg-dev), or leave "
            "TOMBNOVELES_HARDENING off and give your distribution's own flags (CMAKE_CXX_FLAGS, "
            "CMAKE_EXE_LINKER_FLAGS)")
  endif()
  set(host "")
  if(TOMBNOVELES_ARCH)
    set(host DEB_HOST_ARCH=${TOMBNOVELES_ARCH})
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${host}
                            ${TOMBNOVELES_DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(debian_${kind} UNIX_COMMAND "${debian_${kind}}")
  endforeach()
  list(PREPEND tombnoveles_hardening_compile ${debian_CPPFLAGS} ${debian_CXXFLAGS})
  list(PREPEND tombnoveles_hardening_link ${debian_LDFLAGS})
else()
  message(FATAL_ERROR "TOMBNOVELES_HARDENING: no flags for ${CMAKE_SYSTEM_NAME}")
endif()
list(JOIN tombnoveles_hardening_compile " " compile)
list(JOIN tombnoveles_hardening_link " " link)
string(APPEND CMAKE_CXX_FLAGS " ${compile}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${link}")
message(STATUS "Hardened: ${compile}; ${link}")
# Release's own -O3 comes after CMAKE_CXX_FLAGS on the command line, so the
# distributions' -O2 takes its place there.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
