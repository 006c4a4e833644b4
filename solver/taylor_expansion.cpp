#include "solver/taylor_expansion.h"

#include "arithmetic/extended_math.h"

namespace newton {

void divide_out(const TypedPolynomial& polynomial, const Complex& centre, int up_to, Complex* b) {
    const int n = polynomial.degree < MAX_COEFFICIENTS ? polynomial.degree : MAX_DEGREE;
    extended re[MAX_COEFFICIENTS];
    extended im[MAX_COEFFICIENTS];
    for (int k = 0; k <= n; ++k) {
        re[k] = widen(polynomial.coef[k]);
        im[k] = 0;
    }
    const extended cr = centre.re;
    const extended ci = centre.im;
    if (ci == 0) {
        // A real centre: every imaginary part stays zero, and the products with them add only zeros.
        for (int j = 0; j <= n && j <= up_to; ++j) {
            extended pr = re[0];
            for (int k = 1; k <= n - j; ++k) {
                pr = re[k] + cr * pr;
                re[k] = pr;
            }
            b[j] = {re[n - j], im[n - j]};
        }
        return;
    }
    for (int j = 0; j <= n && j <= up_to; ++j) {
        extended pr = re[0];
        extended pi = im[0];
        for (int k = 1; k <= n - j; ++k) {
            const extended next_re = re[k] + (cr * pr - ci * pi);
            const extended next_im = im[k] + (cr * pi + ci * pr);
            re[k] = next_re;
            im[k] = next_im;
            pr = next_re;
            pi = next_im;
        }
        b[j] = {re[n - j], im[n - j]};
    }
}

Taylor taylor_at(const TypedPolynomial& polynomial, const Complex& centre) {
    const int n = polynomial.degree;
    Taylor taylor;
    taylor.degree = n;
    taylor.centre = centre;
    taylor.centre_abs = abs(centre);
    divide_out(polynomial, centre, n, taylor.coefficient);
    for (int j = 0; j <= n; ++j) {
        taylor.magnitude[j] = abs(taylor.coefficient[j]);
    }
    return taylor;
}

// A cluster's centre is refined by Newton's method on p^(m-1), whose root it is.
constexpr int CENTRE_STEPS = 64;
constexpr int CENTRE_PRECISION_EXPONENT = -80;  // a step this small, squared and relative, ends it

// The centre of a cluster of m roots near z: the root of p^(m-1) that Newton's method reaches from
// z, each step b[m-1] / (m b[m]).
// `at_start`, where given, holds b[0..m] at the start already.
Complex cluster_centre(const TypedPolynomial& polynomial, const Complex& start, int m, const Complex* at_start) {
    Complex centre = start;
    const extended precision = power_of_two(CENTRE_PRECISION_EXPONENT);
    const extended multiplicity = widen(static_cast<single>(m));
    Complex b[MAX_COEFFICIENTS];
    for (int i = 0; i < CENTRE_STEPS; ++i) {
        if (i == 0 && at_start != nullptr) {
            for (int j = 0; j <= m; ++j) {
                b[j] = at_start[j];
            }
        } else {
            divide_out(polynomial, centre, m, b);
        }
        const Complex denominator{multiplicity * b[m].re, multiplicity * b[m].im};
        const extended denominator_norm = norm(denominator);
        if (denominator_norm == 0) {
            break;
        }
        const Complex& numerator = b[m - 1];
        const Complex step{(numerator.re * denominator.re + numerator.im * denominator.im) / denominator_norm,
                           (numerator.im * denominator.re - numerator.re * denominator.im) / denominator_norm};
        centre = centre - step;
        if (norm(step) <= precision * norm(centre)) {
            break;
        }
    }
    return centre;
}

}  // namespace newton
