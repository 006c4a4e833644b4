#include "solver/scaling.h"

#include <cmath>

namespace newton {

void scale_working_polynomial(SolverState& state) {
    single largest = 0;
    for (int k = 0; k <= state.degree; ++k) {
        largest = std::fmax(largest, std::fabs(state.coef[k]));
    }
    const single low = std::ldexp(1.0F, -SCALING_LIMIT_EXPONENT);
    const single high = std::ldexp(1.0F, SCALING_LIMIT_EXPONENT);
    if (largest == 0 || (largest >= low && largest <= high)) {
        return;
    }
    // largest = m * 2^e with m in [0.5, 1): multiplying by 2^(1 - e) brings it into [1, 2).
    int exponent = 0;
    std::frexp(largest, &exponent);
    for (int k = 0; k <= state.degree; ++k) {
        state.coef[k] = std::ldexp(state.coef[k], 1 - exponent);
    }
}

}  // namespace newton
