# 32-bit little-endian MIPS Linux (Debian's mipsel), with g++-mipsel-linux-gnu.
set(cross_triplet mipsel-linux-gnu)
set(cross_processor mipsel)
set(cross_qemu qemu-mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
