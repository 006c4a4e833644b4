/*
 * Works out from a search's logged steps which closing run of them made it settle, and measures
 * that run. It walks back from the last step to find the run, narrows it to the repeating cycle if
 * the final correction leads back to an earlier iterate, then gathers the extremes over what is
 * left. Sizes are compared as squares in the extended type, and roots are taken only for the
 * figures handed out.
 */
#include "explain/settle_reason.h"

#include <cstddef>

#include "solver/noise_bound.h"
#include "solver/polynomial_size.h"
#include "solver/settle_watch.h"

namespace newton::explain {
namespace {

extended correction_squared(const NewtonStepEvent& step) {
    return widen(step.corr_re) * step.corr_re + widen(step.corr_im) * step.corr_im;
}

extended value_squared(const NewtonStepEvent& step) {
    return widen(step.value_re) * step.value_re + widen(step.value_im) * step.value_im;
}

bool within_spacings(const NewtonStepEvent& step) {
    constexpr single SPACINGS_SQUARED = static_cast<single>(SETTLED_SPACINGS * SETTLED_SPACINGS);
    return correction_squared(step) <= widen(SPACINGS_SQUARED) * spacing_squared(step.x, step.y);
}

bool within_noise(const SearchLog& search, const NewtonStepEvent& step) {
    return within_horner_noise(search.start.degree, search.start.coef, step.x, step.y, value_squared(step),
                               SEARCH_NOISE_FACTOR);
}

}  // namespace

single single_spacing(single x, single y) { return to_single(sqrt(spacing_squared(x, y))); }

SettleReason settle_reason(const SearchLog& search) {
    SettleReason reason;
    reason.spacing = single_spacing(search.end.root_re, search.end.root_im);
    const std::vector<NewtonStepEvent>& steps = search.steps;
    std::size_t first = steps.size();
    // If the last step passes neither test, first stays at steps.size(): the loops below do
    // nothing and the step count is 0.
    while (first > 0 && (within_spacings(steps[first - 1]) || within_noise(search, steps[first - 1]))) {
        --first;
    }
    // The step that ended the search led back to an iterate of the run: the figures are those of
    // the steps from that iterate on, which repeat; otherwise of the long run.
    if (!steps.empty()) {
        const NewtonStepEvent& last = steps.back();
        // A step holds the iterate before its correction, so the point it led to is worked out
        // here and rounded to single, to be compared exactly with the logged iterates.
        const single next_x = to_single(widen(last.x) - last.corr_re);
        const single next_y = to_single(widen(last.y) - last.corr_im);
        for (std::size_t i = first; i < steps.size(); ++i) {
            if (steps[i].x == next_x && steps[i].y == next_y) {
                reason.repeated = true;
                // With 10 steps, a run from index 4 and a return to the iterate of index 7, first
                // becomes 7 and 3 steps are reported.
                first = i;
                break;
            }
        }
    }
    reason.steps = static_cast<std::int32_t>(steps.size() - first);
    // Below any square, so that the first step beyond the spacings is taken even where its value
    // is 0.
    extended worst = -1;
    for (std::size_t i = first; i < steps.size(); ++i) {
        const NewtonStepEvent& step = steps[i];
        const single spacings = to_single(sqrt(correction_squared(step)) / widen(single_spacing(step.x, step.y)));
        // The first step seeds both extremes; the default least of 0 could never be undercut.
        if (i == first || spacings < reason.least_spacings) {
            reason.least_spacings = spacings;
        }
        if (i == first || spacings > reason.most_spacings) {
            reason.most_spacings = spacings;
        }
        if (!within_spacings(step)) {
            reason.within_spacings = false;
            const extended value = value_squared(step);
            if (value > worst) {
                worst = value;
                reason.residual = to_single(sqrt(value));
                reason.noise_bound =
                    to_single(widen(SEARCH_NOISE_FACTOR) *
                              horner_rounding_bound(search.start.degree, search.start.coef, step.x, step.y));
            }
        }
    }
    return reason;
}

}  // namespace newton::explain
