// The software extended type against a table of the x87 hardware's results, on every CPU: the
// operations, the comparisons and both conversions, over edge values (zeros of both signs,
// infinities, NaN, the ends of the single range), chained random operands, and roundings to a
// single at ties, among subnormals and at overflow, and the solver's expression shapes on singles
// (the exact path of the chains of products in doubles, where no step rounds, and the step by step
// path where one does). The table holds bit patterns as hex numbers, so it reads the same on a
// big-endian CPU; tests/unit/make_soft_extended_golden.cpp writes it.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

#include "arithmetic/soft_extended.h"
#include "tests/unit/expression_shapes.h"

namespace {

using newton::SoftExtended;
using Kind = SoftExtended::Kind;

enum Operation : std::uint8_t {
    add,
    subtract,
    multiply,
    divide,
    root,
    less,
    equal,
    widen,
    narrow,
    chain,
    chain_narrow
};

// An x87 pattern: the sign and the 15-bit biased exponent, and the 64-bit significand with its
// leading bit explicit. A single's bits, or a comparison's answer, stand in the significand.
struct Pattern {
    std::uint16_t sign_exponent;
    std::uint64_t significand;
};

struct GoldenRow {
    Operation operation;
    Pattern a;
    Pattern b;
    Pattern result;
    Pattern c;  // a chain's fifth single, and its shape
};

const GoldenRow GOLDEN_ROWS[] = {
#include "tests/unit/soft_extended_golden.inc"
};

constexpr std::int32_t X87_BIAS = 16383;
constexpr std::uint16_t X87_SPECIAL = 0x7FFF;

SoftExtended from_pattern(Pattern p) {
    const bool negative = (p.sign_exponent >> 15U) != 0;
    const auto biased = static_cast<std::uint16_t>(p.sign_exponent & X87_SPECIAL);
    if (biased == X87_SPECIAL) {
        return SoftExtended::make(p.significand << 1U == 0 ? Kind::infinite : Kind::nan, negative);
    }
    if (p.significand == 0) {
        return SoftExtended::make(Kind::zero, negative);
    }
    // The significand's leading bit weighs 2^(biased - bias); the table has no x87 subnormals.
    return SoftExtended::make(Kind::finite, negative, p.significand, static_cast<std::int32_t>(biased) - X87_BIAS - 63);
}

// The pattern of a software value, NaN as the hardware's default NaN.
Pattern pattern_of(const SoftExtended& v) {
    const std::uint16_t sign = v.negative() ? 0x8000U : 0U;
    switch (v.kind()) {
        case Kind::zero:
            return {sign, 0};
        case Kind::infinite:
            return {static_cast<std::uint16_t>(sign | X87_SPECIAL), std::uint64_t{1} << 63U};
        case Kind::nan:
            return {0xFFFF, std::uint64_t{3} << 62U};
        case Kind::finite:
            break;
    }
    return {static_cast<std::uint16_t>(sign | static_cast<std::uint16_t>(v.exponent() + 63 + X87_BIAS)),
            v.significand()};
}

bool is_nan(Operation operation, Pattern p) {
    if (operation == less || operation == equal) {
        return false;
    }
    if (operation == narrow || operation == chain_narrow) {
        return (p.significand & 0x7FFFFFFFU) > 0x7F800000U;
    }
    return (p.sign_exponent & X87_SPECIAL) == X87_SPECIAL && p.significand << 1U != 0;
}

std::string hex(Pattern p) {
    std::ostringstream text;
    text << std::hex << std::uppercase << std::setfill('0') << std::setw(4) << p.sign_exponent << ':' << std::setw(16)
         << p.significand;
    return text.str();
}

// The five singles of a chain row.
struct ChainOperands {
    float v[5];
};

ChainOperands chain_operands_of(const GoldenRow& row) {
    const auto high = [](Pattern p) { return std::bit_cast<float>(static_cast<std::uint32_t>(p.significand >> 32U)); };
    const auto low = [](Pattern p) { return std::bit_cast<float>(static_cast<std::uint32_t>(p.significand)); };
    return {{high(row.a), low(row.a), high(row.b), low(row.b), low(row.c)}};
}

Pattern computed(const GoldenRow& row) {
    if (row.operation == chain || row.operation == chain_narrow) {
        const newton::test::Shape& shape = newton::test::SHAPES[row.c.sign_exponent];
        const ChainOperands operands = chain_operands_of(row);
        if (row.operation == chain) {
            return pattern_of(shape.soft_value(operands.v));
        }
        return {0, std::bit_cast<std::uint32_t>(shape.soft_single(operands.v))};
    }
    const SoftExtended a = from_pattern(row.a);
    const SoftExtended b = from_pattern(row.b);
    switch (row.operation) {
        case add:
            return pattern_of(a + b);
        case subtract:
            return pattern_of(a - b);
        case multiply:
            return pattern_of(a * b);
        case divide:
            return pattern_of(a / b);
        case root:
            return pattern_of(sqrt(a));
        case less:
            return {0, a < b ? 1U : 0U};
        case equal:
            return {0, a == b ? 1U : 0U};
        case widen:
            return pattern_of(SoftExtended(std::bit_cast<float>(static_cast<std::uint32_t>(row.a.significand))));
        case narrow:
            return {0, std::bit_cast<std::uint32_t>(a.to_float())};
        case chain:
        case chain_narrow:
            break;
    }
    return {};
}

TEST(SoftExtendedGolden, AgreesWithTheRecordedHardwareResults) {
    for (std::size_t i = 0; i < std::size(GOLDEN_ROWS); ++i) {
        const GoldenRow& row = GOLDEN_ROWS[i];
        const Pattern expected = row.result;
        const Pattern actual = computed(row);
        // The solver never looks at a NaN's sign or payload: any NaN matches the hardware's.
        if (is_nan(row.operation, expected)) {
            EXPECT_TRUE(is_nan(row.operation, actual)) << "row " << i << ": " << hex(actual);
            continue;
        }
        EXPECT_TRUE(expected.sign_exponent == actual.sign_exponent && expected.significand == actual.significand)
            << "row " << i << " (operation " << static_cast<int>(row.operation) << ") on " << hex(row.a) << " and "
            << hex(row.b) << ": expected " << hex(expected) << ", got " << hex(actual);
    }
}

}  // namespace
