#include "solver/verdict.h"

#include <cmath>
#include <limits>

namespace newton {
namespace {

// p(z), p'(z) and the sum of |a_k| |z|^(n-k), by Horner's scheme in the extended type.
struct Evaluation {
    extended value_squared = 0;
    extended derivative_squared = 0;
    extended magnitude_sum = 0;
    extended radius_squared = 0;
};

Evaluation evaluate(const TypedPolynomial& polynomial, single re, single im) {
    const extended x = widen(re);
    const extended y = widen(im);
    const extended radius_squared = x * x + y * y;
    const extended radius = sqrt(radius_squared);

    extended pr = widen(polynomial.coef[0]);
    extended pi = 0;
    extended dr = 0;
    extended di = 0;
    extended magnitude_sum = widen(std::fabs(polynomial.coef[0]));
    for (int k = 1; k <= polynomial.degree; ++k) {
        const extended next_dr = x * dr - y * di + pr;
        di = x * di + y * dr + pi;
        dr = next_dr;
        const extended next_pr = x * pr - y * pi + polynomial.coef[k];
        pi = x * pi + y * pr;
        pr = next_pr;
        magnitude_sum = magnitude_sum * radius + std::fabs(polynomial.coef[k]);
    }
    return {pr * pr + pi * pi, dr * dr + di * di, magnitude_sum, radius_squared};
}

extended scale_squared(const Evaluation& evaluation) {
    return evaluation.radius_squared > 1 ? evaluation.radius_squared : extended(1);
}

}  // namespace

bool is_confirmed_root(const TypedPolynomial& polynomial, single re, single im) {
    const Evaluation e = evaluate(polynomial, re, im);
    if (e.value_squared == 0) {
        return true;
    }
    // Both measures compared squared, so no square root of p.
    const extended accuracy = widen(1.0F) / ROOT_ACCURACY_DIVISOR;
    const extended accuracy_squared = accuracy * accuracy;
    if (e.value_squared <= accuracy_squared * e.magnitude_sum * e.magnitude_sum) {
        return true;
    }
    const extended n = widen(static_cast<single>(polynomial.degree));
    return n * n * e.value_squared <= accuracy_squared * e.derivative_squared * scale_squared(e);
}

RootMeasures root_measures(const TypedPolynomial& polynomial, single re, single im) {
    const Evaluation e = evaluate(polynomial, re, im);
    if (e.value_squared == 0) {
        return {};
    }
    const extended value = sqrt(e.value_squared);
    const extended n = widen(static_cast<single>(polynomial.degree));
    RootMeasures measures;
    measures.backward_error = to_single(value / e.magnitude_sum);
    measures.zero_derivative = e.derivative_squared == 0;
    measures.inclusion_radius = measures.zero_derivative
                                    ? std::numeric_limits<single>::infinity()
                                    : to_single(n * value / sqrt(e.derivative_squared * scale_squared(e)));
    return measures;
}

bool is_confirmed_report(const TypedPolynomial& polynomial, const SolverState& state) {
    const int n = polynomial.degree;
    // The product so far, complex, and its scale, highest power first.
    extended re[MAX_COEFFICIENTS] = {widen(polynomial.coef[0])};
    extended im[MAX_COEFFICIENTS] = {};
    extended scale[MAX_COEFFICIENTS] = {widen(std::fabs(polynomial.coef[0]))};
    for (int m = 1; m <= n; ++m) {
        // Times X - z, for z in slot m: the product now has degree m.
        const extended x = widen(state.root_re[m]);
        const extended y = widen(state.root_im[m]);
        // An error of a root near 0 counts against 1, as in the verdict on one root.
        const extended radius_squared = x * x + y * y;
        const extended radius = radius_squared > 1 ? sqrt(radius_squared) : extended(1);
        re[m] = 0;
        im[m] = 0;
        scale[m] = 0;
        for (int k = m; k >= 1; --k) {
            const extended next_re = re[k] - (x * re[k - 1] - y * im[k - 1]);
            im[k] = im[k] - (x * im[k - 1] + y * re[k - 1]);
            re[k] = next_re;
            scale[k] = scale[k] + radius * scale[k - 1];
        }
    }
    const extended accuracy = widen(1.0F) / REPORT_ACCURACY_DIVISOR;
    for (int k = 0; k <= n; ++k) {
        const extended deviation_re = re[k] - polynomial.coef[k];
        const extended bound = accuracy * (scale[k] + std::fabs(polynomial.coef[k]));
        if (deviation_re * deviation_re + im[k] * im[k] > bound * bound) {
            return false;
        }
    }
    return true;
}

}  // namespace newton
