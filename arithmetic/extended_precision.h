#pragma once

// The floating-point environment the digits depend on, set by the dialogue before it solves,
// whatever the C runtime, a host process or a preloaded library left there:
// - the x87 unit rounds every result to the significand its control word names, whatever the
//   type, so the extended type's 64 bits hold only while it says 64 bits (MSVC's runtime starts
//   at 53);
// - compilers take a stored operation on two singles in SSE even in the x87 build, and the
//   software type takes its exact sums in doubles: both need rounding to nearest, and no
//   flush-to-zero or denormals-are-zero (SSE's MXCSR, AArch64's FPCR, and their kin elsewhere).
// So every unit is set to round to nearest, with subnormals kept and every exception masked.

#include <cstdint>
#include <type_traits>

#include "arithmetic/extended.h"

namespace newton {

// An x87 unit, and inline assembly of GCC's kind to reach its control registers.
#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
#define NEWTON_ROOTS_X87_CONTROL_WORD 1
inline constexpr bool EXTENDED_IS_X87 = std::is_same_v<extended, long double>;

// The x87 control word: exception masks in bits 0-5, precision control in bits 8-9, rounding
// control in bits 10-11.
std::uint16_t x87_control_word();
void set_x87_control_word(std::uint16_t control);

// SSE, on every x86-64 and on 32-bit x86 from the Pentium III on; its control and status
// register: denormals-are-zero in bit 6, exception masks in bits 7-12, rounding in bits 13-14,
// flush-to-zero in bit 15.
bool has_sse();
std::uint32_t sse_control();
void set_sse_control(std::uint32_t control);
#else
inline constexpr bool EXTENDED_IS_X87 = false;
#endif

#if defined(__aarch64__) && defined(__GNUC__)
#define NEWTON_ROOTS_AARCH64_FPCR 1
// FIZ and AH in bits 0-1, trap enables in bits 8-12 and 15, FZ16 in bit 19, rounding in bits
// 22-23, flush-to-zero in bit 24.
std::uint64_t aarch64_fpcr();
void set_aarch64_fpcr(std::uint64_t control);
#endif

// Every unit to nearest, subnormals kept, exceptions masked; the x87 unit at a 64-bit significand.
void pin_extended_precision();

}  // namespace newton
