// The companion's numbers: the report's format, and words for what lies beyond the single range.

#include "explain/report_writing.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/case_names.h"
#include "tests/unit/written_text.h"

namespace {

// Checks how floats become text and how lines longer than 80 columns are broken. Finite numbers,
// infinities and NaN are compared with fixed strings; the wrapping tests catch through written
// what the writers send to a file, then compare it whole or, for the long text, walk it line by
// line.
struct NumberCase {
    const char* name;
    float value;
    std::string text;
};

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
    newton_tests::CaseName());

// 3 and -4 give sqrt(9 + 16) = 5. Two finite parts of 3e38 make about 4.24e38, above the largest
// single, so a bound is written; NaN gets that bound too, where number_text gives a question mark.
TEST(MagnitudeText, BeyondTheRangeIsABound) {
    EXPECT_EQ(newton::explain::magnitude_text(3, -4), "5");
    EXPECT_EQ(newton::explain::magnitude_text(3e38F, 3e38F), ">3.40282e+38");
    EXPECT_EQ(newton::explain::magnitude_text(std::numeric_limits<float>::quiet_NaN(), 0), ">3.40282e+38");
}

// 80 characters are the most that fit, and a fitting line keeps even its doubled blanks.
TEST(WrappedLines, ALineThatFitsStaysAsItIs) {
    const std::string line(80, 'x');
    EXPECT_EQ(written([&](std::FILE* out) { newton::explain::write_wrapped(out, line, 4); }), line + "\n");
    EXPECT_EQ(written([](std::FILE* out) { newton::explain::write_wrapped(out, "  two  blanks kept", 4); }),
              "  two  blanks kept\n");
}

TEST(WrappedLines, BreakAtTheLastBlankThatFitsAndIndentTheRest) {
    // The text has 7 + 29 * 6 = 181 characters. The first line takes 13 words (79 columns), the
    // next 12 after the indent (77), the last 5: three lines.
    std::string words = "  word0";
    for (int i = 1; i < 30; ++i) {
        words.append(" word").append(std::to_string(i % 10));
    }
    const std::string text = written([&](std::FILE* out) { newton::explain::write_wrapped(out, words, 6); });
    std::size_t from = 0;
    int lines = 0;
    std::string joined;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end - from);
        EXPECT_LE(line.size(), 80U) << line;
        EXPECT_NE(line.back(), ' ') << line;
        if (lines > 0) {
            EXPECT_TRUE(line.starts_with("      w")) << line;
        }
        if (lines > 0) {
            joined += ' ';
        }
        // Dropping the indent of 6 and putting one blank back for each break must restore the text
        // exactly.
        joined.append(line, lines == 0 ? 0 : 6);
        ++lines;
        from = end + 1;
    }
    EXPECT_EQ(joined, words);  // nothing lost, each break at a blank
    EXPECT_EQ(lines, 3);
}

TEST(WrappedLines, AWordTooLongStandsAlone) {
    const std::string longest(90, 'y');
    EXPECT_EQ(written([&](std::FILE* out) { newton::explain::write_wrapped(out, "a " + longest + " b", 2); }),
              "a\n  " + longest + "\n  b\n");
}

// The label is 31 characters wide, so the second line is indented by 31. The first line ends at
// column 79, and the next number would need 12 more.
TEST(WrappedLines, NumbersContinueUnderTheFirstNumber) {
    const float coef[] = {1, -45, 870, -9450, 63273, -269325, 723680, -1.1727e+06F, 1.02658e+06F, -362880};
    const std::string text = written([&](std::FILE* out) {
        newton::explain::write_numbers(out,
                                       "  coefficients, highest first: ", newton::explain::coefficients_text(coef, 9));
    });
    EXPECT_EQ(text,
              "  coefficients, highest first: 1 -45 870 -9450 63273 -269325 723680 -1.1727e+06\n"
              "                               1.02658e+06 -362880\n");
}

}  // namespace
