#pragma once

// How a search approached its root, read from the sizes of its successive corrections. Near a
// simple root each correction is about the square of the one before; near a root of multiplicity
// m the corrections shrink by a steady ratio q = (m - 1) / m, so m = 1 / (1 - q).

#include <cstdint>
#include <vector>

#include "solver/extended.h"

namespace newton::explain {

// `stalled`: the search did not converge, but its corrections once shrank by a steady ratio, as
// they do near a multiple root before rounding errors stop them above the tolerance.
enum class Convergence : std::uint8_t { quadratic, linear, stalled, none };

struct ConvergenceEstimate {
    Convergence kind = Convergence::none;
    single ratio = 0;      // the steady ratio of successive corrections, linear or stalled
    int multiplicity = 1;  // estimated from the ratio, linear or stalled
};

// `corrections` are the sizes |p(z)/p'(z)| of a search's steps in order; `converged` says whether
// the last one fell below the tolerance.
ConvergenceEstimate estimate_convergence(const std::vector<single>& corrections, bool converged);

}  // namespace newton::explain
