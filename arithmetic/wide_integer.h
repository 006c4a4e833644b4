#pragma once

// The 128-bit unsigned integers of the software extended type's exact intermediate values: its
// products, the dividends of its divisions and roots, and the sums of far-apart operands. Two
// forms with the same interface and the same results: the compiler's unsigned __int128 where it
// has one (GCC and Clang on 64-bit targets), and a pair of 64-bit halves everywhere, which
// 32-bit targets (WebAssembly's among them) use and NEWTON_ROOTS_SOFT_EXTENDED_HALVES forces,
// so that it is checked against the hardware on x86-64 too. Only what the software type needs
// is here.

#include <bit>
#include <cstdint>

namespace newton {

// The quotient and remainder of a division whose quotient fits in 64 bits.
struct NarrowQuotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

class HalvesWide {
public:
    constexpr HalvesWide() = default;
    constexpr HalvesWide(std::uint64_t value) : lo_(value) {}  // NOLINT(google-explicit-constructor): exact
    static constexpr HalvesWide of(std::uint64_t high, std::uint64_t low) {
        HalvesWide value;
        value.hi_ = high;
        value.lo_ = low;
        return value;
    }
    [[nodiscard]] constexpr std::uint64_t high() const { return hi_; }
    [[nodiscard]] constexpr std::uint64_t low() const { return lo_; }

    // The full 128-bit product, from four 32 x 32-bit products; the middle sum has room for its
    // three terms (each below 2^32).
    static constexpr HalvesWide product(std::uint64_t a, std::uint64_t b) {
        constexpr std::uint64_t LOW32 = 0xFFFFFFFFU;
        const std::uint64_t a_lo = a & LOW32;
        const std::uint64_t a_hi = a >> 32U;
        const std::uint64_t b_lo = b & LOW32;
        const std::uint64_t b_hi = b >> 32U;
        const std::uint64_t low = a_lo * b_lo;
        const std::uint64_t cross1 = a_lo * b_hi;
        const std::uint64_t cross2 = a_hi * b_lo;
        const std::uint64_t middle = (low >> 32U) + (cross1 & LOW32) + (cross2 & LOW32);
        return of(a_hi * b_hi + (cross1 >> 32U) + (cross2 >> 32U) + (middle >> 32U), (middle << 32U) | (low & LOW32));
    }

    // Needs high() < divisor (so the divisor is not zero), so that the quotient fits: two steps of long division in
    // base 2^32 with the divisor normalized, each digit estimated from the leading digits and corrected at most twice
    // (Knuth's algorithm D, in the form of Hacker's Delight's divlu).
    [[nodiscard]] constexpr NarrowQuotient divided_narrow(std::uint64_t divisor) const {
        constexpr std::uint64_t BASE = std::uint64_t{1} << 32U;
        const auto shift = static_cast<unsigned>(std::countl_zero(divisor));
        const std::uint64_t v = divisor << shift;
        const std::uint64_t v1 = v >> 32U;
        const std::uint64_t v0 = v & (BASE - 1);
        const std::uint64_t u32 = (hi_ << shift) | (shift == 0 ? 0 : lo_ >> (64U - shift));
        const std::uint64_t u10 = lo_ << shift;
        const std::uint64_t u1 = u10 >> 32U;
        const std::uint64_t u0 = u10 & (BASE - 1);
        const auto digit = [v, v1, v0](std::uint64_t upper, std::uint64_t next) {
            // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult): high() < divisor
            std::uint64_t q = upper / v1;
            std::uint64_t rest = upper - q * v1;
            while (q >= BASE || q * v0 > ((rest << 32U) | next)) {
                --q;
                rest += v1;
                if (rest >= BASE) {
                    break;
                }
            }
            return NarrowQuotient{q, ((upper << 32U) | next) - q * v};  // the remainder, mod 2^64
        };
        const NarrowQuotient first = digit(u32, u1);
        const NarrowQuotient second = digit(first.remainder, u0);
        return {(first.quotient << 32U) | second.quotient, second.remainder >> shift};
    }
    // Any dividend: the quotient in 128 bits.
    [[nodiscard]] constexpr HalvesWide divided(std::uint64_t divisor) const {
        const NarrowQuotient low = of(hi_ % divisor, lo_).divided_narrow(divisor);
        return of(hi_ / divisor, low.quotient);
    }
    [[nodiscard]] constexpr double to_double() const {
        return static_cast<double>(hi_) * 0x1p64 + static_cast<double>(lo_);  // an estimate: rounded twice
    }

    friend constexpr HalvesWide operator+(HalvesWide a, HalvesWide b) {
        const std::uint64_t low = a.lo_ + b.lo_;
        return of(a.hi_ + b.hi_ + (low < a.lo_ ? 1U : 0U), low);
    }
    friend constexpr HalvesWide operator-(HalvesWide a, HalvesWide b) {
        return of(a.hi_ - b.hi_ - (a.lo_ < b.lo_ ? 1U : 0U), a.lo_ - b.lo_);
    }
    // Shifts by 0 to 127 bits.
    friend constexpr HalvesWide operator<<(HalvesWide a, unsigned n) {
        if (n >= 64) {
            return of(a.lo_ << (n - 64), 0);
        }
        return n == 0 ? a : of((a.hi_ << n) | (a.lo_ >> (64 - n)), a.lo_ << n);
    }
    friend constexpr HalvesWide operator>>(HalvesWide a, unsigned n) {
        if (n >= 64) {
            return of(0, a.hi_ >> (n - 64));
        }
        return n == 0 ? a : of(a.hi_ >> n, (a.lo_ >> n) | (a.hi_ << (64 - n)));
    }
    friend constexpr bool operator==(HalvesWide a, HalvesWide b) { return a.hi_ == b.hi_ && a.lo_ == b.lo_; }
    friend constexpr bool operator<(HalvesWide a, HalvesWide b) {
        return a.hi_ < b.hi_ || (a.hi_ == b.hi_ && a.lo_ < b.lo_);
    }
    friend constexpr bool operator>(HalvesWide a, HalvesWide b) { return b < a; }

private:
    std::uint64_t hi_ = 0;
    std::uint64_t lo_ = 0;
};

#if defined(__SIZEOF_INT128__)
#define NEWTON_ROOTS_HAS_NATIVE_WIDE 1

class NativeWide {
public:
    __extension__ using Bits = unsigned __int128;  // __extension__: not ISO C++, said on purpose

    constexpr NativeWide() = default;
    constexpr NativeWide(std::uint64_t value) : bits_(value) {}  // NOLINT(google-explicit-constructor): exact
    static constexpr NativeWide of(std::uint64_t high, std::uint64_t low) {
        return from_bits((static_cast<Bits>(high) << 64U) | low);
    }
    [[nodiscard]] constexpr std::uint64_t high() const { return static_cast<std::uint64_t>(bits_ >> 64U); }
    [[nodiscard]] constexpr std::uint64_t low() const { return static_cast<std::uint64_t>(bits_); }

    static constexpr NativeWide product(std::uint64_t a, std::uint64_t b) {
        return from_bits(static_cast<Bits>(a) * b);
    }
    [[nodiscard]] constexpr NarrowQuotient divided_narrow(std::uint64_t divisor) const {
        const auto quotient = static_cast<std::uint64_t>(bits_ / divisor);
        return {quotient, low() - quotient * divisor};
    }
    [[nodiscard]] constexpr NativeWide divided(std::uint64_t divisor) const { return from_bits(bits_ / divisor); }
    [[nodiscard]] constexpr double to_double() const { return static_cast<double>(bits_); }

    friend constexpr NativeWide operator+(NativeWide a, NativeWide b) { return from_bits(a.bits_ + b.bits_); }
    friend constexpr NativeWide operator-(NativeWide a, NativeWide b) { return from_bits(a.bits_ - b.bits_); }
    friend constexpr NativeWide operator<<(NativeWide a, unsigned n) { return from_bits(a.bits_ << n); }
    friend constexpr NativeWide operator>>(NativeWide a, unsigned n) { return from_bits(a.bits_ >> n); }
    friend constexpr bool operator==(NativeWide a, NativeWide b) { return a.bits_ == b.bits_; }
    friend constexpr bool operator<(NativeWide a, NativeWide b) { return a.bits_ < b.bits_; }
    friend constexpr bool operator>(NativeWide a, NativeWide b) { return a.bits_ > b.bits_; }

private:
    static constexpr NativeWide from_bits(Bits bits) {
        NativeWide value;
        value.bits_ = bits;
        return value;
    }
    Bits bits_ = 0;
};
#endif

// WebAssembly's 32-bit target has the compiler's type only through library calls, which take
// longer than the halves (the page's pictures by some 30%).
#if defined(NEWTON_ROOTS_HAS_NATIVE_WIDE) && !defined(NEWTON_ROOTS_SOFT_EXTENDED_HALVES) && !defined(__wasm32__)
using Wide = NativeWide;
inline constexpr bool WIDE_IS_HALVES = false;
#else
using Wide = HalvesWide;
inline constexpr bool WIDE_IS_HALVES = true;
#endif

}  // namespace newton
