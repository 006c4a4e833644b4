#pragma once

#include "solver/solver_observer.h"
#include "solver/solver_state.h"

namespace newton {

// The move away from a point where p'(z) is exactly zero and p(z) is not: the Newton step has no
// result there. Large enough that its square clears the tolerance, so the move counts as a step.
inline constexpr single STEP_OFF = 1.0F / 1024.0F;

// Squares the tolerance in place, once, before the first search.
void square_tolerance(SolverState& state);

// Horner's scheme for p(z) and p'(z) at z = x + iy: leaves p(z) in value_re/value_im and the
// Newton correction p(z)/p'(z) in corr_re/corr_im. Where p'(z) is zero the correction is 0 if
// p(z) is 0 too, and the fixed STEP_OFF move otherwise.
void newton_correction(SolverState& state, single x, single y);

// Newton's method from 1 + 1i on the current polynomial; stores the root in slot `degree` and
// counts every step but the last into iteration_total, up to ITERATION_CAP for the whole run.
// A correction or iterate that leaves the single range ends the search at its last finite point.
// An observer, if given, hears of the search's start, each step and its end.
void find_root(SolverState& state, const SolverObserver* observer = nullptr);

}  // namespace newton
