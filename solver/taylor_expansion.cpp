#include "solver/taylor_expansion.h"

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

}  // namespace newton
