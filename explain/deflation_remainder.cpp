/*
 * Runs the deflation's division scheme again on the polynomial it divided and returns the scheme's
 * last values, which the quotient leaves out. A real root takes one recurrence, a complex one that
 * of its quadratic factor.
 */
#include "explain/deflation_remainder.h"

namespace newton::explain {

DeflationRemainder deflation_remainder(const SearchStartEvent& before, const DeflationEvent& deflation) {
    DeflationRemainder remainder{.real = deflation.real};
    const int n = before.degree;
    const single* a = before.coef;
    // Past this check a[1] and c[n - 1] exist.
    if (n < 1) {
        return remainder;
    }
    if (deflation.real) {
        const extended er = widen(deflation.root_re);
        single b = a[0];
        for (int k = 1; k <= n; ++k) {
            b = to_single(er * b + a[k]);
        }
        // For X^2 - 2 and r = 1.5, b runs 1, 1.5, 0.25 = p(1.5).
        remainder.value = b;
        return remainder;
    }
    single c[MAX_COEFFICIENTS] = {};
    c[0] = a[0];
    const single s = to_single(widen(-2.0F) * deflation.root_re);
    const single t =
        to_single(widen(deflation.root_re) * deflation.root_re + widen(deflation.root_im) * deflation.root_im);
    const extended es = widen(s);
    const extended et = widen(t);
    c[1] = to_single(widen(a[1]) - es * c[0]);
    for (int k = 2; k <= n; ++k) {
        c[k] = to_single((widen(a[k]) - es * c[k - 1]) - et * c[k - 2]);
    }
    remainder.last_but_one = c[n - 1];
    remainder.last = c[n];
    return remainder;
}

}  // namespace newton::explain
