// A whole root extraction, as the dialogue runs it between reading and printing: the state
// filled, every root found and divided out, no input or output; the same with the verdict on its
// report; the verdict on a report with marked lines; and, where the build found GSL, its
// companion-matrix solve of the same polynomials in doubles, as a yardstick.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>

#ifdef NEWTON_ROOTS_BENCH_GSL
#include <gsl/gsl_poly.h>
#endif

#include "solver/newton.h"
#include "solver/root_extraction.h"
#include "solver/verdict.h"

namespace {

using Coefficients = std::array<float, newton::MAX_COEFFICIENTS>;

newton::TypedPolynomial typed_of(const Coefficients& coefficients, int degree = newton::MAX_DEGREE) {
    newton::TypedPolynomial typed;
    for (int i = 0; i <= degree; ++i) {
        typed.coef[i] = coefficients[static_cast<std::size_t>(i)];
    }
    typed.degree = degree;
    return typed;
}

// The run, with how each slot's search ended for the verdict.
struct Extracted {
    newton::SolverState state;
    newton::SearchEnd ends[newton::MAX_COEFFICIENTS] = {};
};

Extracted extracted(const newton::TypedPolynomial& typed) {
    Extracted run;
    run.state = newton::make_state(typed);
    newton::extract_roots(run.state, nullptr, run.ends);
    return run;
}

void extract(const Coefficients& coefficients) {
    Extracted run = extracted(typed_of(coefficients));
    benchmark::DoNotOptimize(run);
}

// The extraction and then the verdict on its report, as the program runs them: the verdict at
// once, and the whole one only where that does not confirm every line.
void extract_and_judge(const Coefficients& coefficients) {
    const newton::TypedPolynomial typed = typed_of(coefficients);
    const Extracted run = extracted(typed);
    bool confirmed = newton::report_confirmed_at_once(typed, run.state.root_re, run.state.root_im, run.ends);
    if (!confirmed) {
        confirmed = newton::judge_report(typed, run.state.root_re, run.state.root_im, run.ends).all_confirmed;
    }
    benchmark::DoNotOptimize(confirmed);
}

const Coefficients NINTH_ROOTS_OF_UNITY = {1, 0, 0, 0, 0, 0, 0, 0, 0, -1};
// A report of nine lines of which some carry the accuracy mark (the dialogue's case too).
const Coefficients MARKED_REPORT = {1, -4, -7, 5, -1, 0, -2, 4, 3, 8};

// Degree 9 with small integer coefficients, fixed by the seed; polynomials that run into the
// iteration cap are left out, so that the figure is the time of an ordinary extraction.
std::array<Coefficients, 64> ordinary_polynomials() {
    std::array<Coefficients, 64> set{};
    std::mt19937 generator(20261220);
    std::uniform_int_distribution<int> coefficient(-9, 9);
    for (std::size_t found = 0; found < set.size();) {
        Coefficients c{};
        c[0] = 1;
        for (std::size_t i = 1; i < c.size(); ++i) {
            c[i] = static_cast<float>(coefficient(generator));
        }
        if (extracted(typed_of(c)).state.iteration_total < newton::ITERATION_CAP) {
            set[found++] = c;
        }
    }
    return set;
}

template <void (*Work)(const Coefficients&)>
void ninth_roots_of_unity(benchmark::State& run) {
    for (auto _ : run) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the idiom
        Work(NINTH_ROOTS_OF_UNITY);
    }
}

template <void (*Work)(const Coefficients&)>
void ordinary_degree_nine(benchmark::State& run) {
    const auto set = ordinary_polynomials();
    std::size_t next = 0;
    for (auto _ : run) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the idiom
        Work(set[next]);
        next = (next + 1) % set.size();
    }
}

void NinthRootsOfUnity(benchmark::State& run) { ninth_roots_of_unity<extract>(run); }
BENCHMARK(NinthRootsOfUnity);

void OrdinaryDegreeNine(benchmark::State& run) { ordinary_degree_nine<extract>(run); }
BENCHMARK(OrdinaryDegreeNine);

void NinthRootsOfUnityWithVerdict(benchmark::State& run) { ninth_roots_of_unity<extract_and_judge>(run); }
BENCHMARK(NinthRootsOfUnityWithVerdict);

void OrdinaryDegreeNineWithVerdict(benchmark::State& run) { ordinary_degree_nine<extract_and_judge>(run); }
BENCHMARK(OrdinaryDegreeNineWithVerdict);

// The Newton step's correction alone, one after another as a search makes them: each at the
// last point less its correction, 16 steps from 1 + i on each polynomial of the ordinary set in
// turn, so that the time is that of a correction waiting on the one before.
void NewtonCorrectionDegreeNine(benchmark::State& run) {
    const auto set = ordinary_polynomials();
    newton::SolverState state = newton::make_state(typed_of(set[0]));
    std::size_t next = 0;
    int steps = 0;
    float x = 1;
    float y = 1;
    for (auto _ : run) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the idiom
        newton::newton_correction(state, x, y);
        x -= state.corr_re;
        y -= state.corr_im;
        if (++steps == 16 || !std::isfinite(x) || !std::isfinite(y)) {
            next = (next + 1) % set.size();
            state = newton::make_state(typed_of(set[next]));
            steps = 0;
            x = 1;
            y = 1;
        }
    }
}
BENCHMARK(NewtonCorrectionDegreeNine);

// The verdict alone, on the report the extraction gives; the report of X^9 - 1 is confirmed.
void judge_extracted(benchmark::State& run, const Coefficients& coefficients) {
    const newton::TypedPolynomial typed = typed_of(coefficients);
    const Extracted done = extracted(typed);
    for (auto _ : run) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the idiom
        newton::ReportJudgement judgement =
            newton::judge_report(typed, done.state.root_re, done.state.root_im, done.ends);
        benchmark::DoNotOptimize(judgement);
    }
}

void VerdictOfAConfirmedReport(benchmark::State& run) { judge_extracted(run, NINTH_ROOTS_OF_UNITY); }
BENCHMARK(VerdictOfAConfirmedReport);

void VerdictOfAMarkedReport(benchmark::State& run) { judge_extracted(run, MARKED_REPORT); }
BENCHMARK(VerdictOfAMarkedReport);

// The program's verdict at once on the same confirmed report.
void VerdictAtOnceOfAConfirmedReport(benchmark::State& run) {
    const newton::TypedPolynomial typed = typed_of(NINTH_ROOTS_OF_UNITY);
    const Extracted done = extracted(typed);
    for (auto _ : run) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the idiom
        bool confirmed = newton::report_confirmed_at_once(typed, done.state.root_re, done.state.root_im, done.ends);
        benchmark::DoNotOptimize(confirmed);
    }
}
BENCHMARK(VerdictAtOnceOfAConfirmedReport);

#ifdef NEWTON_ROOTS_BENCH_GSL
// GSL's solve of the same polynomials from the same singles, its coefficients lowest power first;
// the workspace is made once, as a program solving many would.
struct GslSolver {
    gsl_poly_complex_workspace* workspace = gsl_poly_complex_workspace_alloc(newton::MAX_COEFFICIENTS);
    std::array<double, std::size_t{2} * newton::MAX_DEGREE> roots{};

    GslSolver() = default;
    GslSolver(const GslSolver&) = delete;
    GslSolver& operator=(const GslSolver&) = delete;
    ~GslSolver() { gsl_poly_complex_workspace_free(workspace); }

    void solve(const Coefficients& coefficients) {
        std::array<double, newton::MAX_COEFFICIENTS> lowest_first{};
        for (std::size_t i = 0; i < lowest_first.size(); ++i) {
            lowest_first[i] = coefficients[lowest_first.size() - 1 - i];
        }
        gsl_poly_complex_solve(lowest_first.data(), lowest_first.size(), workspace, roots.data());
        benchmark::DoNotOptimize(roots);
    }
};

void GslNinthRootsOfUnity(benchmark::State& run) {
    GslSolver gsl;
    for (auto _ : run) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the idiom
        gsl.solve(NINTH_ROOTS_OF_UNITY);
    }
}
BENCHMARK(GslNinthRootsOfUnity);

void GslOrdinaryDegreeNine(benchmark::State& run) {
    GslSolver gsl;
    const auto set = ordinary_polynomials();
    std::size_t next = 0;
    for (auto _ : run) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the idiom
        gsl.solve(set[next]);
        next = (next + 1) % set.size();
    }
}
BENCHMARK(GslOrdinaryDegreeNine);
#endif

}  // namespace
