#pragma once

// The x87 extended format in software, for compilers whose long double is not it: a 64-bit
// significand, each operation rounded to nearest even, conversion from a single exact and to a
// single rounded to nearest even. Its exponent is wider than x87's; the solver's values, built
// from singles, stay far inside both ranges.

#include <cstdint>

namespace newton {

class SoftExtended {
public:
    enum class Kind : std::uint8_t { zero, finite, infinite, nan };

    constexpr SoftExtended() = default;
    SoftExtended(float value);  // NOLINT(google-explicit-constructor): exact, as a widening is

    [[nodiscard]] float to_float() const;

    friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b);
    friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b);
    friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b);
    friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b);
    friend SoftExtended operator-(const SoftExtended& a);
    friend bool operator==(const SoftExtended& a, const SoftExtended& b);
    friend bool operator<(const SoftExtended& a, const SoftExtended& b);
    friend bool operator<=(const SoftExtended& a, const SoftExtended& b) { return a < b || a == b; }
    friend bool operator>(const SoftExtended& a, const SoftExtended& b) { return b < a; }
    friend SoftExtended sqrt(const SoftExtended& a);

    // The parts, for tests that compare with the hardware format: a finite value is
    // significand * 2^exponent with the significand's top bit set.
    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool negative() const { return negative_; }
    [[nodiscard]] std::uint64_t significand() const { return significand_; }
    [[nodiscard]] std::int64_t exponent() const { return exponent_; }

    static SoftExtended make(Kind kind, bool negative, std::uint64_t significand = 0, std::int64_t exponent = 0);

private:
    Kind kind_ = Kind::zero;
    bool negative_ = false;
    std::uint64_t significand_ = 0;
    std::int64_t exponent_ = 0;
};

}  // namespace newton
