# Cross-builds the 64-bit Windows program with MinGW-w64:
#   cmake -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The compiler is Debian's g++-mingw-w64-x86-64-posix. Its sibling of the
# win32 thread model has no std::mutex, which GoogleTest needs on Windows,
# and the tests must be built by the same compiler as the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PLEXARY_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PLEXARY_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PLEXARY_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PLEXARY_MINGW_TRIPLE}-windres)

# Libraries and headers come from the cross environment only; programs
# (the build tools) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${PLEXARY_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime (and its threads library) goes into the
# executable, so that it needs nothing but the DLLs every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
