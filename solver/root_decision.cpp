/*
 * Decides whether a found root is divided out alone or together with its conjugate. Both trial
 * divisions run in the extended type and leave the state unchanged; their remainders are then
 * weighed against each other and against the polynomial's size.
 */
#include "solver/root_decision.h"

#include <cmath>

#include "arithmetic/extended_math.h"
#include "solver/polynomial_size.h"
#include "solver/root_scale.h"

namespace newton {

namespace {

DivisionRemainders remainders_at_scale(const SolverState& state, single x, single y, const extended& scale) {
    const int n = state.degree;
    const extended ex = widen(x);
    const extended radius_squared = ex * x + widen(y) * y;
    const extended radius = radius_squared > scale * scale ? sqrt(radius_squared) : scale;
    extended b = widen(state.coef[0]);
    for (int k = 1; k <= n; ++k) {
        b = ex * b + state.coef[k];
    }

    const single s = to_single(widen(-2.0F) * x);
    const single t = to_single(ex * x + widen(y) * y);
    const extended es = widen(s);
    const extended et = widen(t);
    // c[k], with c[k - 1] and c[k - 2] kept as `previous` and `before`.
    extended before = 0;
    extended previous = widen(state.coef[0]);
    // After the last pass `before` holds c[n-1] and `previous` holds c[n], the two coefficients of
    // the remainder.
    for (int k = 1; k <= n; ++k) {
        const extended c = (widen(state.coef[k]) - es * previous) - et * before;
        before = previous;
        previous = c;
    }
    return {magnitude(b), radius * magnitude(before) + magnitude(previous), magnitude_sum(n, state.coef, radius)};
}

}  // namespace

DivisionRemainders division_remainders(const SolverState& state, single x, single y) {
    return remainders_at_scale(state, x, y, root_scale(state.degree, state.coef));
}

// Reads the root from slot `degree`, so it must be asked before deflation lowers the degree.
bool is_taken_as_real(const SolverState& state) {
    const single x = state.root_re[state.degree];
    const single y = state.root_im[state.degree];
    const extended scale = root_scale(state.degree, state.coef);
    if (widen(std::fabs(y)) < widen(state.tolerance) * scale) {
        return true;
    }
    const DivisionRemainders r = remainders_at_scale(state, x, y, scale);
    // For X^2 + 1 at 0 + 1i the quadratic remainder is 0 and the size 2: 0 > 2 fails, so the root
    // is taken as a pair.
    const bool pair_is_no_factor = r.quadratic * PAIR_REMAINDER_DIVISOR > r.size;
    const bool real_part_is_root = r.linear * REAL_REMAINDER_DIVISOR <= r.quadratic;
    return pair_is_no_factor && real_part_is_root;
}

}  // namespace newton
