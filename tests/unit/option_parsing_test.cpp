// The companion's command line: what each option sets, and every way an argument is refused.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "explain/options.h"
#include "explain/png_file.h"

namespace {

using newton::explain::CompanionOptions;
using newton::explain::OptionsAction;
using newton::explain::OptionsOutcome;

OptionsOutcome parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"newton-roots-explain"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return newton::explain::parse_options(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, NoneGiveTheDefaults) {
    const OptionsOutcome outcome = parse({});
    EXPECT_EQ(outcome.action, OptionsAction::run);
    const CompanionOptions& options = outcome.options;
    EXPECT_FALSE(options.start_given);
    EXPECT_EQ(options.start_re, 1);
    EXPECT_EQ(options.start_im, 1);
    EXPECT_FALSE(options.window.given);
    EXPECT_EQ(options.map_columns, 41);
    EXPECT_EQ(options.map_rows, 21);
    EXPECT_EQ(options.map_step_cap, 100);
    EXPECT_EQ(options.steps_at_each_end, 5);
    EXPECT_TRUE(options.picture.empty());
    EXPECT_EQ(options.picture_width, 800);
    EXPECT_EQ(options.picture_height, 800);
    EXPECT_EQ(options.threads, 0);  // as many as the machine runs at once
}

TEST(Options, EachSetsItsValueInEitherSpelling) {
    const OptionsOutcome outcome = parse({"--start=0", "--window", "-0.5,0.25,3", "--size=61x31", "--map-steps", "7",
                                          "--course-steps=0", "--picture-size=40x20", "--threads=3"});
    ASSERT_EQ(outcome.action, OptionsAction::run);
    const CompanionOptions& options = outcome.options;
    EXPECT_TRUE(options.start_given);
    EXPECT_EQ(options.start_re, 0);
    EXPECT_EQ(options.start_im, 0);
    EXPECT_TRUE(options.window.given);
    EXPECT_EQ(options.window.centre_re, -0.5F);
    EXPECT_EQ(options.window.centre_im, 0.25F);
    EXPECT_EQ(options.window.half_width, 3);
    EXPECT_EQ(options.map_columns, 61);
    EXPECT_EQ(options.map_rows, 31);
    EXPECT_EQ(options.map_step_cap, 7);
    EXPECT_EQ(options.steps_at_each_end, 0);
    EXPECT_EQ(options.picture_width, 40);
    EXPECT_EQ(options.picture_height, 20);
    EXPECT_EQ(options.threads, 3);
}

TEST(Options, UnambiguousPrefixesAndTheEndOfOptions) {
    OptionsOutcome outcome = parse({"--st=2,-1", "--ma=5", "--"});
    ASSERT_EQ(outcome.action, OptionsAction::run);
    EXPECT_EQ(outcome.options.start_re, 2);
    EXPECT_EQ(outcome.options.start_im, -1);
    EXPECT_EQ(outcome.options.map_step_cap, 5);
    EXPECT_EQ(parse({"--he"}).action, OptionsAction::help);
    EXPECT_EQ(parse({"-h"}).action, OptionsAction::help);
    EXPECT_EQ(parse({"--version"}).action, OptionsAction::version);
    // Help wins, whatever follows it.
    EXPECT_EQ(parse({"--help", "--version"}).action, OptionsAction::help);
    EXPECT_EQ(parse({"--version", "--help"}).action, OptionsAction::help);
}

TEST(Options, PictureWhereTheBuildHasIt) {
    const OptionsOutcome outcome = parse({"--picture", "basins.png"});
    if (newton::explain::png_available()) {
        ASSERT_EQ(outcome.action, OptionsAction::run);
        EXPECT_EQ(outcome.options.picture, "basins.png");
    } else {
        EXPECT_EQ(outcome.action, OptionsAction::refuse);
    }
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string shown;  // the argument the message repeats
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const RefusalCase& c) { return stream << c.name; }

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesTheArgument) {
    const OptionsOutcome outcome = parse(GetParam().arguments);
    EXPECT_EQ(outcome.action, OptionsAction::refuse);
    EXPECT_NE(outcome.reason, nullptr);
    EXPECT_EQ(outcome.argument, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    testing::Values(RefusalCase{"Unknown", {"--colour"}, "--colour"}, RefusalCase{"ShortUnknown", {"-x"}, "-x"},
                    RefusalCase{"Ambiguous", {"--s=1"}, "--s=1"}, RefusalCase{"PlainArgument", {"2"}, "2"},
                    RefusalCase{"Dash", {"-"}, "-"}, RefusalCase{"AfterTheEnd", {"--", "--help"}, "--help"},
                    RefusalCase{"ValueMissing", {"--start"}, "--start"},
                    RefusalCase{"ValueNotTaken", {"--help=yes"}, "--help=yes"},
                    RefusalCase{"DecimalComma", {"--start=1,5,2"}, "--start=1,5,2"},
                    RefusalCase{"StartNotANumber", {"--start", "1+1i"}, "1+1i"},
                    RefusalCase{"StartEmptyPart", {"--start=1,"}, "--start=1,"},
                    RefusalCase{"StartBeyondSingles", {"--start=1e39"}, "--start=1e39"},
                    RefusalCase{"WindowTwoParts", {"--window=1,2"}, "--window=1,2"},
                    RefusalCase{"WindowZero", {"--window=0"}, "--window=0"},
                    RefusalCase{"WindowNegative", {"--window=-2"}, "--window=-2"},
                    RefusalCase{"WindowOverflows", {"--window=3e38,0,3e38"}, "--window=3e38,0,3e38"},
                    RefusalCase{"SizeTooWide", {"--size=66x21"}, "--size=66x21"},
                    RefusalCase{"SizeTooSmall", {"--size=2x21"}, "--size=2x21"},
                    RefusalCase{"SizeOnePart", {"--size=41"}, "--size=41"},
                    RefusalCase{"SizeThreeParts", {"--size=41x21x3"}, "--size=41x21x3"},
                    RefusalCase{"SizeNotANumber", {"--size=axb"}, "--size=axb"},
                    RefusalCase{"MapStepsZero", {"--map-steps=0"}, "--map-steps=0"},
                    RefusalCase{"MapStepsTooMany", {"--map-steps=10001"}, "--map-steps=10001"},
                    RefusalCase{"MapStepsFraction", {"--map-steps=2.5"}, "--map-steps=2.5"},
                    RefusalCase{"CourseStepsNegative", {"--course-steps=-1"}, "--course-steps=-1"},
                    RefusalCase{"PictureSizeZero", {"--picture-size=0x10"}, "--picture-size=0x10"},
                    RefusalCase{"PictureSizeOnePixel", {"--picture-size=1x10"}, "--picture-size=1x10"},
                    RefusalCase{"PictureSizeHuge", {"--picture-size=4001x10"}, "--picture-size=4001x10"},
                    RefusalCase{"ThreadsZero", {"--threads=0"}, "--threads=0"},
                    RefusalCase{"ThreadsTooMany", {"--threads", "257"}, "257"},
                    RefusalCase{"LaterRefusalAfterGoodOnes", {"--size=5x5", "--bogus"}, "--bogus"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
