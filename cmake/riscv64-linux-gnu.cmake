# 64-bit RISC-V Linux (Debian's riscv64), with g++-riscv64-linux-gnu.
set(cross_triplet riscv64-linux-gnu)
set(cross_processor riscv64)
set(cross_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
