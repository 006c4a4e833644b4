#include "solver/extended_search.h"

#include <cmath>

#include "arithmetic/extended_math.h"
#include "solver/newton.h"

namespace newton {
ExtendedSearch extended_newton_search(const SolverState& state, extended x, extended y, std::int32_t limit) {
    const extended zero = 0.0F;
    const extended tolerance = widen(state.tolerance);
    ExtendedSearch search;
    extended previous = 0.0F;  // the square of the step before
    while (search.counted < limit) {
        extended pr = widen(state.coef[0]);
        extended pi = 0.0F;
        extended dr = 0.0F;
        extended di = 0.0F;
        for (int k = 1; k <= state.degree; ++k) {
            const extended next_dr = (x * dr + pr) - y * di;
            di = (x * di + pi) + y * dr;
            dr = next_dr;
            const extended next_pr = (x * pr + widen(state.coef[k])) - y * pi;
            pi = x * pi + y * pr;
            pr = next_pr;
        }
        const extended den = dr * dr + di * di;
        extended corr_re = 0.0F;
        extended corr_im = 0.0F;
        if (den == zero) {
            const bool at_root = pr == zero && pi == zero;
            corr_re = at_root ? zero : widen(STEP_OFF);
            corr_im = corr_re;
        } else {
            corr_re = (pr * dr + pi * di) / den;
            corr_im = (pi * dr - pr * di) / den;
        }
        const extended next_x = x - corr_re;
        const extended next_y = y - corr_im;
        if (!is_finite(corr_re) || !is_finite(corr_im) || !is_finite(next_x) || !is_finite(next_y)) {
            search.end = SearchEnd::left_range;
            break;
        }
        x = next_x;
        y = next_y;
        const extended step = corr_re * corr_re + corr_im * corr_im;
        if (step < tolerance) {
            search.end = SearchEnd::converged;
            break;
        }
        if (previous > zero) {
            // In doubles: a measure for the legend, not a value of the search.
            search.last_ratio = std::sqrt(static_cast<double>(to_single(step / previous)));
        }
        previous = step;
        ++search.counted;
        search.end = SearchEnd::cap_reached;
    }
    search.x = x;
    search.y = y;
    return search;
}

bool beyond_return(const SolverState& state, single x, single y, std::int32_t limit) {
    // Beyond FAR times the bound, each root's share of p'(z)/p(z) is 1/z within 1/(FAR - 1).
    constexpr double FAR = 256;
    const int n = state.degree;
    if (n < 2 || state.coef[0] == 0) {
        return false;
    }
    // In doubles: a bound on the search, not a value of it; it errs only towards searching.
    double largest = 0;
    for (int k = 1; k <= n; ++k) {
        const double ratio = std::fabs(double(state.coef[k]) / double(state.coef[0]));
        if (!std::isfinite(ratio)) {
            return false;  // no bound to go by: search
        }
        largest = ratio > largest ? ratio : largest;
    }
    const double reach = FAR * (1 + largest);
    const double modulus = std::hypot(double(x), double(y));
    if (!(modulus > 2 * reach) || !std::isfinite(modulus)) {
        return false;
    }
    const double shrink = 1 - (FAR - 1) / ((FAR - 2) * n);
    const double steps = std::log(modulus / reach) / -std::log(shrink);
    return steps > limit + 2.0;
}

}  // namespace newton
