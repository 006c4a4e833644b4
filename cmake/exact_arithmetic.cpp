// Configure's probe of the arithmetic (cmake/exact_arithmetic.cmake). Built with the project's
// flags and the extended type it chose, so that a type the compiler cannot build, or a flag that
// arithmetic/extended.h refuses, stops configure; run where configure can run it, it checks what no
// macro tells: that a two-sum's rounding error survives the flags, and that the extended type
// keeps its 64 bits.

#include <cstdio>

#include "arithmetic/extended.h"

namespace {

// Volatile, so that the compiler cannot fold the sums from constants.
volatile double one = 1.0;
volatile double tiny = 0x1p-60;
volatile float one_single = 1.0F;
volatile float tiny_single = 0x1p-60F;

}  // namespace

int main() {
    const double a = one;
    const double b = tiny;
    const double sum = a + b;
    if (newton::two_sum_error(a, b, sum) != b) {
        std::fputs("a two-sum's rounding error is folded away: the flags reassociate sums\n", stderr);
        return 1;
    }
    const float x = one_single;
    const float t = tiny_single;
    if (newton::to_single((newton::widen(x) + t) - x) != t) {
        std::fputs("the extended type does not keep 64 bits\n", stderr);
        return 2;
    }
    return 0;
}
