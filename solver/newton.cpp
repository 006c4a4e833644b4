#include "solver/newton.h"

#include <cmath>

namespace newton {

void square_tolerance(SolverState& state) { state.tolerance = to_single(widen(state.tolerance) * state.tolerance); }

void newton_correction(SolverState& state, single x, single y) {
    const extended ex = widen(x);
    const extended ey = widen(y);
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
        return;
    }
    const single qr = to_single((widen(pr) * dr + widen(pi) * di) / den);
    state.corr_im = to_single((widen(pi) * dr - widen(pr) * di) / den);
    state.corr_re = qr;
}

void find_root(SolverState& state) {
    single x = 1;
    single y = 1;
    while (state.iteration_total < ITERATION_CAP) {
        newton_correction(state, x, y);
        if (!std::isfinite(state.corr_re) || !std::isfinite(state.corr_im)) {
            break;
        }
        const single next_x = to_single(widen(x) - state.corr_re);
        const single next_y = to_single(widen(y) - state.corr_im);
        if (!std::isfinite(next_x) || !std::isfinite(next_y)) {
            break;
        }
        x = next_x;
        y = next_y;
        const extended step = widen(state.corr_re) * state.corr_re + widen(state.corr_im) * state.corr_im;
        if (step < widen(state.tolerance)) {
            break;
        }
        ++state.iteration_total;
    }
    state.root_re[state.degree] = x;
    state.root_im[state.degree] = y;
}

}  // namespace newton
