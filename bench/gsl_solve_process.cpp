// The yardstick for a whole run of newton-roots as a process: a program that reads the same
// numbers (the degree, then the coefficients highest power first), solves with GSL's
// companion-matrix method in doubles and prints the roots. Timed against newton-roots as
// docs/benchmark.md says; no part of the program.

#include <gsl/gsl_poly.h>

#include <array>
#include <cstdio>

int main() {
    constexpr int MOST_COEFFICIENTS = 10;
    int degree = 0;
    if (std::scanf("%d", &degree) != 1 || degree < 1 || degree >= MOST_COEFFICIENTS) {
        return 1;
    }
    std::array<double, MOST_COEFFICIENTS> lowest_first{};
    const auto size = static_cast<std::size_t>(degree) + 1;
    for (std::size_t i = size; i-- > 0;) {
        if (std::scanf("%lf", &lowest_first[i]) != 1) {
            return 1;
        }
    }
    std::array<double, std::size_t{2} * MOST_COEFFICIENTS> roots{};
    gsl_poly_complex_workspace* workspace = gsl_poly_complex_workspace_alloc(size);
    const int status = gsl_poly_complex_solve(lowest_first.data(), size, workspace, roots.data());
    gsl_poly_complex_workspace_free(workspace);
    for (std::size_t i = 0; status == 0 && i + 1 < size; ++i) {
        std::printf("x%zu=%g %gi\n", i + 1, roots[2 * i], roots[2 * i + 1]);
    }
    return status == 0 ? 0 : 1;
}
