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
// A search that did not converge: the longest run of at least this many ratios, each within
// STEADY of the one before, tells a linear approach that stalled.
constexpr std::size_t STEADY_RUN = 4;
constexpr single STEADY = 0.02F;

bool linear_ratio(const extended& ratio) { return widen(LINEAR_RATIO) <= ratio && ratio < 1; }

extended ratio_at(const std::vector<single>& corrections, std::size_t k) {
    return widen(corrections[k]) / corrections[k - 1];
}

// The multiplicity m = 1 / (1 - q) of the mean ratio q of a run, at least 2; a ratio near 1 is a
// stall rather than a multiplicity: no root of a polynomial here has more than MAX_DEGREE.
ConvergenceEstimate from_ratios(Convergence kind, const extended& sum, std::size_t count) {
    const single ratio = to_single(sum / widen(static_cast<single>(count)));
    const single estimate = to_single(widen(1.0F) / (widen(1.0F) - ratio));
    int multiplicity = MAX_DEGREE;
    if (estimate < static_cast<single>(MAX_DEGREE)) {
        multiplicity = static_cast<int>(to_single(widen(estimate) + 0.5F));
    }
    return {.kind = kind, .ratio = ratio, .multiplicity = multiplicity < 2 ? 2 : multiplicity};
}

ConvergenceEstimate longest_steady_run(const std::vector<single>& corrections) {
    std::size_t best_start = 0;
    std::size_t best_length = 0;
    std::size_t start = 0;
    std::size_t length = 0;
    for (std::size_t k = 1; k < corrections.size(); ++k) {
        const extended ratio = ratio_at(corrections, k);
        const bool steady = length > 0 && ratio - ratio_at(corrections, k - 1) <= widen(STEADY) &&
                            ratio_at(corrections, k - 1) - ratio <= widen(STEADY);
        if (!linear_ratio(ratio)) {
            length = 0;
            continue;
        }
        if (steady) {
            ++length;
        } else {
            start = k;
            length = 1;
        }
        if (length > best_length) {
            best_start = start;
            best_length = length;
        }
    }
    if (best_length < STEADY_RUN) {
        return {};
    }
    extended sum = 0;
    for (std::size_t k = best_start; k < best_start + best_length; ++k) {
        sum = sum + ratio_at(corrections, k);
    }
    return from_ratios(Convergence::stalled, sum, best_length);
}

}  // namespace

ConvergenceEstimate estimate_convergence(const std::vector<single>& corrections, bool converged) {
    if (!converged) {
        return longest_steady_run(corrections);
    }
    const std::size_t n = corrections.size();
    if (n < RATIOS_LOOKED_AT + 2) {
        return {.kind = Convergence::quadratic};
    }
    extended sum = 0;
    for (std::size_t k = n - 1 - RATIOS_LOOKED_AT; k < n - 1; ++k) {
        const extended ratio = ratio_at(corrections, k);
        if (!linear_ratio(ratio)) {
            return {.kind = Convergence::quadratic};
        }
        sum = sum + ratio;
    }
    return from_ratios(Convergence::linear, sum, RATIOS_LOOKED_AT);
}

}  // namespace newton::explain
