#include "solver/newton_kernel.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace newton {

Correction correction_from(single pr, single pi, single dr, single di) {
    Correction result{.value_re = pr, .value_im = pi};
    const single den = to_single(widen(dr) * dr + widen(di) * di);
    if (den == 0) {
        if (dr != 0 || di != 0) {
            result.derivative = DerivativeKind::square_underflow;
            return result;
        }
        const bool at_root = pr == 0 && pi == 0;
        result.corr_re = at_root ? 0 : STEP_OFF;
        result.corr_im = at_root ? 0 : STEP_OFF;
        result.derivative = DerivativeKind::zero;
        return result;
    }
    if (std::isinf(den)) {
        result.derivative = DerivativeKind::square_overflow;
        return result;
    }
    result.corr_re = to_single((widen(pr) * dr + widen(pi) * di) / den);
    result.corr_im = to_single((widen(pi) * dr - widen(pr) * di) / den);
    return result;
}

Correction correction_in_extended(const single* coef, int degree, single x, single y) {
    single pr = coef[0];
    single pi = 0;
    single dr = 0;
    single di = 0;
    // The derivative is advanced from the previous pass's value before the value itself.
    for (int k = 1; k <= degree; ++k) {
        const auto ex = widen(x);
        const auto ey = widen(y);
        const single t1 = to_single((ex * dr + pr) - ey * di);
        di = to_single((ex * di + pi) + ey * dr);
        dr = t1;
        const single t2 = to_single((ex * pr + coef[k]) - ey * pi);
        pi = to_single(ex * pi + ey * pr);
        pr = t2;
    }
    return correction_from(pr, pi, dr, di);
}

#if FLT_EVAL_METHOD == 0 && DBL_MANT_DIG == 53
namespace {

static_assert(CORRECTION_IN_DOUBLES, "the doubles must be IEEE doubles");

// Why a single rounded from the doubles is the extended type's, where the margin allows it.
//
// The operands. A single is a multiple of 2^-149 below 2^128, so a product of two has at most 48
// significant bits and is exact both in a double and in the extended type; every sum of such
// products and singles is a multiple of 2^-298, so a nonzero one is at least that, and no value
// here reaches 2^400 (the quotients' divisor is a normal single): no double below overflows or is
// subnormal, and each rounding to nearest (the environment is pinned to it,
// arithmetic/extended_precision.h) is off by at most u = 2^-53 of its own result (the extended
// type's by v = 2^-64 of its own).
//
// A sum, (a + b) -+ c from exact terms, the doubles' s = a + b and r = s -+ c rounded: the exact R
// is within u (|s| + |r|) of r, and the extended type's r' within v (1 + 2^-51) (|s| + |r|) of R,
// its own s' and r' being within a few u of s and r. So |r' - r| < 2^-52.9 (|s| + |r|), and the
// margin m = 2^-51 (|s| + |r|) covers it with room for the roundings of m itself and of r - m and
// r + m (each at most u (|r| + m)): r - m <= r' <= r + m as computed. A lone sum a + b (s is then
// r) and |p'(z)|^2 are the same with fewer roundings.
//
// A quotient, q = n / d with n = a -+ b rounded and d a single: n is within u |n| of the exact
// numerator and q within u |q| of n / d, so q is within 2^-52 (1 + u) |q| of the exact quotient,
// and the extended type's within 2^-63 (1 + 2^-51) |q|; the margin is 2^-50 |q|, by the same room.
//
// The test. Rounding to the nearest single (ties to even, the subnormals and the overflow to
// infinity included) never decreases, so where r - m and r + m round to the same single, r' does
// too: the one the doubles give. That is the test, with a normal single as that result besides
// (subnormals, zeros and the ends of the range take the extended type, however sure the test).
// Where the margin is zero every rounded result, and so every term, is zero: both types compute
// the same zero exactly, its sign by the same rules, and no test is needed. An infinite or NaN
// operand fails the test. Where it fails, that one assignment is taken in the extended type.
constexpr double SUM_MARGIN = 0x1p-51;
constexpr double QUOTIENT_MARGIN = 0x1p-50;

// 1 where every value within `margin` of `value` rounds to `rounded`, the single of `value`, and
// that is a normal single, or where the margin is zero; else 0. Without a branch, for the passes'
// sake.
[[gnu::always_inline]] inline unsigned rounds_alike(double value, double margin, single rounded) {
    const auto low = std::bit_cast<std::uint32_t>(static_cast<single>(value - margin));
    const auto high = std::bit_cast<std::uint32_t>(static_cast<single>(value + margin));
    constexpr std::uint32_t SMALLEST_NORMAL = 0x00800000U;
    constexpr std::uint32_t NORMALS = 0x7F800000U - SMALLEST_NORMAL;
    const std::uint32_t magnitude = std::bit_cast<std::uint32_t>(rounded) & 0x7FFFFFFFU;
    const bool normal = magnitude - SMALLEST_NORMAL < NORMALS;
    return static_cast<unsigned>(margin == 0) | (static_cast<unsigned>(low == high) & static_cast<unsigned>(normal));
}

// 1 where the single of (a + b) -+ c, computed in doubles as s = a + b and then r, is surely the
// extended type's; else 0.
[[gnu::always_inline]] inline unsigned sum_told(double s, double r, single rounded) {
    return rounds_alike(r, SUM_MARGIN * (std::fabs(s) + std::fabs(r)), rounded);
}

// One pass of the scheme in doubles: p(z) and p'(z) so far, each a single's value.
struct Pass {
    single pr;
    single pi;
    single dr;
    single di;
    double s1;  // the inner sums, for the margins
    double s2;
    double s3;
    double r1;  // the new dr, di, pr and pi before their rounding to singles
    double r2;
    double r3;
    double r4;
};

[[gnu::always_inline]] inline Pass pass(double ex, double ey, single coefficient, single pr, single pi, single dr,
                                        single di) {
    Pass next{};
    next.s1 = ex * dr + pr;
    next.s2 = ex * di + pi;
    next.s3 = ex * pr + coefficient;
    next.r1 = next.s1 - ey * di;
    next.r2 = next.s2 + ey * dr;
    next.r3 = next.s3 - ey * pi;
    next.r4 = ex * pi + ey * pr;
    next.dr = static_cast<single>(next.r1);
    next.di = static_cast<single>(next.r2);
    next.pr = static_cast<single>(next.r3);
    next.pi = static_cast<single>(next.r4);
    return next;
}

// The end of the scheme from p(z) and p'(z): each quotient the doubles cannot tell, and p'(z)
// whose square is not a normal single, taken in the extended type.
[[gnu::always_inline]] inline Correction finished(single pr, single pi, single dr, single di, CorrectionTally* tally) {
    const double square = static_cast<double>(dr) * dr + static_cast<double>(di) * di;
    const auto den = static_cast<single>(square);
    if (square == 0 || rounds_alike(square, SUM_MARGIN * square, den) == 0) [[unlikely]] {
        if (tally != nullptr) {
            ++tally->extended_assignments;
        }
        return correction_from(pr, pi, dr, di);
    }
    const double divisor = den;
    const double qr = (static_cast<double>(pr) * dr + static_cast<double>(pi) * di) / divisor;
    const double qi = (static_cast<double>(pi) * dr - static_cast<double>(pr) * di) / divisor;
    Correction result{.value_re = pr, .value_im = pi};
    result.corr_re = static_cast<single>(qr);
    result.corr_im = static_cast<single>(qi);
    if (rounds_alike(qr, QUOTIENT_MARGIN * std::fabs(qr), result.corr_re) == 0) [[unlikely]] {
        if (tally != nullptr) {
            ++tally->extended_assignments;
        }
        result.corr_re = to_single((widen(pr) * dr + widen(pi) * di) / den);
    }
    if (rounds_alike(qi, QUOTIENT_MARGIN * std::fabs(qi), result.corr_im) == 0) [[unlikely]] {
        if (tally != nullptr) {
            ++tally->extended_assignments;
        }
        result.corr_im = to_single((widen(pi) * dr - widen(pr) * di) / den);
    }
    return result;
}

// The passes from k on where one of pass k's singles is not sure: each assignment the doubles
// cannot tell taken in the extended type, the others still in doubles. Out of the quick passes'
// way, which then keep their values in registers.
[[gnu::noinline]] Correction careful_from(const single* coef, int degree, int k, single x, single y, single pr,
                                          single pi, single dr, single di, CorrectionTally* tally) {
    const double ex = x;
    const double ey = y;
    const auto told = [tally](unsigned sure) {
        if (sure == 0 && tally != nullptr) {
            ++tally->extended_assignments;
        }
        return sure != 0;
    };
    for (; k <= degree; ++k) {
        Pass next = pass(ex, ey, coef[k], pr, pi, dr, di);
        if (!told(sum_told(next.s1, next.r1, next.dr))) {
            next.dr = to_single((widen(x) * dr + pr) - widen(y) * di);
        }
        if (!told(sum_told(next.s2, next.r2, next.di))) {
            next.di = to_single((widen(x) * di + pi) + widen(y) * dr);
        }
        if (!told(sum_told(next.s3, next.r3, next.pr))) {
            next.pr = to_single((widen(x) * pr + coef[k]) - widen(y) * pi);
        }
        if (!told(sum_told(next.r4, next.r4, next.pi))) {
            next.pi = to_single(widen(x) * pi + widen(y) * pr);
        }
        pr = next.pr;
        pi = next.pi;
        dr = next.dr;
        di = next.di;
    }
    return finished(pr, pi, dr, di, tally);
}

}  // namespace

Correction correction_at(const single* coef, int degree, single x, single y, CorrectionTally* tally) {
    const double ex = x;
    const double ey = y;
    single pr = coef[0];
    single pi = 0;
    single dr = 0;
    single di = 0;
    // The derivative is advanced from the previous pass's value before the value itself.
    for (int k = 1; k <= degree; ++k) {
        const Pass next = pass(ex, ey, coef[k], pr, pi, dr, di);
        const unsigned sure = sum_told(next.s1, next.r1, next.dr) & sum_told(next.s2, next.r2, next.di) &
                              sum_told(next.s3, next.r3, next.pr) & sum_told(next.r4, next.r4, next.pi);
        if (sure == 0) [[unlikely]] {
            return careful_from(coef, degree, k, x, y, pr, pi, dr, di, tally);
        }
        pr = next.pr;
        pi = next.pi;
        dr = next.dr;
        di = next.di;
    }
    return finished(pr, pi, dr, di, tally);
}
#else
Correction correction_at(const single* coef, int degree, single x, single y, CorrectionTally* /*tally*/) {
    return correction_in_extended(coef, degree, x, y);
}
#endif

}  // namespace newton
