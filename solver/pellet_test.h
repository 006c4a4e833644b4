#pragma once

// Pellet's test: where |b_m| rho^m exceeds the sum of the other |b_j| rho^j (with the allowance for
// the roundings of the b_j), the open disc of radius rho around the centre holds exactly m roots.
// The margin is the excess, divided by rho^m: a constant less sums of exponentials of log rho, so
// concave in log rho, and the radii where the test holds are one interval.

#include "solver/solver_state.h"
#include "solver/taylor_expansion.h"

namespace newton {

// The allowance for the extended type's own roundings in the Taylor coefficients, 2^this of the
// polynomial's size: far above them, far below any accuracy a single can attain.
inline constexpr int PELLET_SLACK_EXPONENT = -52;

// Whether the test holds for m roots in the open disc of this radius around the expansion's centre.
bool pellet_holds(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& radius);

// The lowest radius the search for m roots looks at, up to `reach`: where |b_m| rho^m passes |b_0|,
// and no lower than 2^-RADIUS_RANGE_EXPONENT of the reach; negative where the test can hold nowhere
// up to the reach (|b_m| is 0, or passes |b_0| only beyond it).
extended lowest_radius(const extended& reach, const extended& constant, const extended& own, int m);

// The smallest radius, up to `reach` and to the bisection's precision, at which Pellet's test holds
// for m roots; negative where it holds nowhere. It can hold only above (|b_0| / |b_m|)^(1/m), where
// |b_m| rho^m passes |b_0|, and below (|b_m| / |b_n|)^(1/(n-m)), where it passes |b_n| rho^n; between
// them the margin's largest value is looked for by halving the interval in log rho, from its
// geometric mean and quarters, until the test holds somewhere.
extended pellet_radius(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& reach);

// How many roots the disc holds by Pellet's test at this radius; -1 where the test tells nothing.
int roots_within(const TypedPolynomial& polynomial, const Taylor& taylor, const extended& radius);

}  // namespace newton
