// The teaching companion end to end: its recorded sections, the dialogue it shares with
// newton-roots byte for byte, and plain output where standard output is not a terminal.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/program_runner.h"

namespace {

const std::string FINAL_PROMPT = "Нажмите любую клавишу";

struct CaseEntry {
    std::string name;
    int status;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const CaseEntry& c) { return stream << c.name; }

// The names and exit statuses of a folder's cases.tsv, its heading skipped.
std::vector<CaseEntry> cases_of(const std::string& folder) {
    std::ifstream table(folder + "/cases.tsv");
    std::vector<CaseEntry> cases;
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        CaseEntry c;
        fields >> c.name >> c.status;
        cases.push_back(c);
    }
    return cases;
}

ProgramRun run_companion(const std::string& input, std::vector<std::string> environment = {"LC_ALL=C.UTF-8"}) {
    return run_program(
        {.program = NEWTON_ROOTS_EXPLAIN_PROGRAM, .input = input, .environment = std::move(environment)});
}

class RecordedCompanion : public testing::TestWithParam<CaseEntry> {};

TEST_P(RecordedCompanion, PrintsExactlyTheRecordedSections) {
    const std::string base = std::string(NEWTON_ROOTS_EXPLAIN_CASES) + "/" + GetParam().name;
    const ProgramRun run = run_companion(read_file(base + ".in"));
    EXPECT_EQ(run.out, read_file(base + ".out"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordedCompanion, testing::ValuesIn(cases_of(NEWTON_ROOTS_EXPLAIN_CASES)),
                         [](const auto& test) { return test.param.name; });

class SharedDialogue : public testing::TestWithParam<CaseEntry> {};

// Every recorded dialogue of newton-roots, up to and including its total line, then the sections
// and the same final prompt and exit status.
TEST_P(SharedDialogue, IsTheProgramsUpToTheTotalLine) {
    const std::string base = std::string(NEWTON_ROOTS_CASES) + "/" + GetParam().name;
    const std::string recorded = read_file(base + ".out");
    ASSERT_TRUE(recorded.ends_with(FINAL_PROMPT));
    const ProgramRun run = run_companion(read_file(base + ".in"));
    EXPECT_TRUE(run.out.starts_with(recorded.substr(0, recorded.size() - FINAL_PROMPT.size()))) << run.out;
    EXPECT_TRUE(run.out.ends_with(FINAL_PROMPT));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedDialogue, testing::ValuesIn(cases_of(NEWTON_ROOTS_CASES)),
                         [](const auto& test) { return test.param.name; });

TEST(Companion, RefusedInputAndNoRootsEndAsInTheProgram) {
    for (const std::string input : {"", "abc\n", "12\n", "2\n1 2x 2\n", "2\n0 1 2\n", "3\n1 2", "0\n5\n", "-3\n"}) {
        const ProgramRun program = run_program({.input = input});
        const ProgramRun companion = run_companion(input);
        EXPECT_EQ(companion.out, program.out) << input;
        EXPECT_EQ(companion.err, program.err) << input;
        EXPECT_EQ(companion.status, program.status) << input;
    }
}

// Deflations may overflow: the quotients the course shows hold values beyond the single range.
TEST(Companion, ValuesBeyondTheSingleRangeNeverPrintNanOrInf) {
    for (const std::string input : {"3\n3e38 -1 3e38 123.456\n", "4\n-3e38 -3 0 1 -3e38\n", "2\n1e-20 0 1e30\n",
                                    "3\n3e38 3e38 3e38 3e38\n", "9\n1e-30 0 0 0 0 0 0 0 0 3e38\n"}) {
        const ProgramRun run = run_companion(input);
        EXPECT_EQ(run.out.find("nan"), std::string::npos) << input << run.out;
        EXPECT_EQ(run.out.find("inf"), std::string::npos) << input << run.out;
        EXPECT_TRUE(run.status == 0 || run.status == 2) << input;
    }
}

TEST(Companion, WritesNoColourWhereOutputIsNotATerminal) {
    for (const char* term : {"TERM=xterm-256color", "TERM=dumb"}) {
        const ProgramRun run = run_companion("2\n1 -3 2\n", {"LC_ALL=C.UTF-8", term});
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << term;
        EXPECT_NE(run.out.find("  A  2 0i"), std::string::npos) << term << run.out;
    }
}

}  // namespace

namespace {

// What a root's verdict says of its search, told by its words.
enum class Approach {
    quadratic,              // "сходимость квадратичная"
    linear,                 // linear to the end, with the multiplicity
    linear_then_noise,      // linear, then rounding noise until the tolerance is met by chance
    linear_then_quadratic,  // linear from afar, then quadratic to one of close roots
    thrown_off,             // linear near a multiple root, thrown off by rounding to this root
    stalled,                // linear, then the cap: rounding errors near a multiple root
    settled,                // quadratic, then stopped at the single's spacing
    none,                   // "сходимости нет"
};

struct WordingCase {
    const char* name;
    std::string input;
    int slot;
    Approach approach;
    int multiplicity;  // where the approach has a linear part
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const WordingCase& c) { return stream << c.name; }

// The verdict lines of root line `slot`: from "x<slot>=" in the verdict section to the next root.
std::string verdict_of(const std::string& out, int slot) {
    const std::size_t section = out.find("Оценка каждого корня\n");
    const std::string start = "\nx" + std::to_string(slot) + "=";
    const std::size_t from = out.find(start, section);
    if (section == std::string::npos || from == std::string::npos) {
        return "";
    }
    std::size_t to = out.find("\nx", from + 1);
    const std::size_t map = out.find("\n\n", from + 1);
    to = to < map ? to : map;
    return out.substr(from + 1, to - from - 1);
}

bool has(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

class VerdictWording : public testing::TestWithParam<WordingCase> {};

TEST_P(VerdictWording, TellsThePhasesOfTheSearch) {
    const WordingCase& c = GetParam();
    const ProgramRun run = run_companion(c.input);
    // Words of one line may be broken onto the next: compare with the breaks as blanks.
    const std::string lines = verdict_of(run.out, c.slot);
    ASSERT_FALSE(lines.empty()) << run.out;
    std::string verdict;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const bool line_break = lines.compare(at, 3, "\n  ") == 0;
        verdict += line_break ? ' ' : lines[at];
        at += line_break ? 2 : 0;
    }
    const std::string m = "(1 - отношение) = " + std::to_string(c.multiplicity);
    const bool linear = has(verdict, "сходимость линейная");
    const bool first_linear = has(verdict, "сходимость сначала линейная, затем квадратичная");
    const bool quadratic = has(verdict, ": сходимость квадратичная");
    const bool noise = has(verdict, "допуск достигнут случайно");
    const bool stalled = has(verdict, "у кратного корня мешают ошибки округления");
    const bool spacing = has(verdict, "соседние числа одинарной точности");
    const bool close_roots = has(verdict, "издали близкие корни выглядят как один кратный");
    const bool thrown = has(verdict, "поиск блуждал у кратного корня");
    const bool settled = has(verdict, "поиск остановлен у соседних чисел одинарной точности");
    switch (c.approach) {
        case Approach::quadratic:
            EXPECT_TRUE(quadratic && !linear && !first_linear && !noise && !spacing) << verdict;
            break;
        case Approach::linear:
            EXPECT_TRUE(linear && has(verdict, m) && !noise && !stalled) << verdict;
            break;
        case Approach::linear_then_noise:
            EXPECT_TRUE(linear && has(verdict, m) && noise && !stalled) << verdict;
            break;
        case Approach::linear_then_quadratic:
            EXPECT_TRUE(first_linear && has(verdict, m) && close_roots && !noise) << verdict;
            break;
        case Approach::thrown_off:
            EXPECT_TRUE(first_linear && has(verdict, m) && thrown && !close_roots) << verdict;
            break;
        case Approach::stalled:
            EXPECT_TRUE(linear && has(verdict, m) && stalled) << verdict;
            break;
        case Approach::settled:
            EXPECT_TRUE(quadratic && settled && !spacing && !stalled && !noise) << verdict;
            break;
        case Approach::none:
            EXPECT_TRUE(has(verdict, ": сходимости нет") && !linear && !quadratic) << verdict;
            break;
    }
}

// The classroom cases where the last three ratios misled, and the families (X - r)^m (X - s).
INSTANTIATE_TEST_SUITE_P(
    Cases, VerdictWording,
    testing::Values(WordingCase{"DoubleRootBesideASimpleOne", "3\n1 -1 -1 1\n", 3, Approach::linear_then_noise, 2},
                    WordingCase{"TheSimpleRootAfterIt", "3\n1 -1 -1 1\n", 1, Approach::quadratic, 0},
                    WordingCase{"SquareOfXSquaredMinusOne", "4\n1 0 -2 0 1\n", 4, Approach::linear_then_noise, 2},
                    WordingCase{"SquareOfXSquaredPlusOne", "4\n1 0 2 0 1\n", 3, Approach::linear_then_noise, 2},
                    WordingCase{"SquareOfXSquaredPlusOneConjugate", "4\n1 0 2 0 1\n", 4, Approach::linear_then_noise,
                                2},
                    WordingCase{"DoubleRootAfterManySteps", "3\n1 -5 8 -4\n", 2, Approach::linear_then_noise, 2},
                    WordingCase{"TripleAndDoubleTriple", "5\n1 -10.5 42.75 -84.375 81 -30.375\n", 5,
                                Approach::linear_then_noise, 3},
                    WordingCase{"TripleAndDoubleDouble", "5\n1 -10.5 42.75 -84.375 81 -30.375\n", 1,
                                Approach::linear_then_quadratic, 2},
                    WordingCase{"TwoSimpleRootsFarOff", "2\n1 -2 1e8\n", 2, Approach::linear_then_quadratic, 2},
                    WordingCase{"RightToEveryDigit", "2\n1 -100 2000\n", 2, Approach::settled, 0},
                    WordingCase{"DoubleRootToTheEnd", "2\n1 -4 4\n", 2, Approach::linear, 2},
                    WordingCase{"TripleRootAtTheCap", "3\n1 -3 3 -1\n", 3, Approach::stalled, 3},
                    WordingCase{"StartPointWithoutAStep", "3\n1 -3 3 -1\n", 1, Approach::none, 0},
                    WordingCase{"CapOnTheDiagonal", "4\n1 0 0 0 -1\n", 4, Approach::none, 0},
                    WordingCase{"SimpleRoots", "2\n1 1 -2\n", 1, Approach::quadratic, 0},
                    WordingCase{"SimpleRootsOther", "2\n1 1 -2\n", 2, Approach::quadratic, 0},
                    WordingCase{"DoubleRootOfFamily", "3\n1 0 -3 2\n", 3, Approach::linear_then_noise, 2},
                    WordingCase{"SimpleRootOfDoubleFamily", "3\n1 0 -3 2\n", 1, Approach::quadratic, 0},
                    WordingCase{"TripleRootOfFamily", "4\n1 -1 -3 5 -2\n", 4, Approach::stalled, 3},
                    WordingCase{"QuadrupleRootOfFamily", "5\n1 -2 -2 8 -7 2\n", 4, Approach::stalled, 4},
                    WordingCase{"ThrownOffTheQuadrupleRoot", "5\n1 -2 -2 8 -7 2\n", 5, Approach::thrown_off, 4},
                    WordingCase{"OtherSimpleRoots", "2\n1 -3.5 1.5\n", 2, Approach::quadratic, 0},
                    WordingCase{"OtherDoubleRoot", "3\n1 -4 3.25 -0.75\n", 2, Approach::linear_then_noise, 2},
                    WordingCase{"OtherTripleRoot", "4\n1 -4.5 5.25 -2.375 0.375\n", 4, Approach::stalled, 3},
                    WordingCase{"OtherQuadrupleRoot", "5\n1 -5 7.5 -5 1.5625 -0.1875\n", 4, Approach::stalled, 4}),
    [](const auto& test) { return test.param.name; });

}  // namespace

namespace {

ProgramRun run_with(const std::vector<std::string>& arguments, const std::string& input = "2\n1 -3 2\n") {
    return run_program({.program = NEWTON_ROOTS_EXPLAIN_PROGRAM, .input = input, .arguments = arguments});
}

TEST(CompanionOptions, AMalformedOneIsRefusedBeforeAnyDialogue) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{{"--bogus"},
                                                                                           {"--size=100x5"},
                                                                                           {"--start=1,5,2"},
                                                                                           {"2"},
                                                                                           {"--s"},
                                                                                           {"--window"},
                                                                                           {"--map-steps=x"},
                                                                                           {"--start=\x1b[31m"}}) {
        const ProgramRun run = run_with(arguments);
        EXPECT_EQ(run.status, 1) << arguments[0];
        EXPECT_EQ(run.out, "") << arguments[0];
        EXPECT_TRUE(run.err.starts_with("newton-roots-explain: ")) << run.err;
        EXPECT_TRUE(run.err.ends_with("Подробнее: newton-roots-explain --help\n")) << run.err;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    }
    const ProgramRun comma = run_with({"--start=1,5,2"});
    EXPECT_NE(comma.err.find("с десятичной точкой"), std::string::npos) << comma.err;
}

TEST(CompanionOptions, HelpAndVersionWithoutADialogue) {
    const ProgramRun help = run_with({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Использование: newton-roots-explain [ПАРАМЕТР]...\n")) << help.out;
    for (const char* option : {"--start=", "--window=", "--size=", "--map-steps=", "--course-steps=", "--picture=",
                               "--picture-size=", "--threads=", "--help", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(help.err, "");
    const ProgramRun version = run_with({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("newton-roots-explain ")) << version.out;
}

// Every line of the companion, its course, verdicts, map and help, fits 80 columns.
TEST(CompanionOptions, EveryLineWithinEightyColumns) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
        {{"--help"}, ""},
        {{}, "9\n1 -45 870 -9450 63273 -269325 723680 -1172700 1026576 -362880\n"},
        {{}, "3\n-34.9 7613 1.659 -0.031\n"},
        {{}, "1\n2e19 -4e19\n"},
        {{}, "9\n7 -15.75 18 0 0 0 0 0 0 1000\n"},
        {{}, "5\n1 -10.5 42.75 -84.375 81 -30.375\n"},
        {{"--size=65x31", "--window=-1.23456e-07,1.23456e-07,1.23456e-07"}, "2\n1 0 1e-26\n"},
        {{"--start=-1.23456e-07,-1.23456e-07", "--course-steps=0"}, "3\n1 -3 6 5\n"}};
    for (const auto& [arguments, input] : runs) {
        const ProgramRun run = run_with(arguments, input);
        std::size_t from = 0;
        while (from < run.out.size()) {
            std::size_t to = run.out.find('\n', from);
            to = to == std::string::npos ? run.out.size() : to;
            const std::string line = run.out.substr(from, to - from);
            std::size_t columns = 0;
            for (const char byte : line) {
                columns += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
            }
            EXPECT_LE(columns, 80U) << input << line;
            from = to + 1;
        }
    }
}

TEST(CompanionOptions, MapWindowSizeAndCapAsAsked) {
    const ProgramRun run = run_with({"--window=1.5,0,1", "--size=9x3", "--map-steps=1", "--start=5,5"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("не более 1 итерации на точку\n"
                           " 1 .........\n"
                           " 0 ..A...B..\n"
                           "-1 .........\n"
                           "   0.5   2.5\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  .  ни к одному корню за 1 итерацию\n"
                           "     начальная точка 5 5i (вне карты)\n"),
              std::string::npos)
        << run.out;
}

TEST(CompanionOptions, StepsShownAtEachEndOfALongSearch) {
    const ProgramRun run = run_with({"--course-steps=1"}, "2\n1 -4 4\n");
    EXPECT_NE(run.out.find("  ... пропущено итераций: 19\n"), std::string::npos) << run.out;
    const ProgramRun all = run_with({"--course-steps=11"}, "2\n1 -4 4\n");
    EXPECT_EQ(all.out.find("пропущено"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("        20  2 1.90735e-06i"), std::string::npos) << all.out;
}

}  // namespace

#ifdef NEWTON_ROOTS_HAVE_PNG
#include <png.h>
#include <unistd.h>

#include <cstring>

#include "tests/unit/picture_colours.h"

namespace {

newton::explain::Raster read_png(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    newton::explain::Raster raster;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return raster;
    }
    image.format = PNG_FORMAT_RGB;
    raster.width = static_cast<int>(image.width);
    raster.height = static_cast<int>(image.height);
    raster.pixels.resize(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height));
    if (png_image_finish_read(&image, nullptr, raster.pixels.data(), 0, nullptr) == 0) {
        raster = {};
    }
    png_image_free(&image);
    return raster;
}

// The rows of the text map: the cells after each row's label.
std::vector<std::string> text_map_rows(const std::string& out, int rows, int columns) {
    std::vector<std::string> cells;
    std::size_t at = out.find("итераций на точку\n");
    at = out.find('\n', at) + 1;
    for (int row = 0; row < rows; ++row) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        cells.push_back(line.substr(line.size() - static_cast<std::size_t>(columns)));
        at = end + 1;
    }
    return cells;
}

struct PictureRun {
    const char* name;
    std::string input;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const PictureRun& c) { return stream << c.name; }

class CompanionPicture : public testing::TestWithParam<PictureRun> {};

// The picture file at the text map's size shows the text map's root in every cell no mark covers.
TEST_P(CompanionPicture, AtTheTextMapsSizeShowsTheSameRootInEveryCell) {
    const std::string path = testing::TempDir() + "basins-" + GetParam().name + ".png";
    const ProgramRun run = run_with({"--picture=" + path, "--picture-size=41x21"}, GetParam().input);
    ASSERT_NE(run.out.find("Картина бассейнов записана в файл " + path), std::string::npos) << run.out << run.err;
    const newton::explain::Raster picture = read_png(path);
    unlink(path.c_str());
    ASSERT_EQ(picture.width, 41);
    ASSERT_GT(picture.height, 21);
    const std::vector<std::string> rows = text_map_rows(run.out, 21, 41);
    int compared = 0;
    for (int row = 0; row < 21; ++row) {
        for (int column = 0; column < 41; ++column) {
            const char letter = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const int shown = newton::explain::root_of_pixel(picture.at(column, row), 26);
            ASSERT_NE(shown, newton::explain::UNKNOWN_PIXEL) << row << " " << column;
            if (shown == newton::explain::MARK_PIXEL || letter == '*') {
                continue;
            }
            int expected = letter - 'A';
            if (letter == '.' || letter == '^' || letter == '_') {
                expected = letter == '.'   ? newton::explain::NO_ROOT
                           : letter == '^' ? newton::explain::OVERFLOW_PIXEL
                                           : newton::explain::UNDERFLOW_PIXEL;
            }
            EXPECT_EQ(shown, expected) << row << " " << column;
            ++compared;
        }
    }
    EXPECT_GT(compared, 41 * 21 / 2);  // the marks of nine roots cover the rest
}

INSTANTIATE_TEST_SUITE_P(Cases, CompanionPicture,
                         testing::Values(PictureRun{"CubeRoots", "3\n1 0 0 -1\n"},
                                         PictureRun{"FourthRoots", "4\n1 0 0 0 -1\n"},
                                         PictureRun{"NinthRoots", "9\n1 0 0 0 0 0 0 0 0 -1\n"},
                                         PictureRun{"TripleRoot", "3\n1 -3 3 -1\n"}),
                         [](const auto& test) { return test.param.name; });

TEST(CompanionPicture, NoneWithoutRoots) {
    const std::string path = testing::TempDir() + "basins-none.png";
    const ProgramRun run = run_with({"--picture=" + path}, "0\n5\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("картина бассейнов не записана"), std::string::npos) << run.err;
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(CompanionPicture, AFileThatCannotBeWrittenIsAnOutputFailure) {
    const ProgramRun run = run_with({"--picture=/nonexistent-folder/basins.png"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("не удалось записать картину бассейнов"), std::string::npos) << run.err;
}

}  // namespace
#endif
