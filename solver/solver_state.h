#pragma once

#include <cstdint>

#include "arithmetic/extended.h"

namespace newton {

inline constexpr int MAX_COEFFICIENTS = 10;
inline constexpr std::int32_t ITERATION_CAP = 10000;
inline constexpr int MAX_DEGREE = MAX_COEFFICIENTS - 1;

// The single nearest to 1e-6 (bits 0x358637BD); squared once when the dialogue starts.
inline constexpr single INITIAL_TOLERANCE = 1e-6F;

// Where every search starts, unless a teacher's companion asks for another point.
struct StartPoint {
    single re = 0;
    single im = 0;
};
inline constexpr StartPoint START_POINT{.re = 1, .im = 1};

// The whole state of one run: the polynomial being solved (highest power first), the roots found
// so far by slot, what the last Newton step of the last search took (p(z) and the correction) and
// the run's iteration total.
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
    single start_re = START_POINT.re;
    single start_im = START_POINT.im;
};

// A polynomial as it was typed (coefficients as rounded to singles), kept for the verdict after
// the deflations have rewritten the working copy.
struct TypedPolynomial {
    int degree = 0;
    single coef[MAX_COEFFICIENTS] = {};
};

// The state a run starts from: the polynomial in place, the tolerance squared, the total zero, the
// searches' start point.
SolverState make_state(const TypedPolynomial& polynomial, StartPoint start = START_POINT);

}  // namespace newton
