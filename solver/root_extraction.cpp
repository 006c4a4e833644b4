#include "solver/root_extraction.h"

#include <cmath>

#include "solver/deflation.h"
#include "solver/newton.h"

namespace newton {

void extract_roots(SolverState& state) {
    while (state.degree > 0) {
        find_root(state);
        const int k = state.degree;
        if (std::fabs(state.root_im[k]) < state.tolerance) {
            state.root_im[k] = 0;
            deflate_linear(state, state.root_re[k]);
        } else {
            state.root_re[k - 1] = state.root_re[k];
            state.root_im[k - 1] = -state.root_im[k];
            deflate_quadratic(state, state.root_re[k], state.root_im[k]);
        }
    }
}

}  // namespace newton
