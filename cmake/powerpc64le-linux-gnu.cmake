# 64-bit little-endian POWER Linux (Debian's ppc64el), with g++-powerpc64le-linux-gnu.
set(cross_triplet powerpc64le-linux-gnu)
set(cross_processor ppc64le)
set(cross_qemu qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
