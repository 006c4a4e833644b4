# 32-bit ARM Linux with software floating point (Debian's armel), with g++-arm-linux-gnueabi.
set(cross_triplet arm-linux-gnueabi)
set(cross_processor arm)
set(cross_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
