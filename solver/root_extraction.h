#pragma once

#include "solver/solver_observer.h"
#include "solver/solver_state.h"

namespace newton {

// Finds every root of the polynomial in `state` (degree and coef filled, tolerance squared):
// one search from 1 + 1i per real root or conjugate pair, each divided out before the next.
// Leaves the roots in slots 1 to the typed degree. An observer, if given, hears of every search
// and every deflation.
void extract_roots(SolverState& state, const SolverObserver* observer = nullptr);

}  // namespace newton
