// The companion's numbers: the report's format, and words for what lies beyond the single range.

#include "explain/report_writing.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

struct NumberCase {
    const char* name;
    float value;
    std::string text;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const NumberCase& c) { return stream << c.name; }

class NumberText : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, IsTheReportsFormatOrABound) {
    EXPECT_EQ(newton::explain::number_text(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberText,
    testing::Values(NumberCase{"Ordinary", -0.609695F, "-0.609695"}, NumberCase{"Small", 4.76837e-07F, "4.76837e-07"},
                    NumberCase{"Overflow", std::numeric_limits<float>::infinity(), ">3.40282e+38"},
                    NumberCase{"NegativeOverflow", -std::numeric_limits<float>::infinity(), "<-3.40282e+38"},
                    NumberCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), "?"}),
    [](const auto& test) { return test.param.name; });

TEST(MagnitudeText, BeyondTheRangeIsABound) {
    EXPECT_EQ(newton::explain::magnitude_text(3, -4), "5");
    EXPECT_EQ(newton::explain::magnitude_text(3e38F, 3e38F), ">3.40282e+38");
    EXPECT_EQ(newton::explain::magnitude_text(std::numeric_limits<float>::quiet_NaN(), 0), ">3.40282e+38");
}

}  // namespace
