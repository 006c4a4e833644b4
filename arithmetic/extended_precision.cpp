#include "arithmetic/extended_precision.h"

#include <cfenv>

#if defined(NEWTON_ROOTS_X87_CONTROL_WORD) && defined(__i386__)
#include <cpuid.h>
#endif

namespace newton {

#ifdef NEWTON_ROOTS_X87_CONTROL_WORD
std::uint16_t x87_control_word() {
    std::uint16_t control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    return control;
}

void set_x87_control_word(std::uint16_t control) { __asm__ __volatile__("fldcw %0" : : "m"(control)); }

bool has_sse() {
#if defined(__x86_64__)
    return true;
#else
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    constexpr unsigned SSE = 1U << 25U;  // in the feature bits of leaf 1
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & SSE) != 0;
#endif
}

std::uint32_t sse_control() {
    std::uint32_t control = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(control));
    return control;
}

void set_sse_control(std::uint32_t control) { __asm__ __volatile__("ldmxcsr %0" : : "m"(control)); }
#endif

#ifdef NEWTON_ROOTS_AARCH64_FPCR
std::uint64_t aarch64_fpcr() {
    std::uint64_t control = 0;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(control));
    return control;
}

void set_aarch64_fpcr(std::uint64_t control) { __asm__ __volatile__("msr fpcr, %0" : : "r"(control)); }
#endif

void pin_extended_precision() {
#if defined(__GLIBC__)
    // The C library's defaults on every CPU it knows: to nearest, no flush-to-zero (POWER's
    // non-IEEE mode and MIPS's flush bit too), the exceptions masked.
    std::fesetenv(FE_DFL_ENV);
#endif
#ifdef NEWTON_ROOTS_X87_CONTROL_WORD
    // The other runtimes' defaults are not these (MSVC's and MinGW's x87 precision is 53 bits).
    constexpr std::uint16_t X87_FIELDS = 0x0F3FU;  // the masks, precision and rounding
    constexpr std::uint16_t X87_PINNED = 0x033FU;  // all masked, 64 bits, to nearest
    set_x87_control_word(static_cast<std::uint16_t>((x87_control_word() & ~X87_FIELDS) | X87_PINNED));
    if (has_sse()) {
        constexpr std::uint32_t SSE_FIELDS = 0xFFC0U;  // denormals-are-zero, masks, rounding, flush
        constexpr std::uint32_t SSE_PINNED = 0x1F80U;  // all masked, to nearest, subnormals kept
        set_sse_control((sse_control() & ~SSE_FIELDS) | SSE_PINNED);
    }
#endif
#ifdef NEWTON_ROOTS_AARCH64_FPCR
    constexpr std::uint64_t FPCR_FIELDS = 0x1C89F03U;  // FIZ, AH, traps, FZ16, rounding, FZ
    set_aarch64_fpcr(aarch64_fpcr() & ~FPCR_FIELDS);
#endif
    std::fesetround(FE_TONEAREST);
}

}  // namespace newton
