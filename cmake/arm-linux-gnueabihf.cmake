# 32-bit ARM Linux with hardware floating point (Debian's armhf), with g++-arm-linux-gnueabihf.
set(cross_triplet arm-linux-gnueabihf)
set(cross_processor arm)
set(cross_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
