/*
 * Measures a polynomial in two stages: gamma and the root scale are worked out once, then combined
 * with each line's |z| to give that line's error ceiling.
 */
#include "solver/verdict_measures.h"

#include "arithmetic/extended_math.h"
#include "solver/polynomial_size.h"
#include "solver/root_scale.h"
#include "solver/verdict.h"

namespace newton {
namespace {

// coef[0], the leading coefficient, is not looked at; a lower coefficient of -0 counts as zero.
bool is_monomial(const TypedPolynomial& polynomial) {
    for (int k = 1; k <= polynomial.degree; ++k) {
        if (polynomial.coef[k] != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

PolynomialMeasures polynomial_measures(const TypedPolynomial& polynomial) {
    if (polynomial.degree <= 0) {
        return {};  // a degree of 0 or below has no lines to judge
    }
    const bool monomial = is_monomial(polynomial);
    return {.gamma = widen(static_cast<single>(ROUNDINGS_PER_DEGREE * polynomial.degree)) * UNIT_ROUNDOFF,
            .scale = monomial ? extended(0) : root_scale(polynomial.degree, polynomial.coef),
            .monomial = monomial};
}

Measures measures_at(const PolynomialMeasures& of, const Complex& z) {
    Measures measures;
    measures.gamma = of.gamma;
    measures.scale = of.scale;
    // The scale keeps the ceiling from vanishing near 0: with |z| = 0.01 and scale 5, rho is 5 and
    // the ceiling about 0.005.
    measures.rho = larger(abs(z), measures.scale);
    measures.ceiling = widen(ERROR_CEILING) * measures.rho;
    return measures;
}

}  // namespace newton
