// Solves many polynomials in process, for the accuracy measurement of tests/accuracy/measure.py:
// each input line is a degree and its coefficients, highest power first; each output line is the
// exit status the dialogue would give, the iteration total, 1 where the lines account for every
// root (or one fails alone), the power of two the run's coefficients were scaled by, and every root line's parts to
// nine digits (exact for a single) with 1 where it carries the mark.

#include <cstdio>
#include <sstream>
#include <string>

#include "arithmetic/extended_precision.h"
#include "solver/newton.h"
#include "solver/root_extraction.h"
#include "solver/solver_observer.h"
#include "solver/verdict.h"

int main() {
    newton::pin_extended_precision();
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
        std::istringstream in{std::string(buffer)};
        newton::TypedPolynomial typed;
        in >> typed.degree;
        for (int k = 0; k <= typed.degree; ++k) {
            double value = 0;
            in >> value;
            typed.coef[k] = static_cast<float>(value);
        }
        newton::SolverState state = newton::make_state(typed);
        newton::SearchEnd ends[newton::MAX_COEFFICIENTS] = {};
        const int scale_exponent = newton::extract_roots(state, nullptr, ends);
        const newton::ReportJudgement judgement = newton::judge_report(typed, state.root_re, state.root_im, ends);
        std::printf("%d %d %d %d", judgement.all_confirmed ? 0 : 2, static_cast<int>(state.iteration_total),
                    judgement.report_confirmed ? 1 : 0, scale_exponent);
        for (int i = 1; i <= typed.degree; ++i) {
            std::printf(" %.9g %.9g %d", static_cast<double>(state.root_re[i]), static_cast<double>(state.root_im[i]),
                        judgement.marked[i] ? 1 : 0);
        }
        std::printf("\n");
    }
    return 0;
}
