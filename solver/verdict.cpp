#include "solver/verdict.h"

#include <cmath>

namespace newton {

bool is_confirmed_root(const TypedPolynomial& polynomial, single re, single im) {
    const extended x = widen(re);
    const extended y = widen(im);
    const extended radius_squared = x * x + y * y;
    const extended radius = sqrt(radius_squared);

    // Horner's scheme in the extended type for p, p' and the sum of |a_k| |z|^(n-k).
    extended pr = widen(polynomial.coef[0]);
    extended pi = 0;
    extended dr = 0;
    extended di = 0;
    extended magnitude_sum = widen(std::fabs(polynomial.coef[0]));
    for (int k = 1; k <= polynomial.degree; ++k) {
        const extended next_dr = x * dr - y * di + pr;
        di = x * di + y * dr + pi;
        dr = next_dr;
        const extended next_pr = x * pr - y * pi + polynomial.coef[k];
        pi = x * pi + y * pr;
        pr = next_pr;
        magnitude_sum = magnitude_sum * radius + std::fabs(polynomial.coef[k]);
    }
    const extended value_squared = pr * pr + pi * pi;
    if (value_squared == 0) {
        return true;
    }
    // Both measures compared squared, so no square root of p.
    const extended accuracy = widen(1.0F) / ROOT_ACCURACY_DIVISOR;
    const extended accuracy_squared = accuracy * accuracy;
    if (value_squared <= accuracy_squared * magnitude_sum * magnitude_sum) {
        return true;
    }
    const extended n = widen(static_cast<single>(polynomial.degree));
    const extended derivative_squared = dr * dr + di * di;
    const extended scale_squared = radius_squared > 1 ? radius_squared : extended(1);
    return n * n * value_squared <= accuracy_squared * derivative_squared * scale_squared;
}

}  // namespace newton
