#include "solver/root_decision.h"

#include <cmath>

#include "solver/extended_math.h"
#include "solver/root_scale.h"

namespace newton {

DivisionRemainders division_remainders(const SolverState& state, single x, single y) {
    const int n = state.degree;
    const extended scale = power_of_two(root_scale_exponent(n, state.coef));
    const extended ex = widen(x);
    const extended radius_squared = ex * x + widen(y) * y;
    const extended radius = radius_squared > scale * scale ? sqrt(radius_squared) : scale;
    extended b = widen(state.coef[0]);
    extended size = widen(std::fabs(state.coef[0]));
    for (int k = 1; k <= n; ++k) {
        b = ex * b + state.coef[k];
        size = radius * size + std::fabs(state.coef[k]);
    }

    const single s = to_single(widen(-2.0F) * x);
    const single t = to_single(ex * x + widen(y) * y);
    const extended es = widen(s);
    const extended et = widen(t);
    // c[k], with c[k - 1] and c[k - 2] kept as `previous` and `before`.
    extended before = 0;
    extended previous = widen(state.coef[0]);
    for (int k = 1; k <= n; ++k) {
        const extended c = (widen(state.coef[k]) - es * previous) - et * before;
        before = previous;
        previous = c;
    }
    return {magnitude(b), radius * magnitude(before) + magnitude(previous), size};
}

bool is_taken_as_real(const SolverState& state) {
    const single x = state.root_re[state.degree];
    const single y = state.root_im[state.degree];
    const int scale_exponent = root_scale_exponent(state.degree, state.coef);
    if (scale_exponent == 0 ? std::fabs(y) < state.tolerance
                            : widen(std::fabs(y)) < widen(state.tolerance) * power_of_two(scale_exponent)) {
        return true;
    }
    const DivisionRemainders r = division_remainders(state, x, y);
    const bool pair_is_no_factor = r.quadratic * PAIR_REMAINDER_DIVISOR > r.size;
    const bool real_part_is_root = r.linear * REAL_REMAINDER_DIVISOR <= r.quadratic;
    return pair_is_no_factor && real_part_is_root;
}

}  // namespace newton
