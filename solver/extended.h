#pragma once

// The one wider type in which every right-hand side of the solver is evaluated: a 64-bit
// significand, rounded to nearest even, one operation at a time. Every value that is stored goes
// back through to_single, so nothing wider than a single survives an assignment.

#include <limits>

namespace newton {

using single = float;
static_assert(std::numeric_limits<single>::is_iec559 && std::numeric_limits<single>::digits == 24,
              "single must be an IEEE 754 binary32 type");

using extended = long double;
static_assert(std::numeric_limits<extended>::digits == 64,
              "newton-roots needs long double with a 64-bit significand (x87 extended precision); "
              "this compiler's long double is different");

// Exact: every single is representable in the extended type.
inline extended widen(single value) { return static_cast<extended>(value); }

// The one rounding of an assignment: to nearest even, subnormals and zero without a signal.
inline single to_single(extended value) { return static_cast<single>(value); }

}  // namespace newton
