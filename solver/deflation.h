#pragma once

#include "solver/solver_state.h"

namespace newton {

// Divides the current polynomial by X - r in place (remainder dropped); degree drops by 1.
void deflate_linear(SolverState& state, single r);

// Divides the current polynomial by X^2 - 2x*X + (x^2 + y^2), the factor of x + iy and its
// conjugate, in place (remainder dropped); degree drops by 2. At degree 1 it leaves degree -1.
void deflate_quadratic(SolverState& state, single x, single y);

}  // namespace newton
