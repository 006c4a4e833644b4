#pragma once

// What the judgements of a polynomial's lines are measured against.

#include "solver/extended_complex.h"
#include "solver/solver_state.h"

namespace newton {

// The part of the measures that is the polynomial's alone, taken once for all its lines. A X^n has
// no root scale: as the lower coefficients of a X^n + e go to 0 so does its root scale, so R is 0
// here and a line is weighed against its own |z|, which no nonzero line is within a thousandth of
// from the root 0. (The real-or-pair decision and the map keep the scale 1 they take for it.)
struct PolynomialMeasures {
    extended gamma = 0;
    extended scale = 0;
    bool monomial = false;
};

PolynomialMeasures polynomial_measures(const TypedPolynomial& polynomial);

// What every judgement of one line measures against: gamma = 2 n u, the root scale R, and the
// ceiling ERROR_CEILING max(|z|, R) on any error bound that passes.
struct Measures {
    extended gamma = 0;
    extended scale = 0;
    extended rho = 0;
    extended ceiling = 0;
};

Measures measures_at(const PolynomialMeasures& of, const Complex& z);

}  // namespace newton
