# aarch64 Linux, with Debian's g++-aarch64-linux-gnu.
set(cross_cpu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
