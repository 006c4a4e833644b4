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

}  // namespace newton
