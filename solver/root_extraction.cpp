#include "solver/root_extraction.h"

#include "solver/deflation.h"
#include "solver/newton.h"
#include "solver/range_mend.h"
#include "solver/root_decision.h"

namespace newton {
namespace {

// Tells the observer which factor was divided out and what quotient is left.
void notify_deflation(const SolverObserver* observer, const SolverState& state, bool real, single re, single im) {
    if (observer == nullptr || observer->deflated == nullptr) {
        return;
    }
    DeflationEvent event{.real = real, .root_re = re, .root_im = im, .degree = state.degree};
    for (int k = 0; k <= state.degree; ++k) {
        event.coef[k] = state.coef[k];
    }
    observer->deflated(observer->context, event);
}

struct RangeLeft {
    bool left = false;
    bool overflowed = false;  // above the range; otherwise below it
};

// The roots one after the other, each divided out before the next search. Tells whether a search
// left the single range, and which way the first one did.
RangeLeft extraction_pass(SolverState& state, const SolverObserver* observer, SearchEnd* ends) {
    RangeLeft range;
    while (state.degree > 0) {
        const SearchEnd end = store_next_root(state, observer);
        if (left_single_range(end) && !range.left) {
            range.left = true;
            range.overflowed = range_side(end) == RangeSide::above;
        }
        const int k = state.degree;
        if (ends != nullptr) {
            ends[k] = end;
            ends[k - 1] = end;  // the conjugate's, where the root is taken as a pair
        }
        if (is_taken_as_real(state)) {
            state.root_im[k] = 0;
            deflate_linear(state, state.root_re[k]);
            notify_deflation(observer, state, true, state.root_re[k], 0);
        } else {
            state.root_re[k - 1] = state.root_re[k];
            state.root_im[k - 1] = -state.root_im[k];
            deflate_quadratic(state, state.root_re[k], state.root_im[k]);
            notify_deflation(observer, state, false, state.root_re[k], state.root_im[k]);
        }
    }
    return range;
}

void notify_restart(const SolverObserver* observer, int exponent) {
    if (observer != nullptr && observer->restarted != nullptr) {
        observer->restarted(observer->context, {.exponent = exponent});
    }
}

}  // namespace

int extract_roots(SolverState& state, const SolverObserver* observer, SearchEnd* ends) {
    const SolverState typed = state;
    const RangeLeft plain = extraction_pass(state, observer, ends);
    if (!plain.left) {
        return 0;
    }
    int exponents[SCALING_CANDIDATES] = {};
    const int count = scaling_candidates(typed, plain.overflowed, exponents);
    for (int i = 0; i < count; ++i) {
        SolverState scaled = typed;
        if (!scale_coefficients(scaled, exponents[i])) {
            continue;
        }
        // Tried without a listener: only the run that is reported is told.
        if (extraction_pass(scaled, nullptr, nullptr).left) {
            continue;
        }
        state = typed;
        scale_coefficients(state, exponents[i]);
        notify_restart(observer, exponents[i]);
        extraction_pass(state, observer, ends);
        return exponents[i];
    }
    // No scaling keeps the run in the range: the plain run stands, as the arithmetic gives it.
    return 0;
}

}  // namespace newton
