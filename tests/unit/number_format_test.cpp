// Numbers as a standard stream's general notation writes them, on every platform and locale.

#include "dialogue/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Pins the exact text that format_single and format_integer produce, comparing whole strings so
// that a stray zero or a different exponent width fails.
TEST(FormatSingle, SixSignificantDigitsAndTwoDigitExponents) {
    // Notation is chosen after rounding to six digits: 999999.5 rounds to 1000000, whose exponent
    // 6 reaches the precision, hence "1e+06" and not "1000000".
    const std::pair<float, std::string> table[] = {
        {2, "2"},
        {0, "0"},
        {-0.0F, "-0"},
        {-0.866025403F, "-0.866025"},
        {4.76837158e-07F, "4.76837e-07"},
        {1e-4F, "0.0001"},
        {123456.7F, "123457"},
        {999999.5F, "1e+06"},
        {1e6F, "1e+06"},
        {std::numeric_limits<float>::max(), "3.40282e+38"},
        {std::numeric_limits<float>::denorm_min(), "1.4013e-45"},
    };
    for (const auto& [value, text] : table) {
        EXPECT_EQ(newton::format_single(value).view(), text);
    }
}

TEST(FormatInteger, Decimal) {
    EXPECT_EQ(newton::format_integer(10000).view(), "10000");
    EXPECT_EQ(newton::format_integer(-2147483648LL).view(), "-2147483648");
}

}  // namespace
