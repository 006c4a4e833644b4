#pragma once

// The software extended type's exact path for the solver's expressions of singles, such as
// `(x * a + b) - y * c`: up to three products of two singles (a lone single is itself times 1),
// added or subtracted left to right, held unevaluated until the value is rounded to a single or
// converted to the extended type.
//
// Why the result is the extended type's, bit for bit, where every sum is exact in a double:
// - A product of two singles has at most 48 significant bits and lies between 2^-298 and 2^256,
//   so it is exact in an IEEE double, neither overflowing nor reaching the subnormals.
// - For a double sum s = a + b rounded to nearest, the two-sum of Knuth computes the rounding
//   error exactly; where it is zero, s is the exact sum. Chained, the double holds the chain's
//   exact value at every step, and that value has at most 53 bits.
// - A value of 53 bits is exact in the extended type's 64 too, so each step of the extended type
//   on it would not round either: step by step it holds the same exact value, zeros' signs
//   included (both formats give +0 for x - x and -0 only for -0 + -0).
// - So the one rounding that happens is to a single at the end, the same from the double as from
//   the extended value, subnormal results included.
// The first step whose error is not zero ends the exact prefix, and the rest are taken step by
// step in the extended type from it. Infinities and NaNs give a NaN error and take that path too.
// Nothing needs more than 53 bits, nor any integer wider than 64.
//
// It holds only for doubles evaluated as doubles (not in x87 registers), rounding to nearest and
// without flush-to-zero (pinned before the dialogue solves, arithmetic/extended_precision.h), and
// without reassociation, which folds the error to zero (refused by the build, arithmetic/extended.h).
// Elsewhere every chain is taken step by step.

#include <cfloat>
#include <limits>

#include "arithmetic/soft_extended.h"

namespace newton {

inline constexpr bool EXACT_DOUBLE_SUMS =
    std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53 && FLT_EVAL_METHOD == 0;

// The rounding error of sum = a + b, exactly, rounding to nearest (the two-sum of Knuth).
inline double two_sum_error(double a, double b, double sum) {
    const double b_part = sum - a;
    return (a - (sum - b_part)) + (b - b_part);
}

template <int N>
struct SoftTerms {
    float left[N];
    float right[N];
    bool subtracted[N];

    // NOLINTNEXTLINE(google-explicit-constructor): as an extended value
    operator SoftExtended() const;
    [[nodiscard]] float to_float() const;
};

template <int N>
SoftTerms<N>::operator SoftExtended() const {
    int i = 1;
    SoftExtended value;
    if constexpr (EXACT_DOUBLE_SUMS) {
        double exact = static_cast<double>(left[0]) * static_cast<double>(right[0]);
        for (; i < N; ++i) {
            const double product = static_cast<double>(left[i]) * static_cast<double>(right[i]);
            const double term = subtracted[i] ? -product : product;
            const double sum = exact + term;
            if (two_sum_error(exact, term, sum) != 0) {
                break;
            }
            exact = sum;
        }
        value = SoftExtended::of_double(exact);
    } else {
        value = SoftExtended(left[0]) * right[0];
    }
    for (; i < N; ++i) {
        const SoftExtended term = SoftExtended(left[i]) * right[i];
        value = subtracted[i] ? value - term : value + term;
    }
    return value;
}

template <int N>
[[gnu::always_inline]] inline float SoftTerms<N>::to_float() const {
    if constexpr (EXACT_DOUBLE_SUMS) {
        double value = static_cast<double>(left[0]) * static_cast<double>(right[0]);
        bool exact = true;
        for (int i = 1; i < N; ++i) {
            const double product = static_cast<double>(left[i]) * static_cast<double>(right[i]);
            const double term = subtracted[i] ? -product : product;
            const double sum = value + term;
            exact = exact && two_sum_error(value, term, sum) == 0;
            value = sum;
        }
        if (exact) {
            return static_cast<float>(value);
        }
    }
    return static_cast<SoftExtended>(*this).to_float();
}

inline SoftTerms<1> operator*(SoftSingle a, float b) { return {{a.single()}, {b}, {false}}; }

template <int N>
SoftTerms<N + 1> chained(const SoftTerms<N>& chain, float left, float right, bool subtracted) {
    SoftTerms<N + 1> longer{};
    for (int i = 0; i < N; ++i) {
        longer.left[i] = chain.left[i];
        longer.right[i] = chain.right[i];
        longer.subtracted[i] = chain.subtracted[i];
    }
    longer.left[N] = left;
    longer.right[N] = right;
    longer.subtracted[N] = subtracted;
    return longer;
}

template <int N>
requires(N < 3) SoftTerms<N + 1>
operator+(const SoftTerms<N>& a, float b) { return chained(a, b, 1.0F, false); }
template <int N>
requires(N < 3) SoftTerms<N + 1>
operator-(const SoftTerms<N>& a, float b) { return chained(a, b, 1.0F, true); }
template <int N>
requires(N < 3) SoftTerms<N + 1>
operator+(const SoftTerms<N>& a, const SoftTerms<1>& b) { return chained(a, b.left[0], b.right[0], false); }
template <int N>
requires(N < 3) SoftTerms<N + 1>
operator-(const SoftTerms<N>& a, const SoftTerms<1>& b) { return chained(a, b.left[0], b.right[0], true); }
inline SoftTerms<2> operator+(SoftSingle a, float b) { return {{a.single(), b}, {1.0F, 1.0F}, {false, false}}; }
inline SoftTerms<2> operator-(SoftSingle a, float b) { return {{a.single(), b}, {1.0F, 1.0F}, {false, true}}; }
template <int N>
SoftExtended operator/(const SoftTerms<N>& a, float b) {
    return static_cast<SoftExtended>(a) / SoftExtended(b);
}
template <int N>
SoftExtended sqrt(const SoftTerms<N>& a) {
    return sqrt(static_cast<SoftExtended>(a));
}

}  // namespace newton
