#pragma once

#include <cstdint>

#include "arithmetic/extended.h"

namespace newton {

inline constexpr int MAX_COEFFICIENTS = 10;
inline constexpr std::int32_t ITERATION_CAP = 10000;
inline constexpr int MAX_DEGREE = MAX_COEFFICIENTS - 1;

// The single nearest to 1e-6 (bits 0x358637BD); squared once when the dialogue starts.
inline constexpr single INITIAL_TOLERANCE = 1e-6F;

// The whole state of one run: the polynomial being solved (highest power first), the roots found
// so far by slot, the accumulators of the last Newton correction and the run's iteration total.
struct SolverState {
    std::int32_t degree = 0;
    single coef[MAX_COEFFICIENTS] = {};
    single root_re[MAX_COEFFICIENTS] = {};
    single root_im[MAX_COEFFICIENTS] = {};
    single value_re = 0;
    single value_im = 0;
    single corr_re = 0;
    single corr_im = 0;
    std::int32_t iteration_total = 0;
    single tolerance = INITIAL_TOLERANCE;
    // Where every search starts: 1 + 1i, unless a teacher's companion asks for another point.
    single start_re = 1;
    single start_im = 1;
};

// A polynomial as it was typed (coefficients as rounded to singles), kept for the verdict after
// the deflations have rewritten the working copy.
struct TypedPolynomial {
    int degree = 0;
    single coef[MAX_COEFFICIENTS] = {};
};

// The state a run starts from: the polynomial in place, the tolerance squared, the total zero.
// The dialogue builds it as it reads, in that order; everything else starts from here.
SolverState make_state(const TypedPolynomial& polynomial);

}  // namespace newton
