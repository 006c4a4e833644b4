#include "explain/convergence_estimate.h"

#include <cstddef>

#include "solver/solver_state.h"

namespace newton::explain {
namespace {

// Ratios from here up count as a linear approach: a double root gives 1/2, a simple root's
// ratios fall towards 0 within a few steps.
constexpr single LINEAR_RATIO = 0.3F;
// How many ratios before the last step must agree; the last one is spoiled by rounding.
constexpr std::size_t RATIOS_LOOKED_AT = 3;

}  // namespace

ConvergenceEstimate estimate_convergence(const std::vector<single>& corrections, bool converged) {
    if (!converged) {
        return {};
    }
    const std::size_t n = corrections.size();
    if (n < RATIOS_LOOKED_AT + 2) {
        return {.kind = Convergence::quadratic};
    }
    extended sum = 0;
    for (std::size_t k = n - 1 - RATIOS_LOOKED_AT; k < n - 1; ++k) {
        const extended ratio = widen(corrections[k]) / corrections[k - 1];
        if (!(widen(LINEAR_RATIO) <= ratio && ratio < 1)) {
            return {.kind = Convergence::quadratic};
        }
        sum = sum + ratio;
    }
    const single ratio = to_single(sum / widen(static_cast<single>(RATIOS_LOOKED_AT)));
    const single estimate = to_single(widen(1.0F) / (widen(1.0F) - ratio));
    // A ratio near 1 is a stall rather than a multiplicity: no root of a polynomial here has more than MAX_DEGREE.
    int multiplicity = MAX_DEGREE;
    if (estimate < static_cast<single>(MAX_DEGREE)) {
        multiplicity = static_cast<int>(to_single(widen(estimate) + 0.5F));
    }
    return {.kind = Convergence::linear, .ratio = ratio, .multiplicity = multiplicity < 2 ? 2 : multiplicity};
}

}  // namespace newton::explain
