#pragma once

#include <vector>

#include "solver/newton.h"
#include "solver/solver_state.h"

// A state as the dialogue leaves it before the first search: tolerance squared, total zero, the
// polynomial's coefficients highest power first.
inline newton::SolverState state_of(const std::vector<float>& coefficients) {
    newton::TypedPolynomial typed;
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        typed.coef[i] = coefficients[i];
    }
    typed.degree = static_cast<int>(coefficients.size()) - 1;
    return newton::make_state(typed);
}
