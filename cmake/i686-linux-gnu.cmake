# 32-bit x86 Linux (Debian's i386), with g++-i686-linux-gnu; it runs on an x86-64 host too.
set(cross_triplet i686-linux-gnu)
set(cross_processor i686)
set(cross_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
