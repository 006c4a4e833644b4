#pragma once

// Small exact helpers in the extended type for the judgements of roots: they use only the type's
// own operations, so that every CPU and both kinds of the type give the same bits, and scaling an
// argument by a power of two scales the result exactly.

#include "arithmetic/extended.h"

namespace newton {

inline extended magnitude(const extended& value) { return value < 0 ? -value : value; }

inline extended larger(const extended& a, const extended& b) { return a < b ? b : a; }

inline extended smaller(const extended& a, const extended& b) { return b < a ? b : a; }

// A finite number less itself is 0; an infinity or a NaN gives a NaN.
inline bool is_finite(const extended& value) { return value - value == extended(0.0F); }

// 2^exponent, exact for the exponents a root scale of singles can have.
extended power_of_two(int exponent);

// value^power for a small power, by repeated multiplication.
extended raised(const extended& value, int power);

// The positive root^th root of a positive value: bracketed between powers of two, then a fixed
// number of Newton steps, so the result is the same wherever the type is. +inf for +inf; zero, a
// negative value and NaN are returned as they are.
extended nth_root(const extended& value, int root);

}  // namespace newton
