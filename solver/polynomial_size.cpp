#include "solver/polynomial_size.h"

#include <cmath>

namespace newton {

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

}  // namespace newton
