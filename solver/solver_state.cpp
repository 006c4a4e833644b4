/*
 * Builds the state a run starts from, out of a typed polynomial and a start point.
 */
#include "solver/solver_state.h"

#include "solver/newton.h"

namespace newton {

SolverState make_state(const TypedPolynomial& polynomial, StartPoint start) {
    SolverState state;
    state.start_re = start.re;
    state.start_im = start.im;
    square_tolerance(state);
    state.iteration_total = 0;
    state.degree = polynomial.degree;
    // Slots above the typed degree are not copied.
    for (int k = 0; k <= polynomial.degree && k < MAX_COEFFICIENTS; ++k) {
        state.coef[k] = polynomial.coef[k];
    }
    return state;
}

}  // namespace newton
