/*
 * Puts floating-point arithmetic into the rounding state the solver relies on, through the x87
 * control word or else the standard rounding mode.
 */
#include "solver/extended_precision.h"

#include <cfenv>

namespace newton {

#ifdef NEWTON_ROOTS_X87_CONTROL_WORD
std::uint16_t x87_control_word() {
    std::uint16_t control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    return control;
}

void set_x87_control_word(std::uint16_t control) { __asm__ __volatile__("fldcw %0" : : "m"(control)); }
#endif

void pin_extended_precision() {
#ifdef NEWTON_ROOTS_X87_CONTROL_WORD
    if constexpr (EXTENDED_IS_X87) {
        constexpr std::uint16_t PRECISION_AND_ROUNDING = 0x0F00U;
        constexpr std::uint16_t SIGNIFICAND_64_TO_NEAREST = 0x0300U;
        // Only bits 8-11 change, so the exception masks and the other control bits keep their
        // values.
        set_x87_control_word(
            static_cast<std::uint16_t>((x87_control_word() & ~PRECISION_AND_ROUNDING) | SIGNIFICAND_64_TO_NEAREST));
        return;
    }
#endif
    std::fesetround(FE_TONEAREST);
}

}  // namespace newton
