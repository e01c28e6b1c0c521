# Cross-building the Windows programs with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64), statically linked so that the .exe files need no
# MinGW DLLs on the operator's machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
# The posix thread model, whatever the system's default: GoogleTest needs
# std::mutex, which the win32 model lacks. Linked statically, winpthread is
# part of each .exe and no DLL of its own.
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Cross-built tests run under wine, through the runner that the tests of this
# build write (cmake/cross-tests.cmake); their listings reach CTest with plain
# line feeds.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/run-under-wine --lf)
