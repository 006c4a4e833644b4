# Cross-building for another CPU's Linux with Debian's cross compiler for `cross_cpu` (set by the
# toolchain file that includes this one), run under qemu-user with the cross sysroot for the tests
# and the checks.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_cpu})
set(CMAKE_C_COMPILER ${cross_cpu}-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER ${cross_cpu}-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${cross_cpu}-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${cross_cpu} -L /usr/${cross_cpu}-linux-gnu)
