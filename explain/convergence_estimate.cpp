#include "explain/convergence_estimate.h"

#include <cmath>
#include <cstddef>

#include "explain/search_end.h"
#include "solver/newton.h"
#include "solver/polynomial_size.h"
#include "solver/solver_state.h"

namespace newton::explain {
namespace {

// Ratios from here up count as a linear approach: a double root gives 1/2, a simple root's
// ratios fall towards 0 within a few steps.
constexpr single LINEAR_RATIO = 0.3F;
// A linear approach is a run of at least this many ratios, each within STEADY of the one before.
constexpr std::size_t STEADY_RUN = 4;
constexpr single STEADY = 0.02F;
// Searches of at most this many ratios end as a simple root's do: one exact step, or two.
constexpr std::size_t SHORT_SEARCH_RATIOS = 1;
bool linear_ratio(const extended& ratio) { return widen(LINEAR_RATIO) <= ratio && ratio < 1; }

// corrections[k] / corrections[k - 1]; after a zero correction 2, above every linear ratio (0
// where this one is zero too).
extended ratio_at(const std::vector<StepSize>& steps, std::size_t k) {
    if (steps[k - 1].correction == 0) {
        return widen(steps[k].correction == 0 ? 0.0F : 2.0F);
    }
    return widen(steps[k].correction) / steps[k - 1].correction;
}

struct Run {
    std::size_t start = 0;  // index of the first ratio
    std::size_t length = 0;
};

// The longest steady run of linear ratios that begins between two steps above the rounding floor.
Run longest_steady_run(const std::vector<StepSize>& steps) {
    Run best;
    Run current;
    for (std::size_t k = 1; k < steps.size(); ++k) {
        const extended ratio = ratio_at(steps, k);
        if (!linear_ratio(ratio)) {
            current.length = 0;
            continue;
        }
        const extended change = current.length > 0 ? ratio - ratio_at(steps, k - 1) : extended(0);
        if (current.length > 0 && change <= widen(STEADY) && -change <= widen(STEADY)) {
            ++current.length;
        } else if (!steps[k - 1].at_floor && !steps[k].at_floor) {
            current = {k, 1};
        } else {
            current.length = 0;
        }
        if (current.length > best.length) {
            best = current;
        }
    }
    return best.length >= STEADY_RUN ? best : Run{};
}

// The multiplicity m = 1 / (1 - q) of the mean ratio q of a run; a ratio near 1 stands for the
// most roots a polynomial here has.
void from_ratios(ConvergenceEstimate& estimate, const extended& sum, std::size_t count) {
    estimate.ratio = to_single(sum / widen(static_cast<single>(count)));
    const single m = to_single(widen(1.0F) / (widen(1.0F) - estimate.ratio));
    estimate.multiplicity_value = m < static_cast<single>(MAX_DEGREE) ? m : static_cast<single>(MAX_DEGREE);
}

}  // namespace

ConvergenceEstimate estimate_convergence(const std::vector<StepSize>& steps) {
    ConvergenceEstimate estimate;
    const std::size_t n = steps.size();
    if (n == 0) {
        return estimate;
    }
    const Run run = longest_steady_run(steps);
    std::size_t last_phase = 0;  // index of the last step a phase explains
    if (run.length > 0) {
        estimate.linear = true;
        extended sum = 0;
        for (std::size_t k = run.start; k < run.start + run.length; ++k) {
            sum = sum + ratio_at(steps, k);
        }
        from_ratios(estimate, sum, run.length);
        last_phase = run.start + run.length - 1;
    }
    // The search's final approach reaches the rounding floor at `floor` and stays there; the
    // ratio into that step still shows how fast it came. A quadratic end is two fast ratios there,
    // between steps above the floor, after the linear run.
    std::size_t floor = n;
    while (floor > 0 && steps[floor - 1].at_floor) {
        --floor;
    }
    const std::size_t end = floor < n - 1 ? floor : n - 1;
    if (n - 1 <= SHORT_SEARCH_RATIOS) {
        estimate.quadratic_end = true;
        last_phase = n - 1;
    } else if (end >= 2 && end > last_phase + 1 && !steps[end - 2].at_floor && ratio_at(steps, end) < 1 &&
               ratio_at(steps, end) < widen(LINEAR_RATIO) && ratio_at(steps, end - 1) < widen(LINEAR_RATIO)) {
        estimate.quadratic_end = true;
        // The final approach starts after the last step at the floor before it.
        std::size_t approach = end - 2;
        while (approach > last_phase + 1 && !steps[approach - 1].at_floor) {
            --approach;
        }
        estimate.noise_before_end = static_cast<int>(approach - last_phase - 1);
        last_phase = end;
    }
    estimate.steps_in_noise = static_cast<int>(n - 1 - last_phase);
    return estimate;
}

Approach approach_of(const ConvergenceEstimate& estimate, SearchEnd end, bool near_root) {
    const bool at_root = ended_at_root(end);
    // Below the single range (|p'(z)|^2 rounded to 0 near a root of a X^n) a linear run still told
    // the approach; above it nothing is told.
    const bool below = range_side(end) == RangeSide::below && estimate.linear;
    if (end == SearchEnd::cap_already_used || (left_single_range(end) && !below) ||
        (!estimate.linear && !estimate.quadratic_end && !at_root) || (!near_root && !at_root && !below)) {
        return Approach::no_convergence;
    }
    if (estimate.linear && estimate.quadratic_end) {
        return Approach::linear_then_quadratic;
    }
    if (estimate.linear) {
        return Approach::linear;
    }
    return estimate.quadratic_end ? Approach::quadratic : Approach::no_steady_approach;
}

StepSize step_size(const SearchStartEvent& start, const NewtonStepEvent& step) {
    StepSize size;
    size.correction = to_single(sqrt(widen(step.corr_re) * step.corr_re + widen(step.corr_im) * step.corr_im));
    const extended residual_squared = widen(step.value_re) * step.value_re + widen(step.value_im) * step.value_im;
    size.at_floor = within_horner_noise(start.degree, start.coef, step.x, step.y, residual_squared, 1);
    return size;
}

}  // namespace newton::explain
