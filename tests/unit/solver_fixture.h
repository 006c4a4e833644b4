#pragma once

#include <vector>

#include "solver/newton.h"
#include "solver/solver_state.h"

// A polynomial as typed, its coefficients highest power first.
inline newton::TypedPolynomial typed_of(const std::vector<float>& coefficients) {
    newton::TypedPolynomial typed;
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        typed.coef[i] = coefficients[i];
    }
    typed.degree = static_cast<int>(coefficients.size()) - 1;
    return typed;
}

// A state as the dialogue leaves it before the first search: tolerance squared, total zero.
inline newton::SolverState state_of(const std::vector<float>& coefficients) {
    return newton::make_state(typed_of(coefficients));
}
