#pragma once

// The sizes the solver's judgements compare: a polynomial's size at a radius, and the rounding
// that Horner's scheme in singles may leave in p(z). Evaluated in the extended type.

#include "arithmetic/extended.h"

namespace newton {

// The unit roundoff of a single, 2^-24.
inline constexpr single UNIT_ROUNDOFF = 0x1p-24F;

// sum |a_k| radius^(n-k), coefficients highest power first.
extended magnitude_sum(int degree, const single* coef, const extended& radius);

// n u sum |a_k| |z|^(n-k): how far from zero Horner's scheme in singles may leave p(z) where z is a
// root, so that singles cannot tell z from a root where |p(z)| is within it.
extended horner_rounding_bound(int degree, const single* coef, single x, single y);

// Whether |p(z)|, given squared in `value_squared`, is within `factor` times that bound: at the
// rounding floor, where singles cannot tell z from a root and a correction is rounding noise.
bool within_horner_noise(int degree, const single* coef, single x, single y, const extended& value_squared,
                         single factor);

// |p(z)|^2 by Horner's scheme in the extended type, for a point judged apart from a search.
extended extended_value_squared(int degree, const single* coef, single x, single y);

}  // namespace newton
