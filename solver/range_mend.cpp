/*
 * Supplies the powers of two for a repeated run and applies one to the coefficients. The exponents
 * come from the typed coefficients, and each is tried on a copy, because a scaling that is not
 * exact is refused.
 */
#include "solver/range_mend.h"

#include <cmath>

namespace newton {

int scaling_candidates(const SolverState& state, bool overflowed, int (&exponents)[SCALING_CANDIDATES]) {
    single largest = 0;
    for (int k = 0; k <= state.degree; ++k) {
        largest = std::fmax(largest, std::fabs(state.coef[k]));
    }
    int first = 0;
    if (largest != 0) {
        // largest = m * 2^e with m in [0.5, 1): multiplying by 2^(1 - e) brings it into [1, 2).
        int exponent = 0;
        std::frexp(largest, &exponent);
        first = 1 - exponent;
    }
    const int way = overflowed ? -SCALING_STEP_EXPONENT : SCALING_STEP_EXPONENT;
    // With a largest magnitude of 2^100, frexp gives exponent 101 and `first` is -100; after an
    // overflow the order is -100, -132, -164, -68.
    const int wanted[SCALING_CANDIDATES] = {first, first + way, first + 2 * way, first - way};
    int count = 0;
    for (const int candidate : wanted) {
        bool known = candidate == 0;
        for (int i = 0; i < count; ++i) {
            known = known || exponents[i] == candidate;
        }
        if (!known) {
            exponents[count++] = candidate;
        }
    }
    return count;
}

bool scale_coefficients(SolverState& state, int exponent) {
    single scaled[MAX_COEFFICIENTS] = {};
    for (int k = 0; k <= state.degree; ++k) {
        scaled[k] = std::ldexp(state.coef[k], exponent);
        // Scaling back exposes bits lost among the subnormals, and no coefficient is stored until
        // all have passed.
        if (!std::isfinite(scaled[k]) || std::ldexp(scaled[k], -exponent) != state.coef[k]) {
            return false;
        }
    }
    for (int k = 0; k <= state.degree; ++k) {
        state.coef[k] = scaled[k];
    }
    return true;
}

}  // namespace newton
