#pragma once

// How the companion reads the end of a search.

#include "solver/solver_observer.h"

namespace newton::explain {

// Whether a search ended at a root: its last correction fell below the tolerance, or its iterate
// settled at the spacing of singles, where the tolerance is out of reach.
inline bool ended_at_root(SearchEnd end) { return end == SearchEnd::converged || end == SearchEnd::settled; }

}  // namespace newton::explain
