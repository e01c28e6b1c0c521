# Cross-building the programs for 64-bit ARM Linux with Debian's cross
# compiler (g++-aarch64-linux-gnu), run under user-mode emulation
# (qemu-user) with the cross libraries as the emulated system's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(varnel_triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${varnel_triple}-gcc)
set(CMAKE_CXX_COMPILER ${varnel_triple}-g++)

# Debian puts the cross libraries under /usr/aarch64-linux-gnu.
set(VARNEL_SYSROOT /usr/${varnel_triple})
set(CMAKE_FIND_ROOT_PATH ${VARNEL_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Cross-built tests run through the emulator.
find_program(VARNEL_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNEL_QEMU} -L ${VARNEL_SYSROOT})
