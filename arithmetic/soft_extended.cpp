#include "arithmetic/soft_extended.h"

#include <bit>
#include <cmath>

namespace newton {
namespace {

using Kind = SoftExtended::Kind;

SoftExtended nan_value() { return SoftExtended::make(Kind::nan, false); }

}  // namespace

float SoftExtended::special_to_float(std::uint64_t significand, std::int32_t exponent, bool negative) {
    const SoftExtended value = of(significand, exponent, negative).normalized();
    std::uint32_t bits = value.negative_ ? 0x80000000U : 0;
    if (value.kind() == Kind::nan) {
        bits = 0x7FC00000U;
    } else if (value.kind() == Kind::infinite || (value.kind() == Kind::finite && value.exponent_ > 64)) {
        bits |= 0x7F800000U;  // infinite, or beyond the largest single
    } else if (value.kind() == Kind::finite) {
        // Below the normal range: the last kept bit weighs 2^-149, the least subnormal.
        const std::int64_t drop = std::int64_t{-149} - value.exponent_;  // above 40
        if (drop <= 64) {
            const auto n = static_cast<unsigned>(drop);
            std::uint64_t kept = n == 64 ? 0 : value.significand_ >> n;
            const bool round = ((value.significand_ >> (n - 1)) & 1U) != 0;
            const bool sticky = (value.significand_ & ((std::uint64_t{1} << (n - 1)) - 1)) != 0;
            if (round && (sticky || (kept & 1U) != 0)) {
                ++kept;
            }
            bits |= static_cast<std::uint32_t>(kept);  // a carry to 2^23 makes the least normal
        }
    }
    return std::bit_cast<float>(bits);
}

SoftExtended SoftExtended::add_special(std::uint64_t a_significand, std::int32_t a_exponent, bool a_negative,
                                       std::uint64_t b_significand, std::int32_t b_exponent, bool b_negative) {
    const SoftExtended a = of(a_significand, a_exponent, a_negative).normalized();
    const SoftExtended b = of(b_significand, b_exponent, b_negative).normalized();
    if (both_finite_nonzero(a, b)) {
        return a + b;
    }
    const Kind a_kind = a.kind();
    const Kind b_kind = b.kind();
    if (a_kind == Kind::nan || b_kind == Kind::nan) {
        return nan_value();
    }
    if (a_kind == Kind::infinite || b_kind == Kind::infinite) {
        if (a_kind == Kind::infinite && b_kind == Kind::infinite && a.negative_ != b.negative_) {
            return nan_value();
        }
        return a_kind == Kind::infinite ? a : b;
    }
    if (a_kind == Kind::zero && b_kind == Kind::zero) {
        return make(Kind::zero, a.negative_ && b.negative_);  // -0 only for -0 + -0
    }
    return a_kind == Kind::zero ? b : a;
}

SoftExtended SoftExtended::add_far(bool negative, std::uint64_t big, std::uint64_t small, std::int32_t exponent,
                                   std::uint32_t distance, bool subtract) {
    if (distance > 65) {
        return make(Kind::finite, negative, big, exponent);  // below a quarter of the last bit
    }
    // 64 or 65 bits apart. With 62 bits below the larger significand, two or three bits of the
    // smaller one are shifted out: folded into its last bit, since so far below the rounding place
    // only whether any is set matters.
    const unsigned out = distance - 62;
    const std::uint64_t small_wide = (small >> out) | ((small & ((1U << out) - 1U)) != 0 ? 1U : 0U);
    const Wide big_wide = Wide(big) << 62U;
    const Wide result = subtract ? big_wide - small_wide : big_wide + small_wide;
    return rounded_wide(negative, result.high(), result.low(), exponent - 62);
}

SoftExtended SoftExtended::multiply_special(std::uint64_t a_significand, std::int32_t a_exponent, bool a_negative,
                                            std::uint64_t b_significand, std::int32_t b_exponent, bool b_negative) {
    const SoftExtended a = of(a_significand, a_exponent, a_negative).normalized();
    const SoftExtended b = of(b_significand, b_exponent, b_negative).normalized();
    if (both_finite_nonzero(a, b)) {
        return a * b;
    }
    const bool negative = a.negative_ != b.negative_;
    const Kind a_kind = a.kind();
    const Kind b_kind = b.kind();
    if (a_kind == Kind::nan || b_kind == Kind::nan) {
        return nan_value();
    }
    if (a_kind == Kind::infinite || b_kind == Kind::infinite) {
        return a_kind == Kind::zero || b_kind == Kind::zero ? nan_value() : make(Kind::infinite, negative);
    }
    return make(Kind::zero, negative);
}

SoftExtended SoftExtended::divide_special(std::uint64_t a_significand, std::int32_t a_exponent, bool a_negative,
                                          std::uint64_t b_significand, std::int32_t b_exponent, bool b_negative) {
    const SoftExtended a = of(a_significand, a_exponent, a_negative).normalized();
    const SoftExtended b = of(b_significand, b_exponent, b_negative).normalized();
    if (both_finite_nonzero(a, b)) {
        return a / b;
    }
    const bool negative = a.negative_ != b.negative_;
    const Kind a_kind = a.kind();
    const Kind b_kind = b.kind();
    if (a_kind == Kind::nan || b_kind == Kind::nan) {
        return nan_value();
    }
    if (a_kind == Kind::infinite) {
        return b_kind == Kind::infinite ? nan_value() : make(Kind::infinite, negative);
    }
    if (b_kind == Kind::infinite) {
        return make(Kind::zero, negative);
    }
    if (b_kind == Kind::zero) {
        return a_kind == Kind::zero ? nan_value() : make(Kind::infinite, negative);
    }
    return make(Kind::zero, negative);
}

bool SoftExtended::equal_special(std::uint64_t a_significand, std::int32_t a_exponent, bool a_negative,
                                 std::uint64_t b_significand, std::int32_t b_exponent, bool b_negative) {
    const SoftExtended a = of(a_significand, a_exponent, a_negative).normalized();
    const SoftExtended b = of(b_significand, b_exponent, b_negative).normalized();
    if (both_finite_nonzero(a, b)) {
        return a == b;
    }
    const Kind a_kind = a.kind();
    const Kind b_kind = b.kind();
    if (a_kind == Kind::nan || b_kind == Kind::nan) {
        return false;
    }
    if (a_kind == Kind::zero || b_kind == Kind::zero) {
        return a_kind == b_kind;  // +0 == -0
    }
    return a_kind == b_kind && a.negative_ == b.negative_;  // one is infinite
}

bool SoftExtended::less_special(std::uint64_t a_significand, std::int32_t a_exponent, bool a_negative,
                                std::uint64_t b_significand, std::int32_t b_exponent, bool b_negative) {
    const SoftExtended a = of(a_significand, a_exponent, a_negative).normalized();
    const SoftExtended b = of(b_significand, b_exponent, b_negative).normalized();
    if (both_finite_nonzero(a, b)) {
        return a < b;
    }
    const Kind a_kind = a.kind();
    const Kind b_kind = b.kind();
    if (a_kind == Kind::nan || b_kind == Kind::nan ||
        equal_special(a.significand_, a.exponent_, a.negative_, b.significand_, b.exponent_, b.negative_)) {
        return false;
    }
    if (a_kind == Kind::zero) {
        return !b.negative_;
    }
    if (b_kind == Kind::zero) {
        return a.negative_;
    }
    if (a.negative_ != b.negative_) {
        return a.negative_;
    }
    // Same sign, unequal, one infinite: the infinite one has the larger magnitude.
    return (a_kind == Kind::infinite) == a.negative_;
}

SoftExtended sqrt(SoftExtended a) {
    a = a.normalized();
    if (a.kind() == Kind::zero || a.kind() == Kind::nan) {
        return a;
    }
    if (a.negative_) {
        return nan_value();
    }
    if (a.kind() == Kind::infinite) {
        return a;
    }
    // The root of radicand * 2^exponent with an even exponent and 2^126 <= radicand < 2^128, so
    // that the integer root has 64 bits. A double's root starts it within about 2^12 of the
    // truth; one integer Newton step from there is at most one above the floor, and exact
    // products settle the floor and the rounding.
    const bool odd = (a.exponent_ & 1) != 0;
    const Wide radicand = Wide(a.significand_) << (odd ? 63U : 64U);
    const std::int32_t exponent = (a.exponent_ - (odd ? 63 : 64)) / 2;
    const double estimate = std::sqrt(radicand.to_double());
    const std::uint64_t start = estimate >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
    const Wide step = (Wide(start) + radicand.divided(start)) >> 1U;
    // The floor of any such root has 64 bits, and its square fits.
    std::uint64_t root = step.high() != 0 ? ~std::uint64_t{0} : step.low();
    while (Wide::product(root, root) > radicand) {
        --root;
    }
    // The root is never a half-way point ((r + 1/2)^2 is no integer): above half when the
    // remainder exceeds the root.
    const Wide remainder = radicand - Wide::product(root, root);
    const auto lo = remainder > Wide(root) ? SoftExtended::TOP_BIT + 1U : 0U;
    return SoftExtended::rounded(false, root, lo, exponent);
}

}  // namespace newton
