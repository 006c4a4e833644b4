#pragma once

// Why a search settled, with the figures a student can check: it ends where the steps that lead to
// a repeated iterate (or, from max(|x|, |y|) = 8 on, 64 steps in a row) each either corrected by no
// more than SETTLED_SPACINGS spacings of singles at z, or started where |p(z)| is within the
// rounding noise of Horner's scheme in singles, 2 n u S(|z|) (u = 2^-24, S(r) = sum |a_k| r^(n-k)
// of the polynomial searched). Read again from the steps the search reported.

#include <cstdint>

#include "explain/run_log.h"

namespace newton::explain {

struct SettleReason {
    bool repeated = false;        // the iterate repeated; otherwise the long run within the spacings
    bool within_spacings = true;  // every step of the settled run corrected by at most the spacings
    std::int32_t steps = 0;       // the steps that repeat (or of the long run), the last one with them
    single spacing = 0;           // the spacing of singles at the point reported
    single least_spacings = 0;    // the corrections' sizes over the run, in spacings at their z
    single most_spacings = 0;
    // Where some step corrected by more than the spacings: the largest |p(z)| of such steps, and
    // the noise bound 2 n u S(|z|) at that step.
    single residual = 0;
    single noise_bound = 0;
};

// For a search that ended settled (its last step is the one that ended it).
SettleReason settle_reason(const SearchLog& search);

// The spacing of singles at z = x + iy: that of the larger of |x| and |y|.
single single_spacing(single x, single y);

}  // namespace newton::explain
