// What counts as a degree and as a coefficient, and how a coefficient is rounded.

#include "dialogue/number_parsing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

using newton::CoefficientParse;
using newton::DegreeParse;

// Runs two tables of input texts through parse_degree and parse_coefficient. Each row holds the
// text, the expected verdict and the value expected on success. The parsers return the verdict and
// write the number through a reference, so the tests load that variable with -777 first, a value
// no row expects. The degree test also requires it to survive a refusal, whereas the coefficient
// test looks at the value on success alone.
struct DegreeCase {
    std::string text;
    DegreeParse result;
    std::int32_t degree;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const DegreeCase& c) {
    return stream << '"' << c.text << '"';
}

class ParseDegree : public testing::TestWithParam<DegreeCase> {};

TEST_P(ParseDegree, AcceptsWholeNumbersUpToNine) {
    const DegreeCase& c = GetParam();
    std::int32_t degree = -777;
    EXPECT_EQ(newton::parse_degree(c.text, 9, degree), c.result) << c.text;
    // On a refusal the output must still hold -777, so a caller can keep its earlier degree; the
    // degree column of such rows is just filler.
    EXPECT_EQ(degree, c.result == DegreeParse::ok ? c.degree : -777) << c.text;
}

// The upper limit 9 is the caller's, so "10" is too large, but nothing beyond the 32-bit range
// bounds the low side: -5 and -2147483648 parse, and -2147483649 is too small. The lowest value is
// spelled -2147483647 - 1 because 2147483648 does not fit an int as a literal. The last row passes
// a length of 2 to keep its zero byte, which must make the text no integer instead of ending it
// after "3".
INSTANTIATE_TEST_SUITE_P(
    Table, ParseDegree,
    testing::Values(DegreeCase{"2", DegreeParse::ok, 2}, DegreeCase{"+9", DegreeParse::ok, 9},
                    DegreeCase{"007", DegreeParse::ok, 7}, DegreeCase{"0", DegreeParse::ok, 0},
                    DegreeCase{"-5", DegreeParse::ok, -5}, DegreeCase{"-2147483648", DegreeParse::ok, -2147483647 - 1},
                    DegreeCase{"10", DegreeParse::too_large, 0}, DegreeCase{"2147483648", DegreeParse::too_large, 0},
                    DegreeCase{"99999999999", DegreeParse::too_large, 0},
                    DegreeCase{"-2147483649", DegreeParse::too_small, 0},
                    DegreeCase{"abc", DegreeParse::not_integer, 0}, DegreeCase{"2.5", DegreeParse::not_integer, 0},
                    DegreeCase{"2.", DegreeParse::not_integer, 0}, DegreeCase{"1e1", DegreeParse::not_integer, 0},
                    DegreeCase{"+", DegreeParse::not_integer, 0}, DegreeCase{"--2", DegreeParse::not_integer, 0},
                    DegreeCase{"+-2", DegreeParse::not_integer, 0}, DegreeCase{"0x3", DegreeParse::not_integer, 0},
                    DegreeCase{std::string("3\0", 2), DegreeParse::not_integer, 0}));

struct CoefficientCase {
    std::string text;
    CoefficientParse result;
    float value;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const CoefficientCase& c) {
    return stream << '"' << c.text << '"';
}

class ParseCoefficient : public testing::TestWithParam<CoefficientCase> {};

TEST_P(ParseCoefficient, AcceptsDecimalAndExponentNotation) {
    const CoefficientCase& c = GetParam();
    float value = -777;
    EXPECT_EQ(newton::parse_coefficient(c.text, value), c.result) << c.text;
    // The value column of refused rows is filler and is not compared. A plain == would not do for
    // the accepted ones, since -0.0F == 0.0F holds.
    if (c.result == CoefficientParse::ok) {
        // Bit for bit, so that a zero keeps its sign and a subnormal its last bit.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(c.value)) << c.text;
    }
}

// The smallest subnormal, 2^-149 or about 1.4e-45; numeric_limits' min() would give the smallest
// normal number instead.
constexpr float FLT_TRUE_MIN_VALUE = std::numeric_limits<float>::denorm_min();

// The range is judged after rounding. 3.4028235e38 lies slightly above the largest single but
// nearer to it than to 2^128, so it is accepted, while 3.4028236e38 is past the midpoint and out
// of range. At the low end 1e-45 is more than half the smallest subnormal and rounds up to it, and
// 1e-50 becomes a zero that keeps its sign. Exponents such as 999999999999 exceed 32 bits and must
// not wrap; with a zero significand the result is still 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseCoefficient,
    testing::Values(
        CoefficientCase{"+2", CoefficientParse::ok, 2}, CoefficientCase{"-.5", CoefficientParse::ok, -0.5F},
        CoefficientCase{"3.", CoefficientParse::ok, 3}, CoefficientCase{"1E3", CoefficientParse::ok, 1000},
        CoefficientCase{"2.5e-3", CoefficientParse::ok, 2.5e-3F}, CoefficientCase{"-0", CoefficientParse::ok, -0.0F},
        CoefficientCase{"0.1", CoefficientParse::ok, 0.1F},
        // Rounded once, to the nearest single: 16777217 lies halfway, ties go to even.
        CoefficientCase{"16777217", CoefficientParse::ok, 16777216},
        CoefficientCase{"16777217.000001", CoefficientParse::ok, 16777218},
        CoefficientCase{"3.4028235e38", CoefficientParse::ok, std::numeric_limits<float>::max()},
        CoefficientCase{"1e-45", CoefficientParse::ok, FLT_TRUE_MIN_VALUE},
        CoefficientCase{"1e-40", CoefficientParse::ok, 1e-40F}, CoefficientCase{"1e-50", CoefficientParse::ok, 0},
        CoefficientCase{"-1e-50", CoefficientParse::ok, -0.0F},
        CoefficientCase{"0.0000000000000000000000000000000000000000000000001e-999999999999", CoefficientParse::ok, 0},
        CoefficientCase{"0e999999999999", CoefficientParse::ok, 0},
        CoefficientCase{"1e39", CoefficientParse::out_of_range, 0},
        CoefficientCase{"-3.4028236e38", CoefficientParse::out_of_range, 0},
        CoefficientCase{"1e999999999999", CoefficientParse::out_of_range, 0},
        CoefficientCase{"1,5", CoefficientParse::not_number, 0},
        CoefficientCase{"abc", CoefficientParse::not_number, 0}, CoefficientCase{"2x", CoefficientParse::not_number, 0},
        CoefficientCase{"0x10", CoefficientParse::not_number, 0},
        CoefficientCase{"nan", CoefficientParse::not_number, 0},
        CoefficientCase{"inf", CoefficientParse::not_number, 0},
        CoefficientCase{"-inf", CoefficientParse::not_number, 0}, CoefficientCase{".", CoefficientParse::not_number, 0},
        CoefficientCase{"-", CoefficientParse::not_number, 0}, CoefficientCase{"e5", CoefficientParse::not_number, 0},
        CoefficientCase{"1e", CoefficientParse::not_number, 0}, CoefficientCase{"1e+", CoefficientParse::not_number, 0},
        CoefficientCase{"1.2.3", CoefficientParse::not_number, 0},
        CoefficientCase{"++1", CoefficientParse::not_number, 0},
        CoefficientCase{std::string("1\0", 2), CoefficientParse::not_number, 0}));

}  // namespace
