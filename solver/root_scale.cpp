#include "solver/root_scale.h"

#include <climits>
#include <cmath>

#include "arithmetic/extended_math.h"

namespace newton {
namespace {

// floor(a / b) for b > 0.
int floor_division(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The binomial coefficient C(n, k), small enough for a single to hold exactly.
single binomial(int n, int k) {
    single result = 1;
    for (int i = 1; i <= k; ++i) {
        result = result * static_cast<single>(n - k + i) / static_cast<single>(i);
    }
    return result;
}

}  // namespace

int root_scale_exponent(int degree, const single* coef) {
    if (coef[0] == 0) {
        return 0;
    }
    const extended one = widen(1.0F);
    const extended two = widen(2.0F);
    int best = INT_MIN;
    for (int k = 1; k <= degree; ++k) {
        if (coef[k] == 0) {
            continue;
        }
        // v = |a_k| / (C(n, k) |a_0|) = mu 2^whole with mu in [1, 2), found by halving and doubling
        // alone, so that a power of two in v moves `whole` and nothing else.
        const extended lead = widen(std::fabs(coef[0])) * binomial(degree, k);
        extended mu = widen(std::fabs(coef[k])) / lead;
        if (!(mu == mu) || mu * two == mu) {
            continue;  // an infinite or NaN coefficient has no scale
        }
        int whole = 0;
        while (!(mu < two)) {
            mu = mu / two;
            ++whole;
        }
        while (mu < one) {
            mu = mu * two;
            --whole;
        }
        // log2 v / k = q + (r + log2 mu) / k with whole = q k + r, 0 <= r < k: r + log2 mu < k, so
        // its floor is q.
        const int rounded = floor_division(whole, k);
        best = rounded > best ? rounded : best;
    }
    return best == INT_MIN ? 0 : best;
}

extended root_scale(int degree, const single* coef) { return power_of_two(root_scale_exponent(degree, coef)); }

}  // namespace newton
