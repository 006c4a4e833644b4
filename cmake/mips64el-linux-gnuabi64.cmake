# 64-bit little-endian MIPS Linux (Debian's mips64el), with g++-mips64el-linux-gnuabi64.
set(cross_triplet mips64el-linux-gnuabi64)
set(cross_processor mips64)
set(cross_qemu qemu-mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
