#include "solver/root_extraction.h"

#include "solver/deflation.h"
#include "solver/newton.h"
#include "solver/root_decision.h"
#include "solver/scaling.h"

namespace newton {
namespace {

// Tells the observer which factor was divided out and what quotient is left.
void notify_deflation(const SolverObserver* observer, const SolverState& state, bool real, single re, single im) {
    if (observer == nullptr || observer->deflated == nullptr) {
        return;
    }
    DeflationEvent event{.real = real, .root_re = re, .root_im = im, .degree = state.degree};
    for (int k = 0; k <= state.degree; ++k) {
        event.coef[k] = state.coef[k];
    }
    observer->deflated(observer->context, event);
}

}  // namespace

void extract_roots(SolverState& state, const SolverObserver* observer) {
    scale_working_polynomial(state);
    while (state.degree > 0) {
        find_root(state, observer);
        const int k = state.degree;
        if (is_taken_as_real(state)) {
            state.root_im[k] = 0;
            deflate_linear(state, state.root_re[k]);
            notify_deflation(observer, state, true, state.root_re[k], 0);
        } else {
            state.root_re[k - 1] = state.root_re[k];
            state.root_im[k - 1] = -state.root_im[k];
            deflate_quadratic(state, state.root_re[k], state.root_im[k]);
            notify_deflation(observer, state, false, state.root_re[k], state.root_im[k]);
        }
    }
}

}  // namespace newton
