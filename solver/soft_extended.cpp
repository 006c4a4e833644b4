/*
 * Carries out arithmetic with a 64-bit significand in integer operations alone. A finite value is
 * significand * 2^exponent with the significand's top bit set, and comparison, alignment and
 * division all rely on that form. Each operator settles NaN, infinity and zero first, then builds
 * a 128-bit result with a sticky flag for whatever lies below it, and hands both to one rounding
 * step. Exponents are not held to a range here, so finite operands give infinity only in a
 * division by zero; overflow and subnormals appear on conversion back to a float.
 */
#include "solver/soft_extended.h"

#include <bit>
#include <cstring>

namespace newton {
namespace {

using Kind = SoftExtended::Kind;

// An unsigned 128-bit integer in two halves, for compilers without one.
struct Wide {
    // The value is hi * 2^64 + lo.
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

bool is_zero(const Wide& w) { return w.hi == 0 && w.lo == 0; }

bool less(const Wide& a, const Wide& b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }

Wide add(const Wide& a, const Wide& b, bool& carry) {
    Wide sum{a.hi + b.hi, a.lo + b.lo};
    const std::uint64_t low_carry = sum.lo < a.lo ? 1 : 0;
    // The high halves carry either by themselves or when their sum is all ones and the low carry
    // tips it over. Both cannot happen at once, since a wrapped sum is at most 2^64 - 2.
    carry = sum.hi < a.hi || (sum.hi == UINT64_MAX && low_carry != 0);
    sum.hi += low_carry;
    return sum;
}

Wide subtract(const Wide& a, const Wide& b) {  // a >= b
    // The borrow is taken when the low half of `a` is the smaller; with a < b the result would
    // wrap.
    return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

// Shifts right by `count` bits, folding every bit shifted out into `sticky`.
Wide shift_right(const Wide& w, std::int64_t count, bool& sticky) {
    // Zero must return here: the last line would otherwise shift by 64 - 0 = 64, which C++ leaves
    // undefined for a 64-bit value.
    if (count <= 0) {
        return w;
    }
    if (count >= 128) {
        sticky = sticky || !is_zero(w);
        return {};
    }
    const auto n = static_cast<unsigned>(count);
    if (n >= 64) {
        const unsigned m = n - 64;
        const std::uint64_t lost_hi = m == 0 ? 0 : (w.hi & ((std::uint64_t{1} << m) - 1));
        sticky = sticky || w.lo != 0 || lost_hi != 0;
        return {0, m == 0 ? w.hi : w.hi >> m};
    }
    sticky = sticky || (w.lo & ((std::uint64_t{1} << n) - 1)) != 0;
    return {w.hi >> n, (w.lo >> n) | (w.hi << (64 - n))};
}

Wide shift_left_one(const Wide& w) { return {(w.hi << 1U) | (w.lo >> 63U), w.lo << 1U}; }

Wide multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xFFFFFFFFU;
    const std::uint64_t a_hi = a >> 32U;
    const std::uint64_t b_lo = b & 0xFFFFFFFFU;
    const std::uint64_t b_hi = b >> 32U;
    const std::uint64_t ll = a_lo * b_lo;
    const std::uint64_t lh = a_lo * b_hi;
    const std::uint64_t hl = a_hi * b_lo;
    const std::uint64_t hh = a_hi * b_hi;
    // Sums three terms below 2^32, so it cannot overflow; its upper part is the carry into the
    // high half.
    const std::uint64_t middle = (ll >> 32U) + (lh & 0xFFFFFFFFU) + (hl & 0xFFFFFFFFU);
    return {hh + (lh >> 32U) + (hl >> 32U) + (middle >> 32U), (middle << 32U) | (ll & 0xFFFFFFFFU)};
}

Wide shift_left(const Wide& w, int count) {  // 0 <= count < 128; bits past the top are dropped
    const auto n = static_cast<unsigned>(count);
    if (n == 0) {
        return w;
    }
    if (n >= 64) {
        return {w.lo << (n - 64), 0};
    }
    return {(w.hi << n) | (w.lo >> (64 - n)), w.lo << n};
}

// The exact value magnitude * 2^exponent (plus something below its last bit where `sticky`),
// rounded to a 64-bit significand, to nearest even.
SoftExtended round_wide(bool negative, Wide magnitude, std::int64_t exponent, bool sticky) {
    if (is_zero(magnitude)) {
        return SoftExtended::make(Kind::zero, negative);
    }
    // Brings the leading bit to the top of `hi`. For 1 * 1 the product is 2^126 with exponent
    // -126: shift 1 gives hi = 2^63 and exponent -127, and adding 64 for the dropped low half
    // gives -63, which is 1 again.
    const int shift = magnitude.hi != 0 ? std::countl_zero(magnitude.hi) : 64 + std::countl_zero(magnitude.lo);
    magnitude = shift_left(magnitude, shift);
    exponent -= shift;
    std::uint64_t significand = magnitude.hi;
    const bool round = (magnitude.lo >> 63U) != 0;
    sticky = sticky || (magnitude.lo << 1U) != 0;
    exponent += 64;
    // `round` is worth half of the last kept bit. With nothing below it the value is a tie, and
    // only an odd significand moves up, to the even neighbour.
    if (round && (sticky || (significand & 1U) != 0)) {
        ++significand;
        // All ones plus one wraps to 0; the true value 2^64 is stored as 2^63 with the exponent
        // one higher.
        if (significand == 0) {
            significand = std::uint64_t{1} << 63U;
            ++exponent;
        }
    }
    return SoftExtended::make(Kind::finite, negative, significand, exponent);
}

// Comparing exponents first is valid only because both significands have their top bit set; it is
// meant for finite values.
bool magnitude_less(const SoftExtended& a, const SoftExtended& b) {
    return a.exponent() < b.exponent() || (a.exponent() == b.exponent() && a.significand() < b.significand());
}

SoftExtended nan_value() { return SoftExtended::make(Kind::nan, false); }

}  // namespace

// Stores the parts as given without normalising them, so a finite value must arrive with its
// significand's top bit set.
SoftExtended SoftExtended::make(Kind kind, bool negative, std::uint64_t significand, std::int64_t exponent) {
    SoftExtended value;
    value.kind_ = kind;
    value.negative_ = negative;
    value.significand_ = significand;
    value.exponent_ = exponent;
    return value;
}

SoftExtended::SoftExtended(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    negative_ = (bits >> 31U) != 0;
    const std::uint32_t biased = (bits >> 23U) & 0xFFU;
    const std::uint32_t fraction = bits & 0x7FFFFFU;
    if (biased == 0xFF) {
        kind_ = fraction == 0 ? Kind::infinite : Kind::nan;
        return;
    }
    if (biased == 0 && fraction == 0) {
        kind_ = Kind::zero;
        return;
    }
    kind_ = Kind::finite;
    // Normal: (2^23 + fraction) * 2^(biased - 150); subnormal: fraction * 2^-149.
    std::uint64_t integer = biased == 0 ? fraction : (fraction | 0x800000U);
    const std::int64_t scale = biased == 0 ? -149 : static_cast<std::int64_t>(biased) - 150;
    // The integer is nonzero here, so the shift is at most 63. For 1.0 the integer is 2^23 and the
    // scale -23: shift 40 gives significand 2^63 and exponent -63.
    const int shift = std::countl_zero(integer);
    significand_ = integer << static_cast<unsigned>(shift);
    exponent_ = scale - shift;
}

// Rounds to nearest, ties to even, directly at the precision the result will have, so subnormals
// are rounded once only. A NaN loses its sign.
float SoftExtended::to_float() const {
    std::uint32_t sign = negative_ ? 0x80000000U : 0;
    std::uint32_t bits = sign;
    if (kind_ == Kind::nan) {
        bits = 0x7FC00000U;
    } else if (kind_ == Kind::infinite) {
        bits |= 0x7F800000U;
    } else if (kind_ == Kind::finite) {
        // The leading bit weighs 2^(exponent + 63); the last kept bit 2^(lead - 23), never below
        // the least subnormal's 2^-149.
        const std::int64_t lead = exponent_ + 63;
        const std::int64_t last = lead - 23 > -149 ? lead - 23 : -149;
        const std::int64_t drop = last - exponent_;  // at least 40
        std::uint64_t kept = 0;
        bool round = false;
        bool sticky = false;
        // Beyond 64 dropped bits the value is less than half the least subnormal, so `kept` stays
        // 0 and the result is a signed zero. At exactly 64 it may still round up to that
        // subnormal.
        if (drop <= 64) {
            const auto n = static_cast<unsigned>(drop);
            kept = n == 64 ? 0 : significand_ >> n;
            round = ((significand_ >> (n - 1)) & 1U) != 0;
            sticky = (significand_ & ((std::uint64_t{1} << (n - 1)) - 1)) != 0;
        }
        if (round && (sticky || (kept & 1U) != 0)) {
            ++kept;
        }
        // A subnormal that rounds up to 0x800000 goes to the other branch, where -149 + 23 + 127 =
        // 1 makes it the least normal float.
        if (last == -149 && kept < 0x800000U) {
            bits |= static_cast<std::uint32_t>(kept);  // subnormal or zero
        } else {
            std::int64_t biased = last + 23 + 127;
            // Rounding up 24 ones gives 2^24, one bit too long; halving it is exact and raises the
            // exponent by one.
            if (kept == 0x1000000U) {
                kept >>= 1U;
                ++biased;
            }
            if (biased >= 0xFF) {
                bits |= 0x7F800000U;
            } else {
                bits |= (static_cast<std::uint32_t>(biased) << 23U) | (static_cast<std::uint32_t>(kept) & 0x7FFFFFU);
            }
        }
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

SoftExtended operator-(const SoftExtended& a) {
    return SoftExtended::make(a.kind_, a.kind_ == Kind::nan ? a.negative_ : !a.negative_, a.significand_, a.exponent_);
}

SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) {
        return nan_value();
    }
    if (a.kind_ == Kind::infinite || b.kind_ == Kind::infinite) {
        if (a.kind_ == Kind::infinite && b.kind_ == Kind::infinite && a.negative_ != b.negative_) {
            return nan_value();
        }
        return a.kind_ == Kind::infinite ? a : b;
    }
    if (a.kind_ == Kind::zero && b.kind_ == Kind::zero) {
        return SoftExtended::make(Kind::zero, a.negative_ && b.negative_);  // -0 only for -0 + -0
    }
    if (a.kind_ == Kind::zero) {
        return b;
    }
    if (b.kind_ == Kind::zero) {
        return a;
    }
    // The operand of larger magnitude stays in place, which keeps the shift count from being
    // negative, the subtraction from going below zero, and makes its sign the sign of the result.
    const bool b_larger = magnitude_less(a, b);
    const SoftExtended& big = b_larger ? b : a;
    const SoftExtended& small = b_larger ? a : b;
    bool sticky = false;
    const Wide big_wide{big.significand_, 0};
    const Wide small_wide = shift_right(Wide{small.significand_, 0}, big.exponent_ - small.exponent_, sticky);
    // The significands sit in the high half, so the 128-bit integer's last bit weighs 2^64 times
    // less than the significand's.
    const std::int64_t exponent = big.exponent_ - 64;
    if (big.negative_ == small.negative_) {
        bool carry = false;
        Wide sum = add(big_wide, small_wide, carry);
        // The carry is the lost bit 128, put back on top after a shift by one. For 1 + 1 the sum
        // wraps to 0, becomes hi = 2^63 with exponent -126, and rounds to 2^63 * 2^-62 = 2.
        if (carry) {
            sum = shift_right(sum, 1, sticky);
            sum.hi |= std::uint64_t{1} << 63U;
            return round_wide(big.negative_, sum, exponent + 1, sticky);
        }
        return round_wide(big.negative_, sum, exponent, sticky);
    }
    Wide difference = subtract(big_wide, small_wide);
    // Taking one off leaves a positive fraction still missing, so `sticky` stays true and now
    // stands for bits above the difference, as the rounding expects.
    if (sticky) {
        // The bits shifted out belong to the subtrahend: the exact difference lies just below.
        difference = subtract(difference, Wide{0, 1});
    }
    if (is_zero(difference) && !sticky) {
        return SoftExtended::make(Kind::zero, false);  // x - x is +0 when rounding to nearest
    }
    return round_wide(big.negative_, difference, exponent, sticky);
}

SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) { return a + (-b); }

SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) {
        return nan_value();
    }
    if (a.kind_ == Kind::infinite || b.kind_ == Kind::infinite) {
        if (a.kind_ == Kind::zero || b.kind_ == Kind::zero) {
            return nan_value();
        }
        return SoftExtended::make(Kind::infinite, negative);
    }
    if (a.kind_ == Kind::zero || b.kind_ == Kind::zero) {
        return SoftExtended::make(Kind::zero, negative);
    }
    // The 128-bit product is exact, so the result is rounded only once.
    return round_wide(negative, multiply(a.significand_, b.significand_), a.exponent_ + b.exponent_, false);
}

SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) {
        return nan_value();
    }
    if (a.kind_ == Kind::infinite) {
        return b.kind_ == Kind::infinite ? nan_value() : SoftExtended::make(Kind::infinite, negative);
    }
    if (b.kind_ == Kind::infinite) {
        return SoftExtended::make(Kind::zero, negative);
    }
    if (b.kind_ == Kind::zero) {
        return a.kind_ == Kind::zero ? nan_value() : SoftExtended::make(Kind::infinite, negative);
    }
    if (a.kind_ == Kind::zero) {
        return SoftExtended::make(Kind::zero, negative);
    }
    // Long division, one quotient bit at a time: 66 bits, then the remainder as the sticky bit.
    const Wide divisor{0, b.significand_};
    Wide remainder{0, a.significand_};
    Wide quotient;
    // The ratio of two normalised significands lies between 1/2 and 2, so at most the first
    // quotient bit is 0. The 65 or 66 bits left cover the 64 kept and the rounding bit.
    constexpr int QUOTIENT_BITS = 66;
    for (int i = 0; i < QUOTIENT_BITS; ++i) {
        quotient = shift_left_one(quotient);
        // The remainder is below twice the divisor at each step, so one subtraction is enough. The
        // first bit weighs 1 and the last 2^-65, hence the 65 taken from the exponent below.
        if (!less(remainder, divisor)) {
            remainder = subtract(remainder, divisor);
            quotient.lo |= 1U;
        }
        remainder = shift_left_one(remainder);
    }
    return round_wide(negative, quotient, a.exponent_ - b.exponent_ - (QUOTIENT_BITS - 1), !is_zero(remainder));
}

SoftExtended sqrt(const SoftExtended& a) {
    // A zero keeps its sign, so this must precede the test for negatives, which would turn -0 into
    // a NaN.
    if (a.kind_ == Kind::zero || a.kind_ == Kind::nan) {
        return a;
    }
    if (a.negative_) {
        return nan_value();
    }
    if (a.kind_ == Kind::infinite) {
        return a;
    }
    // The root of radicand * 2^exponent with an even exponent, taken bit by bit: the 128 bits of
    // the radicand and two zero bits more give a root of 65 bits, one beyond the significand, and
    // the remainder decides the sticky bit.
    Wide radicand{a.significand_, 0};
    std::int64_t exponent = a.exponent_ - 64;
    // An odd exponent cannot be halved exactly, so one factor of 2 moves out of the radicand. For
    // 4 the exponent -125 becomes -124 and the radicand 2^126.
    if ((exponent & 1) != 0) {
        bool unused = false;
        radicand = shift_right(radicand, 1, unused);  // the low half is empty: nothing is lost
        ++exponent;
    }
    constexpr int ROOT_BITS = 65;
    Wide remainder;
    Wide root;
    for (int i = 0; i < ROOT_BITS; ++i) {
        remainder = shift_left(remainder, 2);
        remainder.lo |= radicand.hi >> 62U;
        radicand = shift_left(radicand, 2);
        Wide candidate = shift_left(root, 2);
        // Appending a 1 to the root r needs (2r + 1)^2 - (2r)^2 = 4r + 1 from the remainder, which
        // is the candidate.
        candidate.lo |= 1U;
        root = shift_left_one(root);
        if (!less(remainder, candidate)) {
            remainder = subtract(remainder, candidate);
            root.lo |= 1U;
        }
    }
    // The two extra zero bits multiply the radicand by 4 and so double the root, which the -1
    // undoes. For 4 the root is 2^64 and the exponent -124 / 2 - 1 = -63, giving 2.
    return round_wide(false, root, exponent / 2 - 1, !is_zero(remainder));
}

// A NaN is unequal even to itself, and +0 equals -0. Comparing the parts is enough for finite
// values, since the normalised form of each is unique.
bool operator==(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) {
        return false;
    }
    if (a.kind_ == Kind::zero || b.kind_ == Kind::zero) {
        return a.kind_ == b.kind_;
    }
    return a.kind_ == b.kind_ && a.negative_ == b.negative_ && a.significand_ == b.significand_ &&
           a.exponent_ == b.exponent_;
}

bool operator<(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind_ == Kind::nan || b.kind_ == Kind::nan || a == b) {
        return false;
    }
    // Equal operands have already returned, two zeros among them, so `b` is nonzero here and its
    // sign decides.
    if (a.kind_ == Kind::zero) {
        return !b.negative_;
    }
    if (b.kind_ == Kind::zero) {
        return a.negative_;
    }
    if (a.negative_ != b.negative_) {
        return a.negative_;
    }
    // Same sign, both finite or infinite: order by magnitude, reversed for negatives.
    const auto rank = [](const SoftExtended& v) { return v.kind_ == Kind::infinite ? 1 : 0; };
    const bool smaller_magnitude = rank(a) != rank(b) ? rank(a) < rank(b) : magnitude_less(a, b);
    // With equality ruled out, not smaller means larger: for -3 < -2 the magnitude 3 is not
    // smaller than 2, so the answer is true.
    return a.negative_ ? !smaller_magnitude : smaller_magnitude;
}

}  // namespace newton
