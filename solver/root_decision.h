#pragma once

#include "solver/solver_state.h"

namespace newton {

// What dividing x + iy out of the working polynomial would leave, evaluated in the extended type:
// the remainder p(x) of the linear division by X - x, and the remainder c[n-1] (X + s) + c[n] of
// the quadratic division by the factor deflate_quadratic would take, X^2 + sX + t with s = -2x
// and t = x^2 + y^2 as singles. For y near 0, c[n-1] and c[n] are about p'(x) and
// p(x) + x p'(x). Sizes are taken at rho = max(R, |x + iy|), R the polynomial's root scale (a power
// of two), so that scaling the variable by a power of two scales every size alike.
struct DivisionRemainders {
    extended linear;     // |p(x)|
    extended quadratic;  // rho |c[n-1]| + |c[n]|, the remainder's size at rho
    extended size;       // sum |a_k| rho^(n-k), the polynomial's size at rho
};

DivisionRemainders division_remainders(const SolverState& state, single x, single y);

// The pair's quadratic is no factor where its remainder is above 1 / PAIR_REMAINDER_DIVISOR of
// the polynomial's size, far beyond the rounding of the division and the spread of a multiple
// root's cluster. The real part is then a root where the linear remainder is at most
// 1 / REAL_REMAINDER_DIVISOR of the quadratic one: the Newton step from x, p(x) / p'(x), is that
// small against rho + |x|. Both powers of two, so exact in any type.
inline constexpr single PAIR_REMAINDER_DIVISOR = 128;
inline constexpr single REAL_REMAINDER_DIVISOR = 1048576;

// Whether the root in slot `degree` is divided out as a real root: its imaginary part is below
// the tolerance times the root scale R, or the quadratic of the pair is no factor of the working
// polynomial while the real part alone is a root of it. Where R is 1 the first test is the plain
// one, |y| below the squared tolerance.
bool is_taken_as_real(const SolverState& state);

}  // namespace newton
