#pragma once

#include "solver/solver_state.h"

namespace newton {

// A polynomial as it was typed (coefficients as rounded to singles), kept for the verdict after
// the deflations have rewritten the working copy.
struct TypedPolynomial {
    int degree = 0;
    single coef[MAX_COEFFICIENTS] = {};
};

// Largest accepted relative backward error, and largest accepted Newton inclusion radius relative
// to max(1, |z|), is 1 / ROOT_ACCURACY_DIVISOR (1e-4, rounded in the extended type): single
// precision cannot promise more near a multiple root.
inline constexpr single ROOT_ACCURACY_DIVISOR = 10000;

// Whether z = re + i*im is a root of the typed polynomial as far as single precision can tell:
// p(z) = 0, or its relative backward error |p(z)| / sum |a_k| |z|^(n-k) is at most 1e-4,
// or the disk of radius n |p(z)/p'(z)| that surely holds a root is that small relative to
// max(1, |z|). Evaluated in the extended type.
bool is_confirmed_root(const TypedPolynomial& polynomial, single re, single im);

// Largest accepted deviation of the product of the roots from the typed coefficients, relative to
// each coefficient's scale, is 1 / REPORT_ACCURACY_DIVISOR.
inline constexpr single REPORT_ACCURACY_DIVISOR = 1000;

// Whether the roots in slots 1 to the typed degree, together, make the typed polynomial: every
// coefficient of a0 * prod (X - z_k) lies within 1e-3 (rounded in the extended type) of the typed
// one, relative to that coefficient of |a0| * prod (X + max(1, |z_k|)) plus its typed magnitude,
// the sizes its terms are made of. Evaluated in the extended type. A root lost with a stand-in
// printed twice fails it even where every line alone is a root.
bool is_confirmed_report(const TypedPolynomial& polynomial, const SolverState& state);

// The two measures above as numbers, for a reader: the relative backward error and the inclusion
// radius relative to max(1, |z|). The radius is infinite where p'(z) = 0 and p(z) is not, or
// where it is beyond the single range.
struct RootMeasures {
    single backward_error = 0;
    single inclusion_radius = 0;
    bool zero_derivative = false;
};
RootMeasures root_measures(const TypedPolynomial& polynomial, single re, single im);

}  // namespace newton
