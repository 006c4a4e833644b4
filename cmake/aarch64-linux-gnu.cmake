# aarch64 Linux (Debian's arm64), with Debian's g++-aarch64-linux-gnu.
set(cross_triplet aarch64-linux-gnu)
set(cross_processor aarch64)
set(cross_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
