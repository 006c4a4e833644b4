#pragma once

// The x87 extended format in software, for compilers whose long double is not it: a 64-bit
// significand, each operation rounded to nearest even, conversion from a single exact and to a
// single rounded to nearest even. Its exponent is wider than x87's; the solver's values, built
// from singles, stay far inside both ranges.
//
// The operations on two finite nonzero operands are defined here, so that the solver's loops
// inline them; zeros, infinities and NaNs take the out-of-line paths in soft_extended.cpp. The
// 128-bit intermediate values are arithmetic/wide_integer.h's, with the same results in either of
// its forms.

#include <bit>
#include <cstdint>

#include "arithmetic/wide_integer.h"

namespace newton {

class SoftExtended {
public:
    enum class Kind : std::uint8_t { zero, finite, infinite, nan };

    constexpr SoftExtended() = default;
    SoftExtended(float value);  // NOLINT(google-explicit-constructor): exact, as a widening is

    [[nodiscard]] float to_float() const;

    // By value: two registers, and the inlined code keeps the parts out of memory.
    friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return sum(a, b, b.negative_); }
    friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return sum(a, b, !b.negative_); }
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a) {
        a.negative_ = !a.negative_;
        return a;
    }
    friend bool operator==(SoftExtended a, SoftExtended b);
    friend bool operator<(SoftExtended a, SoftExtended b);
    friend bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
    friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend SoftExtended sqrt(SoftExtended a);

    // The parts, for tests that compare with the hardware format: a finite value is
    // significand * 2^exponent with the significand's top bit set.
    [[nodiscard]] Kind kind() const {
        if (is_finite_nonzero()) {
            return Kind::finite;
        }
        if (exponent_ == SPECIAL_EXPONENT) {
            return significand_ == 0 ? Kind::infinite : Kind::nan;
        }
        return significand_ == 0 ? Kind::zero : Kind::finite;
    }
    [[nodiscard]] bool negative() const { return negative_; }
    [[nodiscard]] std::uint64_t significand() const { return kind() == Kind::finite ? normalized().significand_ : 0; }
    [[nodiscard]] std::int32_t exponent() const { return kind() == Kind::finite ? normalized().exponent_ : 0; }

    static SoftExtended make(Kind kind, bool negative, std::uint64_t significand = 0, std::int32_t exponent = 0) {
        SoftExtended value;
        value.negative_ = negative;
        if (kind == Kind::finite) {
            value.significand_ = significand;
            value.exponent_ = exponent;
        } else if (kind != Kind::zero) {
            value.significand_ = kind == Kind::nan ? 1 : 0;
            value.exponent_ = SPECIAL_EXPONENT;
        }
        return value;
    }

    // Exact: a double's 53 bits fit. Used for sums of products of singles, far inside the range.
    static SoftExtended of_double(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const auto biased = static_cast<std::int32_t>((bits >> 52U) & 0x7FFU);
        const bool negative = (bits >> 63U) != 0;
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52U) - 1);
        if (biased == 0x7FF) {
            return make(fraction == 0 ? Kind::infinite : Kind::nan, negative);
        }
        if (biased == 0) {
            if (fraction == 0) {
                return make(Kind::zero, negative);
            }
            const int shift = std::countl_zero(fraction);
            return of(fraction << static_cast<unsigned>(shift), -1074 - shift, negative);
        }
        return of((fraction << 11U) | TOP_BIT, biased - 1086, negative);
    }

private:
    // A finite value has its significand's top bit set, except a subnormal single just widened,
    // which keeps its fraction as it is until an out-of-line path normalizes it. Zero has
    // significand 0 and any other exponent; an infinity significand 0 and this exponent, a NaN
    // significand 1 and this exponent (a widened infinity or NaN gets it, with its fraction). So
    // the widening needs no branch, and one AND of two significands tells whether both operands
    // take the fast path.
    static constexpr std::int32_t SPECIAL_EXPONENT = 0xFF - 190;
    static constexpr std::uint64_t TOP_BIT = std::uint64_t{1} << 63U;

    [[nodiscard]] bool is_finite_nonzero() const { return (significand_ & TOP_BIT) != 0; }
    static bool both_finite_nonzero(const SoftExtended& a, const SoftExtended& b) {
        return (a.significand_ & b.significand_ & TOP_BIT) != 0;
    }
    [[nodiscard]] SoftExtended normalized() const {
        if (is_finite_nonzero() || significand_ == 0 || exponent_ == SPECIAL_EXPONENT) {
            return *this;
        }
        const int shift = std::countl_zero(significand_);
        SoftExtended value = *this;
        value.significand_ <<= static_cast<unsigned>(shift);
        value.exponent_ -= shift;
        return value;
    }

    static float special_to_float(std::uint64_t significand, std::int32_t exponent, bool negative);
    // The out-of-line paths take the parts one by one, so that the inline code does not pack them
    // into the registers of a call before it knows whether it makes one.
    static SoftExtended of(std::uint64_t significand, std::int32_t exponent, bool negative) {
        SoftExtended value;
        value.significand_ = significand;
        value.exponent_ = exponent;
        value.negative_ = negative;
        return value;
    }
    static SoftExtended sum(SoftExtended a, SoftExtended b, bool b_negative);
    static SoftExtended add_special(std::uint64_t a_significand, std::int32_t a_exponent, bool a_negative,
                                    std::uint64_t b_significand, std::int32_t b_exponent, bool b_negative);
    static SoftExtended add_far(bool negative, std::uint64_t big, std::uint64_t small, std::int32_t exponent,
                                std::uint32_t distance, bool subtract);
    static SoftExtended multiply_special(std::uint64_t a_significand, std::int32_t a_exponent, bool a_negative,
                                         std::uint64_t b_significand, std::int32_t b_exponent, bool b_negative);
    static SoftExtended divide_special(std::uint64_t a_significand, std::int32_t a_exponent, bool a_negative,
                                       std::uint64_t b_significand, std::int32_t b_exponent, bool b_negative);
    static bool equal_special(std::uint64_t a_significand, std::int32_t a_exponent, bool a_negative,
                              std::uint64_t b_significand, std::int32_t b_exponent, bool b_negative);
    static bool less_special(std::uint64_t a_significand, std::int32_t a_exponent, bool a_negative,
                             std::uint64_t b_significand, std::int32_t b_exponent, bool b_negative);

    // significand * 2^exponent with `lo` as the bits below the last one: rounded to nearest even.
    static SoftExtended rounded(bool negative, std::uint64_t significand, std::uint64_t lo, std::int32_t exponent) {
        // Up when lo is above half, or exactly half with an odd significand.
        const bool up = lo > (TOP_BIT - (significand & 1U));
        SoftExtended value;
        value.negative_ = negative;
        value.significand_ = significand + (up ? 1U : 0U);
        value.exponent_ = exponent;
        if (value.significand_ == 0) {  // carried out of the top: 2^64
            value.significand_ = TOP_BIT;
            ++value.exponent_;
        }
        return value;
    }

    // The exact sum or difference (hi:lo) * 2^exponent, normalized and rounded.
    static SoftExtended rounded_wide(bool negative, std::uint64_t hi, std::uint64_t lo, std::int32_t exponent) {
        if (hi == 0) {
            if (lo == 0) {
                return {};  // x - x is +0 when rounding to nearest
            }
            hi = lo;
            lo = 0;
            exponent -= 64;
        }
        const auto shift = static_cast<unsigned>(std::countl_zero(hi));
        hi = (hi << shift) | ((lo >> 1U) >> (63U - shift));
        lo <<= shift;
        return rounded(negative, hi, lo, exponent + 64 - static_cast<std::int32_t>(shift));
    }

    std::uint64_t significand_ = 0;
    std::int32_t exponent_ = 0;
    bool negative_ = false;
};

inline SoftExtended::SoftExtended(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t biased = (bits >> 23U) & 0xFFU;
    const bool normal = biased - 1U < 0xFEU;
    // Normal: (2^23 + fraction) * 2^(biased - 150); subnormal: fraction * 2^-149, unnormalized.
    significand_ = (static_cast<std::uint64_t>(bits & 0x7FFFFFU) << 40U) | (normal ? TOP_BIT : 0U);
    exponent_ = static_cast<std::int32_t>(biased) - 190 + (biased == 0 ? 1 : 0);
    negative_ = (bits >> 31U) != 0;
}

inline float SoftExtended::to_float() const {
    // The leading bit weighs 2^(exponent + 63); a normal single keeps 24 bits, the 40 below round.
    if (!is_finite_nonzero() || exponent_ < -189 || exponent_ > 64) {
        return special_to_float(significand_, exponent_, negative_);
    }
    const std::int32_t lead = exponent_ + 63;
    constexpr std::uint64_t DROPPED = (std::uint64_t{1} << 40U) - 1;
    const std::uint64_t half_below = (DROPPED >> 1U) + ((significand_ >> 40U) & 1U);
    // 2^23 <= kept <= 2^24; a carry to 2^24 lands in the exponent field, up to infinity.
    const auto kept =
        static_cast<std::uint32_t>((significand_ >> 40U) + (((significand_ & DROPPED) + half_below) >> 40U));
    const std::uint32_t bits = (negative_ ? 0x80000000U : 0U) + (static_cast<std::uint32_t>(lead + 126) << 23U) + kept;
    return std::bit_cast<float>(bits);
}

// a + b with b's sign taken as b_negative, so that a subtraction builds no negated copy.
inline SoftExtended SoftExtended::sum(SoftExtended a, SoftExtended b, bool b_negative) {
    if (!both_finite_nonzero(a, b)) {
        return add_special(a.significand_, a.exponent_, a.negative_, b.significand_, b.exponent_, b_negative);
    }
    // The magnitudes in order: exponent, then significand, in one 128-bit comparison.
    const auto key = [](const SoftExtended& v) {
        return Wide::of(static_cast<std::uint32_t>(v.exponent_) ^ 0x80000000U, v.significand_);
    };
    const bool b_larger = key(a) < key(b);
    const std::uint64_t big = b_larger ? b.significand_ : a.significand_;
    const std::uint64_t small = b_larger ? a.significand_ : b.significand_;
    const std::int32_t exponent = b_larger ? b.exponent_ : a.exponent_;
    const std::uint32_t distance = b_larger ? static_cast<std::uint32_t>(b.exponent_ - a.exponent_)
                                            : static_cast<std::uint32_t>(a.exponent_ - b.exponent_);
    const bool negative = b_larger ? b_negative : a.negative_;
    if (distance > 63) {
        return add_far(negative, big, small, exponent, distance, a.negative_ != b_negative);
    }
    // The smaller significand split at the larger one's last bit: nothing is shifted out.
    const std::uint64_t small_hi = small >> distance;
    const std::uint64_t small_lo = (small << 1U) << (63 - distance);
    if (a.negative_ == b_negative) {
        // A carry to 2^64 gives one bit more, and the bit shifted out is folded into lo; taken by
        // masks, since it is as often there as not.
        const std::uint64_t total = big + small_hi;
        const std::uint64_t carry = total < big ? 1U : 0U;
        return rounded(negative, (total >> carry) | (carry << 63U),
                       (small_lo >> carry) | (small_lo & carry) | ((total << 63U) & (0U - carry)),
                       exponent + static_cast<std::int32_t>(carry));
    }
    // Never negative, the larger magnitude first; normalized by its leading zeros.
    const std::uint64_t hi = big - small_hi - (small_lo != 0 ? 1U : 0U);
    const std::uint64_t lo = 0U - small_lo;
    if (hi == 0) {  // cancelled to less than 64 bits, or to zero
        return rounded_wide(negative, 0, lo, exponent - 64);
    }
    const auto shift = static_cast<unsigned>(std::countl_zero(hi));
    return rounded(negative, (hi << shift) | ((lo >> 1U) >> (63U - shift)), lo << shift,
                   exponent - static_cast<std::int32_t>(shift));
}

inline SoftExtended operator*(SoftExtended a, SoftExtended b) {
    if (!SoftExtended::both_finite_nonzero(a, b)) {
        return SoftExtended::multiply_special(a.significand_, a.exponent_, a.negative_, b.significand_, b.exponent_,
                                              b.negative_);
    }
    if (((a.significand_ | b.significand_) << 24U) == 0) {
        // Both at most 24 bits long, as singles are: the product is exact in 48 bits.
        const std::uint64_t short_product = (a.significand_ >> 40U) * (b.significand_ >> 40U);  // [2^46, 2^48)
        const std::uint64_t shift = 17U - (short_product >> 47U);
        return SoftExtended::make(SoftExtended::Kind::finite, a.negative_ != b.negative_, short_product << shift,
                                  a.exponent_ + b.exponent_ + 80 - static_cast<std::int32_t>(shift));
    }
    const Wide product = Wide::product(a.significand_, b.significand_);  // [2^126, 2^128)
    std::uint64_t hi = product.high();
    std::uint64_t lo = product.low();
    const std::uint64_t shift = 1U - (hi >> 63U);
    hi = (hi << shift) | ((lo >> 63U) & shift);
    lo <<= shift;
    return SoftExtended::rounded(a.negative_ != b.negative_, hi, lo,
                                 a.exponent_ + b.exponent_ + 64 - static_cast<std::int32_t>(shift));
}

inline SoftExtended operator/(SoftExtended a, SoftExtended b) {
    if (!SoftExtended::both_finite_nonzero(a, b)) {
        return SoftExtended::divide_special(a.significand_, a.exponent_, a.negative_, b.significand_, b.exponent_,
                                            b.negative_);
    }
    // The dividend scaled so that the quotient has exactly 64 bits: 2^63 <= quotient < 2^64.
    const bool at_least = a.significand_ >= b.significand_;
    const Wide dividend = Wide(a.significand_) << (at_least ? 63U : 64U);
    const auto [quotient, remainder] = dividend.divided_narrow(b.significand_);
    // The remainder against half the divisor, as lo against 2^63 in rounded().
    const std::uint64_t rest = b.significand_ - remainder;
    const std::uint64_t lo = remainder > rest    ? SoftExtended::TOP_BIT + 1U
                             : remainder == rest ? SoftExtended::TOP_BIT
                                                 : 0U;
    return SoftExtended::rounded(a.negative_ != b.negative_, quotient, lo,
                                 a.exponent_ - b.exponent_ - (at_least ? 63 : 64));
}

inline bool operator==(SoftExtended a, SoftExtended b) {
    if (!SoftExtended::both_finite_nonzero(a, b)) {
        return SoftExtended::equal_special(a.significand_, a.exponent_, a.negative_, b.significand_, b.exponent_,
                                           b.negative_);
    }
    return a.negative_ == b.negative_ && a.significand_ == b.significand_ && a.exponent_ == b.exponent_;
}

inline bool operator<(SoftExtended a, SoftExtended b) {
    if (!SoftExtended::both_finite_nonzero(a, b)) {
        return SoftExtended::less_special(a.significand_, a.exponent_, a.negative_, b.significand_, b.exponent_,
                                          b.negative_);
    }
    if (a.negative_ != b.negative_) {
        return a.negative_;
    }
    const bool smaller_magnitude =
        a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ < b.significand_);
    const bool larger_magnitude =
        a.exponent_ > b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ > b.significand_);
    return a.negative_ ? larger_magnitude : smaller_magnitude;
}

// A widened single that remembers it is one, so that its products with singles are known to be
// exact 48-bit products at compile time. Everywhere else it is the extended value it widens to.
class SoftSingle : public SoftExtended {
public:
    SoftSingle(float value) : SoftExtended(value), single_(value) {}  // NOLINT(google-explicit-constructor)
    [[nodiscard]] float single() const { return single_; }

private:
    float single_;
};

}  // namespace newton
