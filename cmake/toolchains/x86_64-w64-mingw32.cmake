# 64-bit Windows, built on Linux with Debian's MinGW-w64 in its posix thread model (the win32 model has no
# std::mutex, which JUCE needs). Set SORVANE_MINGW_DEPS to the prefix scripts/windows-deps.sh prints: it holds
# the image libraries Debian doesn't ship for MinGW.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers come from the MinGW root and our own builds only, never from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${SORVANE_MINGW_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# JUCE's CMake package is the build machine's: its helper juceaide runs here, natively.
if(NOT JUCE_DIR)
    file(GLOB juce_packages LIST_DIRECTORIES true /usr/lib/*-linux-gnu/cmake/JUCE-*)
    list(SORT juce_packages COMPARE NATURAL ORDER DESCENDING)
    list(POP_FRONT juce_packages JUCE_DIR)
endif()

# The compiler's own runtime and winpthreads go into each binary, so the module needs only the system's DLLs.
set(static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT ${static_runtime})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${static_runtime})
set(CMAKE_MODULE_LINKER_FLAGS_INIT ${static_runtime})
