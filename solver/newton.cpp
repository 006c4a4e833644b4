#include "solver/newton.h"

#include <cmath>

namespace newton {
namespace {

// The Newton correction; returns whether p'(z) was zero, for an observer that names the move.
bool correct(SolverState& state, single x, single y) {
    const auto ex = widen(x);
    const auto ey = widen(y);
    single pr = state.coef[0];
    single pi = 0;
    single dr = 0;
    single di = 0;
    // The derivative is advanced from the previous pass's value before the value itself.
    for (int k = 1; k <= state.degree; ++k) {
        const single t1 = to_single((ex * dr + pr) - ey * di);
        di = to_single((ex * di + pi) + ey * dr);
        dr = t1;
        const single t2 = to_single((ex * pr + state.coef[k]) - ey * pi);
        pi = to_single(ex * pi + ey * pr);
        pr = t2;
    }
    state.value_re = pr;
    state.value_im = pi;

    const single den = to_single(widen(dr) * dr + widen(di) * di);
    if (den == 0) {
        const bool at_root = pr == 0 && pi == 0;
        state.corr_re = at_root ? 0 : STEP_OFF;
        state.corr_im = at_root ? 0 : STEP_OFF;
        return true;
    }
    const single qr = to_single((widen(pr) * dr + widen(pi) * di) / den);
    state.corr_im = to_single((widen(pi) * dr - widen(pr) * di) / den);
    state.corr_re = qr;
    return false;
}

void notify_start(const SolverObserver* observer, const SolverState& state) {
    if (observer == nullptr || observer->search_started == nullptr) {
        return;
    }
    SearchStartEvent event;
    event.degree = state.degree;
    for (int k = 0; k <= state.degree && k < MAX_COEFFICIENTS; ++k) {
        event.coef[k] = state.coef[k];
    }
    observer->search_started(observer->context, event);
}

void notify_step(const SolverObserver* observer, const SolverState& state, single x, single y, bool counted,
                 bool zero_derivative) {
    if (observer == nullptr || observer->newton_step == nullptr) {
        return;
    }
    const NewtonStepEvent event{.number = counted ? state.iteration_total : state.iteration_total + 1,
                                .x = x,
                                .y = y,
                                .value_re = state.value_re,
                                .value_im = state.value_im,
                                .corr_re = state.corr_re,
                                .corr_im = state.corr_im,
                                .counted = counted,
                                .zero_derivative = zero_derivative};
    observer->newton_step(observer->context, event);
}

}  // namespace

void square_tolerance(SolverState& state) { state.tolerance = to_single(widen(state.tolerance) * state.tolerance); }

void newton_correction(SolverState& state, single x, single y) { correct(state, x, y); }

void find_root(SolverState& state, const SolverObserver* observer) {
    notify_start(observer, state);
    single x = 1;
    single y = 1;
    SearchEnd end = SearchEnd::cap_already_used;
    while (state.iteration_total < ITERATION_CAP) {
        end = SearchEnd::cap_reached;
        const bool zero_derivative = correct(state, x, y);
        if (!std::isfinite(state.corr_re) || !std::isfinite(state.corr_im)) {
            notify_step(observer, state, x, y, false, zero_derivative);
            end = SearchEnd::left_range;
            break;
        }
        const single next_x = to_single(widen(x) - state.corr_re);
        const single next_y = to_single(widen(y) - state.corr_im);
        if (!std::isfinite(next_x) || !std::isfinite(next_y)) {
            notify_step(observer, state, x, y, false, zero_derivative);
            end = SearchEnd::left_range;
            break;
        }
        const single from_x = x;
        const single from_y = y;
        x = next_x;
        y = next_y;
        const extended step = widen(state.corr_re) * state.corr_re + widen(state.corr_im) * state.corr_im;
        if (step < widen(state.tolerance)) {
            notify_step(observer, state, from_x, from_y, false, zero_derivative);
            end = SearchEnd::converged;
            break;
        }
        ++state.iteration_total;
        notify_step(observer, state, from_x, from_y, true, zero_derivative);
    }
    state.root_re[state.degree] = x;
    state.root_im[state.degree] = y;
    if (observer != nullptr && observer->search_ended != nullptr) {
        observer->search_ended(observer->context, {.end = end, .degree = state.degree, .root_re = x, .root_im = y});
    }
}

}  // namespace newton
