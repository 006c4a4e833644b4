#pragma once

// Seeded random operands for the x87 extended format, shared by the bit-for-bit property test and
// the generator of the golden table: singles of every kind, earlier results, and partners whose
// bits fall just below the other's 64-bit significand (the rounding and tie cases).

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace newton::test {

class Operands {
public:
    explicit Operands(std::uint32_t seed) : random_(seed) {}

    float single() {
        switch (pick(8)) {
            case 0:  // any finite bit pattern: normal, subnormal, zero of either sign
                for (;;) {
                    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random_()));
                    if (std::isfinite(f)) {
                        return f;
                    }
                }
            case 1:
                return pick(2) == 0 ? 0.0F : -0.0F;
            case 2:  // a power of two: sums with it make ties
                return sign() * std::ldexp(1.0F, static_cast<int>(pick(250)) - 149);
            case 3:
                return sign() * std::ldexp(1.0F + static_cast<float>(pick(1U << 23U)) / 8388608.0F,
                                           static_cast<int>(pick(20)) + 108);  // huge
            case 4:
                return sign() *
                       std::ldexp(static_cast<float>(pick(1U << 24U)), static_cast<int>(pick(30)) - 170);  // tiny
            case 5:
                return pick(2) == 0 ? INFINITY : -INFINITY;
            default:
                return sign() * std::ldexp(1.0F + static_cast<float>(pick(1U << 23U)) / 8388608.0F,
                                           static_cast<int>(pick(40)) - 20);
        }
    }

    // An operand for the next operation: a single, an earlier result, or a partner scaled so that
    // its bits fall just below the other's 64-bit significand (the rounding and tie cases).
    void pair(const std::vector<long double>& earlier, long double& a, long double& b) {
        a = operand(earlier);
        if (pick(4) == 0 && std::isfinite(a) && a != 0) {
            int exponent = 0;
            std::frexp(a, &exponent);
            const int below = static_cast<int>(pick(8)) + 60;
            // A short significand, or all 64 bits (a result of its own, whose low bits fall off the
            // wide sum), or a half-way pattern with one low bit: each rounds another way.
            const std::uint64_t full = random_() | (std::uint64_t{1} << 63U);
            const std::uint64_t patterns[] = {std::uint64_t{1} << 63U, (std::uint64_t{1} << 63U) | 1U,
                                              (std::uint64_t{1} << 63U) | (std::uint64_t{1} << (pick(62) + 1)), full};
            const long double partner = std::ldexp(static_cast<long double>(patterns[pick(4)]), -63);
            b = sign() * std::ldexp(partner, exponent - below);
            return;
        }
        b = operand(earlier);
    }

    std::uint32_t pick(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }

private:
    long double operand(const std::vector<long double>& earlier) {
        if (!earlier.empty() && pick(2) == 0) {
            return earlier[pick(static_cast<std::uint32_t>(earlier.size()))];
        }
        return single();
    }
    float sign() { return pick(2) == 0 ? 1.0F : -1.0F; }

    std::mt19937_64 random_;
};

}  // namespace newton::test
