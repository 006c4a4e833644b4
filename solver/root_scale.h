#pragma once

#include "solver/solver_state.h"

namespace newton {

// The root scale of a polynomial, max over k of |a_k / a_0|^(1/k), which bounds its roots from
// above within a factor of the degree, rounded in log scale to the nearest power of two and given
// as that power's exponent. Taken from the exponents and the significands' order alone, so that
// multiplying the variable by 2^j adds exactly j. 0 (the scale 1) where a_0 is 0 or no other
// coefficient is nonzero.
int root_scale_exponent(int degree, const single* coef);

}  // namespace newton
