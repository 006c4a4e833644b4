#pragma once

// The x87 unit rounds every result to the significand its control word names, whatever the type:
// the extended type's 64 bits hold only while the precision control says 64 bits. The C runtime's
// start-up value is not to be trusted for that (MSVC's starts at 53 bits, and a DLL or a host
// process may change it), so the dialogue sets it itself before it solves. The software type
// takes exact sums of products of singles in hardware doubles and lets their conversion to a
// single do the one rounding, which holds only while the doubles round to nearest: it sets that.

#include <cstdint>
#include <type_traits>

#include "solver/extended.h"

namespace newton {

// An x87 unit, and inline assembly of GCC's kind to reach its control word.
#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
#define NEWTON_ROOTS_X87_CONTROL_WORD 1
inline constexpr bool EXTENDED_IS_X87 = std::is_same_v<extended, long double>;

// The x87 control word: precision control in bits 8-9, rounding control in bits 10-11.
std::uint16_t x87_control_word();
void set_x87_control_word(std::uint16_t control);
#else
inline constexpr bool EXTENDED_IS_X87 = false;
#endif

// Sets a 64-bit significand and rounding to nearest where the extended type is the x87 one, and
// the doubles' rounding to nearest where it is the software type.
void pin_extended_precision();

}  // namespace newton
