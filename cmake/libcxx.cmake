# This machine, with clang++ and LLVM's C++ library, libc++, as on macOS
# (Debian: clang libc++-14-dev libc++abi-14-dev).
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -stdlib=libc++)
