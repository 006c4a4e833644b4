#include "solver/root_extraction.h"

#include "solver/deflation.h"
#include "solver/newton.h"
#include "solver/root_decision.h"
#include "solver/scaling.h"

namespace newton {

void extract_roots(SolverState& state) {
    scale_working_polynomial(state);
    while (state.degree > 0) {
        find_root(state);
        const int k = state.degree;
        if (is_taken_as_real(state)) {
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
