#pragma once

// The work a run of the companion may take: what its options ask for, and the refusal of more
// than WORK_BUDGET, with the largest picture and cap that would fit.

#include "explain/options.h"

namespace newton::explain {

// The most Newton steps the map and the picture may take in all, their cells (the picture's
// pixels where one is asked for) times the cap per cell: what the largest map and picture take at
// the default cap, so that only a cap above it can go beyond. Every step of it taken (a picture
// of an attracting cycle) is about half a minute on one core.
inline constexpr long long WORK_BUDGET =
    (static_cast<long long>(MAX_PICTURE_SIZE) * MAX_PICTURE_SIZE + MAX_MAP_COLUMNS * MAX_MAP_ROWS) *
    DEFAULT_MAP_STEP_CAP;

// The nominal work of a run: the cells of the text map, and the picture's where one is asked
// for, times the cap of steps per cell.
long long nominal_work(const CompanionOptions& options);

// The refusal of `options`, whose nominal work is beyond WORK_BUDGET: the figures, and the largest
// picture (of the asked shape) at the asked cap and the largest cap at the asked picture that fit.
OptionsOutcome budget_refusal(const CompanionOptions& options);

}  // namespace newton::explain
