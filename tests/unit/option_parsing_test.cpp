// The companion's command line: what each option sets, and every way an argument is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explain/option_texts.h"
#include "explain/options.h"
#include "explain/png_file.h"
#include "explain/work_budget.h"
#include "tests/case_names.h"

namespace {

using newton::explain::CompanionOptions;
using newton::explain::OptionsAction;
using newton::explain::OptionsOutcome;

// Runs the real parser on a command line made of a program name in the first place, as main
// receives it, and then the arguments. The array holds pointers into the caller's strings, so
// those must outlive the call. No null pointer closes the array, so the count is its only bound.
OptionsOutcome parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"newton-roots-explain"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return newton::explain::parse_options(static_cast<int>(argv.size()), argv.data());
}

// The given flags are checked beside the values because a start of 1,1 that was typed and one left
// at its default hold the same numbers.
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
    // 0 stands for the option left out. Typed as --threads=0 it is refused, as the refusal cases
    // below check.
    EXPECT_EQ(options.threads, 0);  // as many as the machine runs at once
}

// Every value here differs from its default, so an option that was read but not stored would show.
// A start of one part sets the imaginary part to 0 instead of leaving the default 1. The window's
// separate value begins with a minus sign and must still be taken as a value, not as another
// option.
TEST(Options, EachSetsItsValueInEitherSpelling) {
    const OptionsOutcome outcome = parse({"--start=0", "--window", "-0.5,0.25,3", "--size=61x31", "--map-steps", "7",
                                          "--course-steps=0", "--picture-size=40x20", "--threads=3"});
    // The run stops here on a refusal, since the fields checked below would then tell nothing
    // about single options.
    ASSERT_EQ(outcome.action, OptionsAction::run);
    const CompanionOptions& options = outcome.options;
    EXPECT_TRUE(options.start_given);
    EXPECT_EQ(options.start_re, 0);
    EXPECT_EQ(options.start_im, 0);
    EXPECT_TRUE(options.window.given);
    // Both fractions are exact in binary, so plain equality with the parsed singles holds.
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

// A prefix is enough once one option alone begins with it: --st can only be --start, while --s
// would fit --size as well and is refused below. The closing -- is accepted when nothing follows
// it.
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
    // The parser may not return at --version, because a later --help still overrides it.
    EXPECT_EQ(parse({"--version", "--help"}).action, OptionsAction::help);
}

// A build without PNG support refuses the option itself, however well its value is formed.
TEST(Options, PictureWhereTheBuildHasIt) {
    const OptionsOutcome outcome = parse({"--picture", "basins.png"});
    if (newton::explain::png_available()) {
        ASSERT_EQ(outcome.action, OptionsAction::run);
        EXPECT_EQ(outcome.options.picture, "basins.png");
    } else {
        EXPECT_EQ(outcome.action, OptionsAction::refuse);
    }
}

// The narrowest window is the one whose neighbouring cells, the picture's where one is asked
// for, are still singles of their own where they lie farthest from 0.
TEST(Options, WindowAsNarrowAsItsCellsStayApart) {
    // The default map has 41 columns, so a width of 6e-6 puts its cells about 1.5e-7 apart.
    // Singles just above 1 are about 1.2e-7 apart, so neighbours stay distinct. A half width of
    // 1e-6 would bring the cells to about 5e-8 and is refused below.
    EXPECT_EQ(parse({"--window=1,1,3e-6"}).action, OptionsAction::run);
    EXPECT_EQ(parse({"--window=1e-40"}).action, OptionsAction::run);  // the spacing of singles is finer near 0
    // The default picture is 800 pixels wide: 2e-4 across them is 2.5e-7 a pixel, still wider than
    // the spacing of singles near 1.
    EXPECT_EQ(parse({"--window=1,1,1e-4", "--picture=basins.png"}).action,
              newton::explain::png_available() ? OptionsAction::run : OptionsAction::refuse);
    // Now a pixel is only 2.5e-8 wide, so the picture decides the refusal. The map alone would
    // pass, with its cells about 5e-7 apart.
    const OptionsOutcome picture = parse({"--window=1,1,1e-5", "--picture=basins.png"});
    EXPECT_EQ(picture.action, OptionsAction::refuse);
    // Without PNG support the refusal comes from the picture option, so the window is named only
    // where pictures exist.
    if (newton::explain::png_available()) {
        EXPECT_EQ(picture.argument, "--window=1,1,1e-5");
    }
}

// The picture's pixels as it lays them out: square, the window's half width the shorter side's,
// the longer side widened. A long narrow picture's pixels lie farther apart than its longer side
// alone would say, and the widened side must stay within the singles as the shorter one must.
struct PictureWindowCase {
    const char* name;
    // The window goes first, because the test expects a refusal to name the first argument. The
    // test adds the picture option itself.
    std::vector<std::string> arguments;
    const char* reason;  // the refusal's, or null where the run goes ahead
};

class PictureWindowCheck : public testing::TestWithParam<PictureWindowCase> {};

TEST_P(PictureWindowCheck, AsThePictureLaysItOut) {
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.emplace_back("--picture=basins.png");
    const OptionsOutcome outcome = parse(arguments);
    // Here the missing picture support refuses every case, even those that should run, so the
    // reasons are not compared.
    if (!newton::explain::png_available()) {
        EXPECT_EQ(outcome.action, OptionsAction::refuse);
        return;
    }
    if (GetParam().reason == nullptr) {
        EXPECT_EQ(outcome.action, OptionsAction::run) << (outcome.reason != nullptr ? outcome.reason : "");
    } else {
        EXPECT_EQ(outcome.action, OptionsAction::refuse);
        // The texts are compared, not the pointers, and a null reason fails.
        EXPECT_STREQ(outcome.reason, GetParam().reason);
        // The window is blamed even where the picture's proportions are what push it out of range.
        EXPECT_EQ(outcome.argument, GetParam().arguments.front());
    }
}

// In LongAndLow the half width 1e-4 belongs to the 100 pixel side, so a pixel is about 2e-6 wide
// and passes near 1. Dividing by the 4000 pixels instead would give 5e-8 and a wrong refusal.
// SquareTooNarrow has about 2e-8 a pixel. The largest single is about 3.4028e38, so a half width
// of 3.4e38 fits a square, but a 400x200 picture doubles it across to about 6.8e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureWindowCheck,
    testing::Values(PictureWindowCase{"LongAndLow", {"--window=1,0,1e-4", "--picture-size=4000x100"}, nullptr},
                    PictureWindowCase{"TallAndNarrow", {"--window=0,1,1e-4", "--picture-size=100x4000"}, nullptr},
                    PictureWindowCase{"SquareTooNarrow",
                                      {"--window=1,0,1e-5", "--picture-size=1000x1000"},
                                      newton::explain::texts::WINDOW_TOO_NARROW.c_str()},
                    PictureWindowCase{"WidestSquare", {"--window=3.4e38", "--picture-size=400x400"}, nullptr},
                    PictureWindowCase{"WidenedAcrossBeyondTheSingles",
                                      {"--window=3.4e38", "--picture-size=400x200"},
                                      newton::explain::texts::WINDOW_BEYOND_RANGE.c_str()},
                    PictureWindowCase{"WidenedUpBeyondTheSingles",
                                      {"--window=0,1e38,1.2e38", "--picture-size=200x400"},
                                      newton::explain::texts::WINDOW_BEYOND_RANGE.c_str()}),
    newton_tests::CaseName());

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string shown;  // the argument the message repeats
};

class Refusal : public testing::TestWithParam<RefusalCase> {};

// The argument shown depends on the spelling: the whole of --start=1e39 when joined by an equals
// sign, the value alone, as 257, when it stood separately, and the option's name when its value is
// missing. Only the presence of a reason is checked here, not its text.
TEST_P(Refusal, NamesTheArgument) {
    const OptionsOutcome outcome = parse(GetParam().arguments);
    EXPECT_EQ(outcome.action, OptionsAction::refuse);
    EXPECT_NE(outcome.reason, nullptr);
    EXPECT_EQ(outcome.argument, GetParam().shown);
}

// Several cases sit one past a limit whose last good value is accepted elsewhere in these tests:
// 66 columns after 65, 10001 map steps after 10000, a picture side of 4001 after 4000. A decimal
// comma turns 1,5,2 into three parts, where a start takes at most two. With 65 columns the window
// of half width 3e-6 has cells about 9e-8 apart near 1, too close. That window is refused although
// the size comes after it, so the check needs all options read first.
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
                    // Neighbouring cells of the map would be one single.
                    RefusalCase{"WindowTooNarrowForTheMap", {"--window=1,1,1e-6"}, "--window=1,1,1e-6"},
                    RefusalCase{"WindowTooNarrowForALargerMap", {"--window", "1,1,3e-6", "--size=65x21"}, "1,1,3e-6"},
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
    newton_tests::CaseName());

struct BudgetCase {
    const char* name;
    std::vector<std::string> arguments;
    bool refused;
    bool picture = true;  // the arguments ask for a picture
};

class WorkBudget : public testing::TestWithParam<BudgetCase> {};

// The figures after "(до " in a refusal's last detail: the picture size and the cap it suggests.
std::vector<std::string> suggestions(const OptionsOutcome& outcome) {
    std::vector<std::string> found;
    // The details must not be empty. The test asserts their number before it calls this.
    const std::string& line = outcome.details.back();
    // The two letters are one byte each in the message, so they are spelt as escapes to keep this
    // file's own encoding out of the match.
    for (std::size_t at = line.find("(\xe4\xee "); at != std::string::npos; at = line.find("(\xe4\xee ", at + 1)) {
        // Four bytes are skipped: the bracket, the two letters and the space. What remains up to
        // the closing bracket is the bare figure, such as 1999x2000, ready to be put after an
        // option's equals sign. With no closing bracket the rest of the line would be taken.
        const std::size_t start = at + 4;
        found.push_back(line.substr(start, line.find(')', start) - start));
    }
    return found;
}

// Cells times the cap beyond the budget is refused with the figures, which only a cap above the
// default reaches; the picture and the cap it suggests each fit the budget, and are the largest
// that do.
TEST_P(WorkBudget, RefusedBeyondItWithWhatFits) {
    const std::vector<std::string>& arguments = GetParam().arguments;
    // Only cases that ask for a picture are skipped, so the one that has just a map is checked in
    // every build.
    if (!newton::explain::png_available() && GetParam().picture) {
        GTEST_SKIP() << "no picture in this build";
    }
    const OptionsOutcome outcome = parse(arguments);
    if (!GetParam().refused) {
        EXPECT_EQ(outcome.action, OptionsAction::run);
        // A cap up to the default runs whatever the work comes to. The budget binds only above it.
        EXPECT_TRUE(outcome.options.map_step_cap <= newton::explain::DEFAULT_MAP_STEP_CAP ||
                    newton::explain::nominal_work(outcome.options) <= newton::explain::WORK_BUDGET);
        return;
    }
    // Both checks must stop the test, since the suggestions are read from the last detail.
    ASSERT_EQ(outcome.action, OptionsAction::refuse);
    ASSERT_EQ(outcome.details.size(), 2U);
    // The argument is composed by the parser, not repeated: LargestCap types no picture size and
    // still gets one named.
    EXPECT_TRUE(outcome.argument.starts_with("--picture-size=")) << outcome.argument;
    const std::vector<std::string> suggested = suggestions(outcome);
    ASSERT_EQ(suggested.size(), 2U) << outcome.details.back();
    std::vector<std::string> smaller_picture = arguments;
    // The suggestion is appended to the original arguments, so this relies on a later option
    // replacing an earlier one of the same name. The same holds for the cap below.
    smaller_picture.push_back("--picture-size=" + suggested[0]);
    EXPECT_EQ(parse(smaller_picture).action, OptionsAction::run) << suggested[0];
    std::vector<std::string> fewer_steps = arguments;
    fewer_steps.push_back("--map-steps=" + suggested[1]);
    EXPECT_EQ(parse(fewer_steps).action, OptionsAction::run) << suggested[1];
    // One step more must be refused, which shows the suggested cap to be the largest. For a
    // 4000x4000 picture it therefore cannot be below the default 100, as every cap up to 100 runs.
    fewer_steps.back() = "--map-steps=" + std::to_string(std::stoi(suggested[1]) + 1);
    EXPECT_EQ(parse(fewer_steps).action, OptionsAction::refuse) << suggested[1];
}

const std::string PICTURE = "--picture=basins.png";

// Leaving the map's few cells aside, 1999x2000 pixels at 200 steps make 799,600,000 and run, while
// 2000x2000 make 800,000,000 and are refused, so the pair encloses the budget closely. A 4000x4000
// picture makes twice that at the default cap and still runs, yet is refused at 101. The largest
// map alone, 65x99 at 10000 steps, makes only 64,350,000.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkBudget,
    testing::Values(
        BudgetCase{"Defaults", {PICTURE}, false},
        BudgetCase{"LargestMapAtTheLargestCapWithoutAPicture", {"--size=65x99", "--map-steps=10000"}, false, false},
        BudgetCase{"ScreenSizedPicture", {PICTURE, "--picture-size=1920x1080"}, false},
        BudgetCase{"LargestOfAllAtTheDefaultCap", {PICTURE, "--size=65x99", "--picture-size=4000x4000"}, false},
        BudgetCase{"HigherCapJustWithin", {PICTURE, "--picture-size=1999x2000", "--map-steps=200"}, false},
        BudgetCase{"HigherCapJustBeyond", {PICTURE, "--picture-size=2000x2000", "--map-steps=200"}, true},
        BudgetCase{
            "LargestPictureOneStepAboveTheDefault", {PICTURE, "--picture-size=4000x4000", "--map-steps=101"}, true},
        BudgetCase{"WidePicture", {PICTURE, "--picture-size=4000x700", "--map-steps=1000"}, true},
        BudgetCase{"LargestCap", {PICTURE, "--map-steps=10000"}, true},
        BudgetCase{"LargestOfAll", {PICTURE, "--size=65x99", "--map-steps=10000", "--picture-size=4000x4000"}, true}),
    newton_tests::CaseName());

}  // namespace
