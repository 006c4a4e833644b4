#pragma once

#include "solver/solver_state.h"

namespace newton {

// Largest coefficient magnitudes outside [2^-SCALING_LIMIT_EXPONENT, 2^SCALING_LIMIT_EXPONENT]
// are brought into [1, 2): beyond them |p'(z)|^2 can leave the single range during the search.
inline constexpr int SCALING_LIMIT_EXPONENT = 32;

// Multiplies the working polynomial by the power of two that brings its largest |coef[k]| into
// [1, 2), where that magnitude lies outside the limits above; otherwise leaves it as it is.
// A power of two changes neither the roots nor any rounding short of overflow and underflow.
void scale_working_polynomial(SolverState& state);

}  // namespace newton
