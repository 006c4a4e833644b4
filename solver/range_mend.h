#pragma once

// The range mend: a run that left the single range made again on coefficients scaled by a power of
// two (not to be confused with the root scale, a bound on the roots' size, in root_scale.h).

#include "solver/solver_state.h"

namespace newton {

// Where a run of the typed coefficients leaves the single range (a value beyond it, |p'(z)|^2
// beyond it or rounded to 0), the extraction is made again on the coefficients multiplied by a
// power of two: the same roots and the same roundings, with every accumulator moved by that power
// and |p'(z)|^2 by its square. The first candidate brings the largest |a_k| into [1, 2); the next
// ones move SCALING_STEP_EXPONENT further, first the way the plain run's failure points.
inline constexpr int SCALING_STEP_EXPONENT = 32;
inline constexpr int SCALING_CANDIDATES = 4;

// The exponents to try, in order, none of them 0; returns how many. `overflowed` says whether the
// plain run went out of the range above (otherwise it fell out below).
int scaling_candidates(const SolverState& state, bool overflowed, int (&exponents)[SCALING_CANDIDATES]);

// Multiplies coef[0..degree] by 2^exponent; false, leaving them as they were, where that is not
// exact for every coefficient (a product beyond the single range or among the subnormals).
bool scale_coefficients(SolverState& state, int exponent);

}  // namespace newton
