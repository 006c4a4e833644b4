#pragma once

#include "solver/extended_complex.h"
#include "solver/solver_state.h"

namespace newton {

// The typed polynomial's Taylor coefficients at a centre, b[j] = p^(j)(c) / j!, by repeated
// synthetic division, and their magnitudes.
struct Taylor {
    int degree = 0;
    Complex centre;
    extended centre_abs = 0;
    Complex coefficient[MAX_COEFFICIENTS];
    extended magnitude[MAX_COEFFICIENTS] = {};
};

// b[0..up_to] by as many synthetic divisions, each the complex product and sum written out on the
// parts held apart, so that a division's running value stays at hand.
void divide_out(const TypedPolynomial& polynomial, const Complex& centre, int up_to, Complex* b);

// The whole expansion at `centre`: every b[j] and its magnitude.
Taylor taylor_at(const TypedPolynomial& polynomial, const Complex& centre);

// The centre of a cluster of m roots near `start`: the root of p^(m-1) that Newton's method reaches
// from it. `at_start`, where given, holds b[0..m] at the start already.
Complex cluster_centre(const TypedPolynomial& polynomial, const Complex& start, int m, const Complex* at_start);

}  // namespace newton
