# s390x Linux (big-endian), with Debian's g++-s390x-linux-gnu.
set(cross_cpu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
