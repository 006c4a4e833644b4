// The software extended type against the x87 hardware, bit for bit, over seeded random
// operations: operands from singles and from earlier results, ties, huge and tiny magnitudes,
// subnormal and overflowing conversions to a single, zeros of both signs.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "arithmetic/soft_terms.h"
#include "tests/unit/expression_shapes.h"
#include "tests/unit/extended_operands.h"

#if LDBL_MANT_DIG == 64

namespace {

using newton::SoftExtended;
using newton::test::chain_operands;
using newton::test::Operands;
using newton::test::Shape;
using newton::test::SHAPES;
using Kind = SoftExtended::Kind;

// The kind prints as its enum number. For a finite value the magnitude is sig times 2 to the power
// exp, so a failure message shows a last-bit difference that decimal output could hide.
std::string describe(const SoftExtended& v) {
    return std::string(v.negative() ? "-" : "+") + std::to_string(static_cast<int>(v.kind())) +
           " sig=" + std::to_string(v.significand()) + " exp=" + std::to_string(v.exponent());
}

// The hardware value in the same parts as the software one.
SoftExtended parts_of(long double v) {
    // A NaN has to go first: it compares unequal to 0, so it would otherwise fall through to
    // frexp. Its sign is dropped here, as same() ignores it.
    if (std::isnan(v)) {
        return SoftExtended::make(Kind::nan, false);
    }
    // signbit also sees the sign of -0, for which v < 0 is false.
    const bool negative = std::signbit(v);
    if (std::isinf(v)) {
        return SoftExtended::make(Kind::infinite, negative);
    }
    if (v == 0) {
        return SoftExtended::make(Kind::zero, negative);
    }
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(v), &exponent);  // in [0.5, 1)
    // The fraction has at most 64 significant bits, so scaling by 2^64 gives a whole number in
    // [2^63, 2^64) and the cast loses nothing. For 1.0, frexp gives 0.5 and exponent 1, hence
    // significand 2^63 and exponent -63.
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    return SoftExtended::make(Kind::finite, negative, significand, exponent - 64);
}

long double value_of(const SoftExtended& v) {
    switch (v.kind()) {
        case Kind::zero:
            return v.negative() ? -0.0L : 0.0L;
        case Kind::infinite:
            return v.negative() ? -HUGE_VALL : HUGE_VALL;
        case Kind::nan:
            return NAN;
        case Kind::finite:
            break;
    }
    // The inverse of parts_of: a 64-bit significand converts exactly, and 2^63 with exponent -63
    // gives 1.0 again.
    const long double magnitude = std::ldexp(static_cast<long double>(v.significand()), static_cast<int>(v.exponent()));
    return v.negative() ? -magnitude : magnitude;
}

// Compares parts, not values, so +0 and -0 differ. A finite result must also have its top
// significand bit set as parts_of does: 1 with exponent 0 would not match 2^63 with exponent -63.
bool same(const SoftExtended& a, const SoftExtended& b) {
    if (a.kind() != b.kind()) {
        return false;
    }
    if (a.kind() == Kind::nan) {
        return true;  // the solver never looks at a NaN's sign or payload
    }
    return a.negative() == b.negative() &&
           (a.kind() != Kind::finite || (a.significand() == b.significand() && a.exponent() == b.exponent()));
}

TEST(SoftExtended, ConversionFromSingleIsExact) {
    Operands operands(1);
    for (int i = 0; i < 200000; ++i) {
        const float f = operands.single();
        ASSERT_TRUE(same(SoftExtended(f), parts_of(f))) << f;
        // Each single fits in the 64-bit significand, so the way back needs no rounding. Comparing
        // bits also catches a lost sign on zero, which == would pass.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(SoftExtended(f).to_float()), std::bit_cast<std::uint32_t>(f));
    }
}

TEST(SoftExtended, AgreesWithTheHardwareBitForBit) {
    constexpr int OPERATIONS = 3'000'000;
    Operands operands(20261220);
    std::vector<long double> earlier;
    for (int i = 0; i < OPERATIONS; ++i) {
        long double a = 0;
        long double b = 0;
        operands.pair(earlier, a, b);
        const SoftExtended soft_a = parts_of(a);
        const SoftExtended soft_b = parts_of(b);
        // This compares values, so a NaN operand would fail it; the pool of earlier results
        // therefore takes finite ones only.
        ASSERT_EQ(value_of(soft_a), a);  // the operands' parts are read right
        const std::uint32_t operation = operands.pick(6);
        long double hardware = 0;
        SoftExtended soft;
        switch (operation) {
            case 0:
                hardware = a + b;
                soft = soft_a + soft_b;
                break;
            case 1:
                hardware = a - b;
                soft = soft_a - soft_b;
                break;
            case 2:
                hardware = a * b;
                soft = soft_a * soft_b;
                break;
            case 3:
                hardware = a / b;
                soft = soft_a / soft_b;
                break;
            case 4:
                hardware = std::sqrt(std::fabs(a));
                // Both sides take the root of |a|, so a negative operand does not just yield NaN.
                // On a failure the message still prints a with its sign, and b, which plays no
                // part.
                soft = sqrt(parts_of(std::fabs(a)));
                break;
            default:
                // Comparisons leave no result to round or to keep, so this case checks all three
                // operators and goes straight to the next operation.
                ASSERT_EQ(soft_a < soft_b, a < b) << a << " < " << b;
                ASSERT_EQ(soft_a == soft_b, a == b) << a << " == " << b;
                ASSERT_EQ(soft_a <= soft_b, a <= b) << a << " <= " << b;
                continue;
        }
        ASSERT_TRUE(same(soft, parts_of(hardware)))
            << "operation " << operation << " on " << describe(soft_a) << " and " << describe(soft_b) << ": soft "
            << describe(soft) << ", hardware " << describe(parts_of(hardware));
        // Rounded to a single: a 64-bit result rounded once more, as every store does.
        const auto hardware_single = static_cast<float>(hardware);
        // Rounding twice can differ from rounding once: 1 + 2^-24 + 2^-70 first becomes 1 + 2^-24
        // in 64 bits, then ties to 1 as a single, while one direct rounding gives 1 + 2^-23. A NaN
        // is let through because same() has already matched its kind.
        ASSERT_TRUE(std::isnan(hardware_single) ||
                    std::bit_cast<std::uint32_t>(soft.to_float()) == std::bit_cast<std::uint32_t>(hardware_single))
            << describe(soft) << " to single: soft " << soft.to_float() << ", hardware " << hardware_single;
        // Keep results within the singles' reach of each other, so chains stay meaningful.
        if (std::isfinite(hardware) && std::fabs(hardware) < 1e300L && std::fabs(hardware) > 1e-300L) {
            // The pool grows to 64 results, then a picked slot is overwritten, so later operands
            // mix older and recent results while the size stays fixed.
            if (earlier.size() < 64) {
                earlier.push_back(hardware);
            } else {
                earlier[operands.pick(64)] = hardware;
            }
        }
    }
}

TEST(SoftExtended, ExpressionsOfSinglesAgreeWithTheHardwareBitForBit) {
    Operands operands(7);
    for (const Shape& shape : SHAPES) {
        for (int i = 0; i < 300'000; ++i) {
            float v[5];
            chain_operands(operands, v);
            const long double hardware = shape.hardware(v);
            const auto hardware_single = static_cast<float>(hardware);
            const float soft_single = shape.soft_single(v);
            const SoftExtended soft = shape.soft_value(v);
            // NaN must meet NaN, whatever its payload; otherwise the bits must match, which also
            // fails a software NaN against a hardware number.
            ASSERT_TRUE(std::isnan(hardware_single) ? std::isnan(soft_single)
                                                    : std::bit_cast<std::uint32_t>(soft_single) ==
                                                          std::bit_cast<std::uint32_t>(hardware_single))
                << shape.name << " on " << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3] << ", " << v[4]
                << ": soft " << soft_single << ", hardware " << hardware_single;
            // The unrounded values are compared too: a single keeps 24 of the 64 significand bits,
            // so an error in the low bits could vanish in the check above.
            ASSERT_TRUE(same(soft, parts_of(hardware)))
                << shape.name << ": soft " << describe(soft) << ", hardware " << describe(parts_of(hardware));
        }
    }
}

}  // namespace

#endif
