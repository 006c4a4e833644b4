#pragma once

// The one wider type in which every right-hand side of the solver is evaluated: a 64-bit
// significand, rounded to nearest even, one operation at a time. Every value that is stored goes
// back through to_single, so nothing wider than a single survives an assignment.
//
// Where long double is the x87 extended format it is that type; elsewhere (a double, a pair of
// doubles or a quad long double: ARM, POWER, RISC-V, s390x, MIPS) and wherever
// NEWTON_ROOTS_SOFT_EXTENDED is set, a software version with the same results.

#include <cfloat>
#include <cmath>
#include <limits>

#include "arithmetic/soft_terms.h"

// Reassociation folds the exact paths' rounding errors away and reorders the sums the extended
// type must take left to right; assuming no infinities or NaNs drops the solver's checks for them.
// What a macro tells is refused here; configure's probe (cmake/exact_arithmetic.cmake) finds the
// rest.
#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error \
    "newton-roots must be built without -ffast-math, -fassociative-math and -ffinite-math-only: its digits depend on every rounding"
#endif

namespace newton {

using single = float;
static_assert(std::numeric_limits<single>::is_iec559 && std::numeric_limits<single>::digits == 24,
              "single must be an IEEE 754 binary32 type");

#if defined(NEWTON_ROOTS_SOFT_EXTENDED) || defined(NEWTON_ROOTS_SOFT_EXTENDED_HALVES) || LDBL_MANT_DIG != 64
using extended = SoftExtended;

// A widened single keeps its static type, so that products of singles and the sums of a few of
// them take the exact paths; stored or passed on, it is the extended value.
inline SoftSingle widen(single value) { return {value}; }
inline single to_single(const extended& value) { return value.to_float(); }
template <int N>
[[gnu::always_inline]] inline single to_single(const SoftTerms<N>& value) {
    return value.to_float();
}
#else
using extended = long double;

// Exact: every single is representable in the extended type.
inline extended widen(single value) { return static_cast<extended>(value); }
// The one rounding of an assignment: to nearest even, subnormals and zero without a signal.
// Where singles are computed in x87 registers (32-bit x86 without SSE math) a compiler may keep
// the wider value behind a single; a store to memory makes the rounding real.
inline single to_single(extended value) {
#if FLT_EVAL_METHOD != 0
    const volatile single stored = static_cast<single>(value);
    return stored;
#else
    return static_cast<single>(value);
#endif
}
using std::sqrt;
#endif

}  // namespace newton
