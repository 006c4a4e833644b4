/*
 * Synthetic division by a known root or conjugate pair: the quotient builds up in a local array,
 * highest power first, and replaces the state's coefficients only once complete.
 */
#include "solver/deflation.h"

namespace newton {

void deflate_linear(SolverState& state, single r) {
    const extended er = widen(r);
    single b[MAX_COEFFICIENTS] = {};
    b[0] = state.coef[0];
    for (int k = 1; k <= state.degree; ++k) {
        // For X^2 - 3X + 2 and r = 1, b becomes 1, -2, 0: quotient X - 2, remainder 0.
        b[k] = to_single(er * b[k - 1] + state.coef[k]);
    }
    for (int k = 1; k <= state.degree - 1; ++k) {
        state.coef[k] = b[k];
    }
    --state.degree;
}

void deflate_quadratic(SolverState& state, single x, single y) {
    single c[MAX_COEFFICIENTS] = {};
    c[0] = state.coef[0];
    const single s = to_single(widen(-2.0F) * x);
    const single t = to_single(widen(x) * x + widen(y) * y);
    const extended es = widen(s);
    const extended et = widen(t);
    // Made whatever the degree, so at degree 1 it still reads coef[1].
    c[1] = to_single(widen(state.coef[1]) - es * c[0]);
    for (int k = 2; k <= state.degree; ++k) {
        c[k] = to_single((widen(state.coef[k]) - es * c[k - 1]) - et * c[k - 2]);
    }
    // c[degree - 1] and c[degree] come from the remainder, so they are not copied.
    for (int k = 1; k <= state.degree - 2; ++k) {
        state.coef[k] = c[k];
    }
    state.degree -= 2;
}

}  // namespace newton
