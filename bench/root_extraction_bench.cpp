// A whole root extraction, as the dialogue runs it between reading and printing: the state
// filled, every root found and divided out, no input or output.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

#include "solver/newton.h"
#include "solver/root_extraction.h"

namespace {

using Coefficients = std::array<float, newton::MAX_COEFFICIENTS>;

newton::SolverState extracted(const Coefficients& coefficients) {
    newton::TypedPolynomial typed;
    for (int i = 0; i < newton::MAX_COEFFICIENTS; ++i) {
        typed.coef[i] = coefficients[static_cast<std::size_t>(i)];
    }
    typed.degree = newton::MAX_DEGREE;
    newton::SolverState state = newton::make_state(typed);
    newton::extract_roots(state);
    return state;
}

void extract(const Coefficients& coefficients) {
    newton::SolverState state = extracted(coefficients);
    benchmark::DoNotOptimize(state);
}

void NinthRootsOfUnity(benchmark::State& run) {
    const Coefficients coefficients = {1, 0, 0, 0, 0, 0, 0, 0, 0, -1};
    for (auto _ : run) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the idiom
        extract(coefficients);
    }
}
BENCHMARK(NinthRootsOfUnity);

// Degree 9 with small integer coefficients, fixed by the seed; polynomials that run into the
// iteration cap are left out, so that the figure is the time of an ordinary extraction.
std::array<Coefficients, 32> ordinary_polynomials() {
    std::array<Coefficients, 32> set{};
    std::mt19937 generator(20261220);
    std::uniform_int_distribution<int> coefficient(-9, 9);
    for (std::size_t found = 0; found < set.size();) {
        Coefficients c{};
        c[0] = 1;
        for (std::size_t i = 1; i < c.size(); ++i) {
            c[i] = static_cast<float>(coefficient(generator));
        }
        if (extracted(c).iteration_total < newton::ITERATION_CAP) {
            set[found++] = c;
        }
    }
    return set;
}

void OrdinaryDegreeNine(benchmark::State& run) {
    const auto set = ordinary_polynomials();
    std::size_t next = 0;
    for (auto _ : run) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable is the idiom
        extract(set[next]);
        next = (next + 1) % set.size();
    }
}
BENCHMARK(OrdinaryDegreeNine);

}  // namespace
