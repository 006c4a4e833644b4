#pragma once

#include "solver/solver_state.h"

namespace newton {

// The root scale of a polynomial, max over k of (|a_k / a_0| / C(n, k))^(1/k): exactly |r| for
// (X - r)^n, and never above the largest root's magnitude, since |a_k / a_0| is a sum of C(n, k)
// products of k roots. Rounded down to a power of two and given as that power's exponent, taken by
// halving and doubling alone, so that multiplying the variable by 2^j adds exactly j. 0 (the scale 1) where a_0 is 0 or
// no other coefficient is nonzero.
int root_scale_exponent(int degree, const single* coef);

// The root scale itself, 2^root_scale_exponent, exact in the extended type.
extended root_scale(int degree, const single* coef);

}  // namespace newton
