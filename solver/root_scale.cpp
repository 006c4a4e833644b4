#include "solver/root_scale.h"

#include <climits>
#include <cmath>

namespace newton {
namespace {

// floor(a / b) for b > 0.
int floor_division(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int root_scale_exponent(int degree, const single* coef) {
    if (coef[0] == 0) {
        return 0;
    }
    int lead_exponent = 0;
    const single lead = std::frexp(std::fabs(coef[0]), &lead_exponent);
    int best = INT_MIN;
    for (int k = 1; k <= degree; ++k) {
        if (coef[k] == 0) {
            continue;
        }
        int exponent = 0;
        const single significand = std::frexp(std::fabs(coef[k]), &exponent);
        // |a_k / a_0| = mu 2^whole with mu in [1, 2): the significands' ratio says which.
        int whole = exponent - lead_exponent;
        single mu_numerator = significand;
        if (significand < lead) {
            --whole;
            mu_numerator = significand * 2;  // exact
        }
        // log2 |a_k / a_0| / k = q + (r + log2 mu) / k with whole = q k + r, 0 <= r < k; it rounds
        // up where (r + log2 mu) / k >= 1/2, i.e. where 2r >= k, or 2r + 1 = k and mu >= sqrt 2.
        const int q = floor_division(whole, k);
        const int r = whole - q * k;
        bool up = 2 * r >= k;
        if (!up && 2 * r + 1 == k) {
            // mu^2 >= 2, on the significands: exact in the extended type.
            const extended twice_lead_squared = widen(2.0F) * lead;
            up = twice_lead_squared * lead <= widen(mu_numerator) * mu_numerator;
        }
        const int rounded = q + (up ? 1 : 0);
        best = rounded > best ? rounded : best;
    }
    return best == INT_MIN ? 0 : best;
}

}  // namespace newton
