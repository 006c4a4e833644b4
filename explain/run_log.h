#pragma once

// Everything the solver reported during one run, kept for the companion's sections.

#include <vector>

#include "solver/solver_observer.h"

namespace newton::explain {

struct SearchLog {
    SearchStartEvent start;
    std::vector<NewtonStepEvent> steps;
    SearchEndEvent end;
    DeflationEvent deflation;
    bool deflated = false;
};

struct RunLog {
    // Of the run that is reported: where the plain run left the single range and was made again on
    // scaled coefficients (the dialogue's record keeps the power of two), its searches are dropped.
    std::vector<SearchLog> searches;
};

// An observer that appends every event to `log`, which must outlive the run.
SolverObserver logging_observer(RunLog& log);

// The search whose root went into `slot` (directly, or as the conjugate of a complex root), or
// null if none did.
const SearchLog* search_of_slot(const RunLog& log, int slot);

}  // namespace newton::explain
