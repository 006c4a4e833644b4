#pragma once

#include <vector>

#include "explain/start_point_map.h"
#include "tests/unit/solver_fixture.h"

// What the map searches for a polynomial, its coefficients highest power first: the typed one and
// the state the dialogue starts from, from 1 + 1i.
inline newton::explain::MapProblem map_problem_of(const std::vector<float>& coefficients) {
    newton::explain::MapProblem problem;
    problem.typed = typed_of(coefficients);
    problem.searched = newton::make_state(problem.typed);
    return problem;
}
