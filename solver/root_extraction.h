#pragma once

#include "solver/solver_observer.h"
#include "solver/solver_state.h"

namespace newton {

// Finds every root of the polynomial in `state` (degree and coef filled, tolerance squared):
// one search from 1 + 1i per real root or conjugate pair, each divided out before the next.
// Leaves the roots in slots 1 to the typed degree. Where a search of this plain run leaves the
// single range, the whole extraction is made again on coefficients scaled by a power of two (see
// range_mend.h), and the first such run that stays in the range is the one reported, its total
// counting it alone; where none does, the plain run stands. An observer, if given, hears of every
// search and every deflation of the plain run and, where it is made again, of the restart and of
// the reported run.
// Returns the power of two the reported run's coefficients were multiplied by (0 for the plain run).
// `ends`, where given (MAX_COEFFICIENTS entries, by slot), learns how the reported run's search of
// each slot ended; a conjugate's slot takes its pair's.
int extract_roots(SolverState& state, const SolverObserver* observer = nullptr, SearchEnd* ends = nullptr);

}  // namespace newton
