#pragma once

// The floating-point environment as a host process or a preloaded library can leave it: every
// unit rounding downward, flush-to-zero and denormals-are-zero set where the CPU has them, the
// x87 unit at a 53-bit significand. Shared by the unit tests and the preloaded shim.

#include <cfenv>
#include <cstdint>

#include "arithmetic/extended_precision.h"

namespace newton::test {

inline void make_fp_environment_hostile() {
    std::fesetround(FE_DOWNWARD);  // on x86 both the x87 unit and SSE
#ifdef NEWTON_ROOTS_X87_CONTROL_WORD
    set_x87_control_word(static_cast<std::uint16_t>((x87_control_word() & ~0x0F00U) | 0x0600U));
    if (has_sse()) {
        constexpr std::uint32_t FLUSH_TO_ZERO = 0x8000U;
        constexpr std::uint32_t DENORMALS_ARE_ZERO = 0x0040U;
        set_sse_control(sse_control() | FLUSH_TO_ZERO | DENORMALS_ARE_ZERO);
    }
#endif
#ifdef NEWTON_ROOTS_AARCH64_FPCR
    set_aarch64_fpcr(aarch64_fpcr() | (std::uint64_t{1} << 24U));  // FZ
#endif
#if defined(__arm__) && !defined(__SOFTFP__) && defined(__GNUC__)
    std::uint32_t fpscr = 0;
    __asm__ __volatile__("vmrs %0, fpscr" : "=r"(fpscr));
    fpscr |= std::uint32_t{1} << 24U;  // FZ
    __asm__ __volatile__("vmsr fpscr, %0" : : "r"(fpscr));
#endif
#if (defined(__powerpc__) || defined(__powerpc64__)) && defined(__GNUC__)
    __asm__ __volatile__("mtfsb1 29");  // NI, the non-IEEE mode that flushes subnormals
#endif
#if defined(__mips__) && defined(__mips_hard_float) && defined(__GNUC__)
    std::uint32_t fcsr = 0;
    __asm__ __volatile__("cfc1 %0, $31" : "=r"(fcsr));
    fcsr |= std::uint32_t{1} << 24U;  // FS, flush to zero
    __asm__ __volatile__("ctc1 %0, $31" : : "r"(fcsr));
#endif
}

}  // namespace newton::test
