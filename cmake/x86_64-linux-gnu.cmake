# x86-64 Linux with glibc (Debian: g++, whose compiler has this name too on
# an x86-64 machine).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER x86_64-linux-gnu-g++)
