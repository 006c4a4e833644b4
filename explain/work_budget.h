#pragma once

// The work a run of the companion may take: what its options ask for, and the refusal of more
// than WORK_BUDGET at a cap above the default, with the largest picture and cap that would fit.

#include "explain/options.h"

namespace newton::explain {

// The most Newton steps the map and the picture may take in all at a cap above the default, their
// cells (the picture's pixels where one is asked for) times the cap per cell: every step of it
// taken (a picture of an attracting cycle) is about half a minute on one core. At the default cap
// or below, any size goes: the largest picture comes to 1.6e9 steps at most, seconds on a
// machine's cores.
inline constexpr long long WORK_BUDGET = 800'000'000;

// Whether the options' work is beyond the budget: only a cap above the default is bounded.
bool beyond_budget(const CompanionOptions& options);

// The nominal work of a run: the cells of the text map, and the picture's where one is asked
// for, times the cap of steps per cell.
long long nominal_work(const CompanionOptions& options);

// The refusal of `options`, whose nominal work is beyond WORK_BUDGET: the figures, and the largest
// picture (of the asked shape) at the asked cap and the largest cap at the asked picture that fit.
OptionsOutcome budget_refusal(const CompanionOptions& options);

}  // namespace newton::explain
