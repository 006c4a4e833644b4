/*
 * Bounds the rounding noise of Horner's scheme at a point by running it on coefficient magnitudes,
 * tests a given |p(z)|^2 against that bound, and separately evaluates |p(z)|^2 in the extended
 * type.
 */
#include "solver/polynomial_size.h"

#include <cmath>

namespace newton {

// Leading coefficient first: 1, -3, 2 at radius 2 give 1, 5, then 12.
extended magnitude_sum(int degree, const single* coef, const extended& radius) {
    extended size = widen(std::fabs(coef[0]));
    for (int k = 1; k <= degree; ++k) {
        size = size * radius + std::fabs(coef[k]);
    }
    return size;
}

extended horner_rounding_bound(int degree, const single* coef, single x, single y) {
    const extended radius = sqrt(widen(x) * x + widen(y) * y);
    return magnitude_sum(degree, coef, radius) * static_cast<single>(degree) * UNIT_ROUNDOFF;
}

bool within_horner_noise(int degree, const single* coef, single x, single y, const extended& value_squared,
                         single factor) {
    const extended noise = widen(factor) * horner_rounding_bound(degree, coef, x, y);
    // Comparing squares spares a root; equality counts, so an exact zero passes even a zero bound.
    return value_squared <= noise * noise;
}

extended extended_value_squared(int degree, const single* coef, single x, single y) {
    const extended ex = widen(x);
    const extended ey = widen(y);
    extended pr = widen(coef[0]);
    extended pi = 0;
    for (int k = 1; k <= degree; ++k) {
        // Held back because the imaginary part still needs the old pr.
        const extended next_re = ex * pr - ey * pi + widen(coef[k]);
        pi = ex * pi + ey * pr;
        pr = next_re;
    }
    return pr * pr + pi * pi;
}

}  // namespace newton
