// The teaching companion end to end: its recorded sections, the dialogue it shares with
// newton-roots byte for byte, and plain output where standard output is not a terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "solver/verdict.h"
#include "tests/case_names.h"
#include "tests/program/program_runner.h"
#include "tests/program/recorded_cases.h"

namespace {

// The prompt carries no line feed, so a test that asks for output ending with it also checks that
// nothing follows, not even a newline. Its size() counts UTF-8 bytes, as substr does, so the two
// can be combined to cut it off a recorded dialogue.
const std::string FINAL_PROMPT = "Нажмите любую клавишу";

// The default asks for a UTF-8 locale, since the expected texts are Cyrillic. A caller that passes
// its own list replaces the default as a whole and has to repeat LC_ALL, as the colour test does.
ProgramRun run_companion(const std::string& input, std::vector<std::string> environment = {"LC_ALL=C.UTF-8"}) {
    return run_program(
        {.program = NEWTON_ROOTS_EXPLAIN_PROGRAM, .input = input, .environment = std::move(environment)});
}

class RecordedCompanion : public testing::TestWithParam<RecordedCase> {};

// The whole output is compared byte for byte, map and verdicts included, so a change of wording,
// spacing or number format in the companion means recording the .out files again. Standard error
// is checked apart, so a stray warning fails the case even when the sections are right.
TEST_P(RecordedCompanion, PrintsExactlyTheRecordedSections) {
    const std::string base = std::string(NEWTON_ROOTS_EXPLAIN_CASES) + "/" + GetParam().name;
    const ProgramRun run = run_companion(read_file(base + ".in"));
    EXPECT_EQ(run.out, read_file(base + ".out"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordedCompanion, testing::ValuesIn(recorded_cases(NEWTON_ROOTS_EXPLAIN_CASES)),
                         newton_tests::CaseName());

class SharedDialogue : public testing::TestWithParam<RecordedCase> {};

// Every recorded dialogue of newton-roots, up to and including its total line, then the sections
// and the same final prompt and exit status.
TEST_P(SharedDialogue, IsTheProgramsUpToTheTotalLine) {
    const std::string base = std::string(NEWTON_ROOTS_CASES) + "/" + GetParam().name;
    const std::string recorded = read_file(base + ".out");
    // This has to stop the test rather than just record a failure: the cut below subtracts the
    // prompt's size from the recording's, which is meaningful only when the recording ends with
    // that prompt.
    ASSERT_TRUE(recorded.ends_with(FINAL_PROMPT));
    const ProgramRun run = run_companion(read_file(base + ".in"));
    // Only the part before the prompt can be a common prefix, because the companion puts its
    // sections between the total line and the prompt. The end is therefore checked by itself on
    // the next line.
    EXPECT_TRUE(run.out.starts_with(recorded.substr(0, recorded.size() - FINAL_PROMPT.size()))) << run.out;
    EXPECT_TRUE(run.out.ends_with(FINAL_PROMPT));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedDialogue, testing::ValuesIn(recorded_cases(NEWTON_ROOTS_CASES)),
                         newton_tests::CaseName());

// These inputs leave nothing to explain, so the companion must add no section at all: output,
// errors and status are compared for equality with a live run of the main program, not with a
// recording.
TEST(Companion, RefusedInputAndNoRootsEndAsInTheProgram) {
    // The inputs cover no input at all, text instead of a number, a malformed coefficient (2x), a
    // leading zero coefficient, input that ends after two of the four coefficients of a cubic, and
    // degree 0, which is accepted but has no roots.
    for (const std::string input : {"", "abc\n", "12\n", "2\n1 2x 2\n", "2\n0 1 2\n", "3\n1 2", "0\n5\n", "-3\n"}) {
        const ProgramRun program = run_program({.input = input});
        const ProgramRun companion = run_companion(input);
        EXPECT_EQ(companion.out, program.out) << input;
        EXPECT_EQ(companion.err, program.err) << input;
        EXPECT_EQ(companion.status, program.status) << input;
    }
}

struct LineCase {
    const char* name;
    std::string input;
    int times;  // how many searches keep one real part
};

class StartPointLine : public testing::TestWithParam<LineCase> {};

// A search whose iterates all keep the start point's real part and reach no root is told why:
// the roots are symmetric about the line. One that reaches a root on the line is not.
TEST_P(StartPointLine, SaidWhereTheIteratesKeepOneRealPart) {
    const ProgramRun run = run_companion(GetParam().input);
    const std::string line =
        "  приближения остаются на прямой Re z = 1: корни симметричны относительно неё, и\n"
        "    шаг Ньютона с неё не уводит, а корня на ней нет\n";
    int times = 0;
    for (auto at = run.out.find(line); at != std::string::npos; at = run.out.find(line, at + 1)) {
        ++times;
    }
    EXPECT_EQ(times, GetParam().times) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, StartPointLine,
                         testing::Values(LineCase{"RootsThreeAndMinusOne", "2\n1 -2 -3\n", 1},
                                         LineCase{"ScaledAlike", "2\n1.5 -3 1\n", 1},
                                         // The quotient x^2 - 2x - 15 left after the roots 1 and 1 (roots 5 and -3).
                                         LineCase{"AQuotientAfterADeflation", "4\n1 -4 -10 28 -15\n", 1},
                                         // The pair 1 +- 10000i lies on the line and is reached along it.
                                         LineCase{"ConjugatePairOnTheLine", "2\n1 -2 1e8\n", 0},
                                         LineCase{"RootsOneAndTwo", "2\n1 -3 2\n", 0},
                                         LineCase{"Diagonal", "4\n1 0 0 0 -1\n", 0},
                                         // (X - 1)^2: the iterates keep Re z = 1 and reach the root on it.
                                         LineCase{"DoubleRootOnTheLine", "2\n1 -2 1\n", 0}),
                         newton_tests::CaseName());

// Deflations may overflow: the quotients the course shows hold values beyond the single range.
TEST(Companion, ValuesBeyondTheSingleRangeNeverPrintNanOrInf) {
    // The inputs sit near the single's largest value, about 3.4e38, or force ratios past it: 1e30
    // over 1e-20 is 1e50. The test is about what gets printed, so it doesn't fix which of the two
    // accepted statuses a case ends with.
    for (const std::string input : {"3\n3e38 -1 3e38 123.456\n", "4\n-3e38 -3 0 1 -3e38\n", "2\n1e-20 0 1e30\n",
                                    "3\n3e38 3e38 3e38 3e38\n", "9\n1e-30 0 0 0 0 0 0 0 0 3e38\n"}) {
        const ProgramRun run = run_companion(input);
        // The companion's own prose is Russian, so these Latin letters in its output would come
        // from a printed number. The streams of the standard library write them in lower case by
        // default.
        EXPECT_EQ(run.out.find("nan"), std::string::npos) << input << run.out;
        EXPECT_EQ(run.out.find("inf"), std::string::npos) << input << run.out;
        EXPECT_TRUE(run.status == 0 || run.status == 2) << input;
    }
}

TEST(Companion, WritesNoColourWhereOutputIsNotATerminal) {
    // Both kinds of terminal are named because TERM must not decide: output goes to the runner and
    // not to a terminal, so even a terminal known for colours gets plain text.
    for (const char* term : {"TERM=xterm-256color", "TERM=dumb"}) {
        const ProgramRun run = run_companion("2\n1 -3 2\n", {"LC_ALL=C.UTF-8", term});
        // The escape byte opens every ANSI colour sequence, so its absence rules out all of them
        // without listing any.
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << term;
        // This guards against an empty success: the legend entry of root A must be there, with no
        // colour code between its letter and its value. Without it a run that printed no map would
        // pass the check above.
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
    // The number printed in "x1=", "x2=" and so on, counted from 1, not the order of search. The
    // first search fills the highest slot: for (x - 1)^3 slot 3 holds the search that used up the
    // cap, and slot 1 still holds the start point.
    int slot;
    Approach approach;
    int multiplicity;  // where the approach has a linear part
};

// The verdict lines of root line `slot`: from "x<slot>=" in the verdict section to the next root.
std::string verdict_of(const std::string& out, int slot) {
    // The search for the root starts at this heading because the dialogue before it can print
    // "x1=" too. The heading's own line feed lies within the searched range, so a root directly
    // below the heading still matches the "\n" that start begins with.
    const std::size_t section = out.find("Оценка каждого корня\n");
    // The equals sign closes the number, so slot 1 can't match a line such as "x10=".
    const std::string start = "\nx" + std::to_string(slot) + "=";
    const std::size_t from = out.find(start, section);
    // A missing section and a missing root both give an empty string, which the callers turn into
    // a failed assertion showing the whole output. A missing section also makes the second search
    // fail, since it then starts at npos.
    if (section == std::string::npos || from == std::string::npos) {
        return "";
    }
    // Both searches begin one past the root's own line feed, otherwise the first would find this
    // root again. The last root has no successor and ends at the blank line after the section.
    // npos is the largest value, so taking the smaller position works when one of them is missing,
    // and when both are, substr runs to the end.
    std::size_t to = out.find("\nx", from + 1);
    const std::size_t map = out.find("\n\n", from + 1);
    to = to < map ? to : map;
    // The slice drops the leading line feed and stops before the closing one, so the text begins
    // with "x" and its remaining line feeds are the breaks inside the verdict.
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
    // A line feed with two blanks becomes one blank: the body skips two bytes and the loop's own
    // increment the third. Any indent beyond two blanks is kept. Copying single bytes is harmless
    // to Cyrillic, since no byte of a multibyte UTF-8 character equals a line feed.
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const bool line_break = lines.compare(at, 3, "\n  ") == 0;
        verdict += line_break ? ' ' : lines[at];
        at += line_break ? 2 : 0;
    }
    // The estimate is written with one decimal; it rounds to the multiplicity the ratio suggests.
    const std::string about = "(1 - отношение), примерно ";
    const std::size_t estimate_at = verdict.find(about);
    // Three bytes hold one digit, the point and one decimal, as in "2.9". The phrase in front is
    // long and may be broken across lines in the output, so this works only on the joined text.
    const std::string estimate = estimate_at == std::string::npos ? "" : verdict.substr(estimate_at + about.size(), 3);
    // A wrong or absent estimate becomes "?", a mark the verdict isn't expected to contain, so
    // every has(verdict, m) below then fails. With multiplicity 2, "2.1" rounds to 2 and is kept,
    // while "2.9" rounds to 3 and turns into "?". Cases without a linear part don't look at m.
    const std::string m = estimate.empty() || std::lround(std::stod(estimate)) != c.multiplicity ? "?" : estimate;
    // The plain linear phrase isn't contained in the "first linear, then quadratic" one, because a
    // word stands between, so linear and first_linear tell the two kinds apart.
    const bool linear = has(verdict, "сходимость линейная");
    const bool first_linear = has(verdict, "сходимость сначала линейная, затем квадратичная");
    // The colon ties the phrase to the head of the verdict, straight after the root's value, so a
    // later sentence that mentions quadratic convergence doesn't count.
    const bool quadratic = has(verdict, ": сходимость квадратичная");
    const bool noise = has(verdict, "допуск достигнут случайно");
    const bool stalled = has(verdict, "у кратного корня мешают ошибки округления");
    // This looks for the nominative and settled, below, for the genitive of the same words. They
    // are different byte strings, so a settled verdict doesn't set spacing by itself.
    const bool spacing = has(verdict, "соседние числа одинарной точности");
    const bool close_roots = has(verdict, "издали близкие корни выглядят как один кратный");
    const bool thrown = has(verdict, "поиск блуждал у кратного корня");
    const bool settled = has(verdict, "поиск остановлен у соседних чисел одинарной точности");
    // Besides the phrase it needs, a branch denies phrases of neighbouring approaches, so a
    // verdict that mixes two explanations fails. The two that begin linear and end quadratic share
    // their headline and differ only in the reason given: close roots seen from afar, or a search
    // thrown off a multiple root.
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
    newton_tests::CaseName());

// What a root's verdict says of its figures, as whole phrases (a line's breaks read as blanks).
struct FigureCase {
    const char* name;
    std::string input;
    int slot;
    // Phrases are looked for one by one, so their order in the verdict isn't checked. They are
    // written with single blanks even where the program breaks the line.
    std::vector<std::string> said;
    std::vector<std::string> not_said;
};

class VerdictFigures : public testing::TestWithParam<FigureCase> {};

TEST_P(VerdictFigures, SayWhatTheFiguresAreFor) {
    const FigureCase& c = GetParam();
    const ProgramRun run = run_companion(c.input);
    std::string verdict;
    const std::string lines = verdict_of(run.out, c.slot);
    ASSERT_FALSE(lines.empty()) << run.out;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        // Here the whole indent goes, whatever its depth, because the phrases may cross lines
        // indented by more than two. In "a\n    b" the line feed is at 1 and the text resumes at
        // 6: one blank is added, at becomes 5 and the loop moves on to 6.
        const std::size_t indent = lines.compare(at, 1, "\n") == 0 ? lines.find_first_not_of(' ', at + 1) : at;
        verdict += indent != at ? ' ' : lines[at];
        at = indent != at ? indent - 1 : at;
    }
    for (const std::string& words : c.said) {
        EXPECT_TRUE(has(verdict, words)) << words << "\n" << verdict;
    }
    for (const std::string& words : c.not_said) {
        EXPECT_FALSE(has(verdict, words)) << words << "\n" << verdict;
    }
    // The note is looked for in the raw output, not in the joined verdict, which is why its line
    // feed and the blank after it are spelled out. It is required in every case of the suite.
    EXPECT_TRUE(has(run.out,
                    "(оценки - для чисел в памяти; достижимая точность - то, что одинарная точность\n"
                    " гарантирует в худшем случае, на деле корни обычно точнее)"));
}

// Some expected strings have the factor multiplied in: 1.43051e-06 * 8 gives the 1.14441e-05
// expected of a simple root. Another factor stops the build here, which says more than a mismatch
// of digits would.
static_assert(newton::ACCURACY_FACTOR == 8, "the figures below are for the factor 8");

// The single held, which six digits only round; the multiplicity a ratio suggests beside the one
// proven; a copy of a root the cap left unsearched.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerdictFigures,
    testing::Values(
        FigureCase{"StoredRealRoot",
                   "3\n1 0 -2 2\n",
                   1,
                   {"x1=-1.76929 0i (в памяти: -1.76929235 0i): сходимость квадратичная",
                    "до корня от числа в памяти не больше 3.45109e-10", "достижимая точность в худшем случае"},
                   {"доказанная"}},
        FigureCase{"StoredPair", "3\n1 0 0 -1\n", 2, {"(в памяти: -0.5 0.866025388i)"}, {}},
        FigureCase{"ExactNeedsNoStoredDigits", "2\n1 -3 2\n", 1, {"x1=2 0i: сходимость"}, {"в памяти:"}},
        FigureCase{"TripleBesideTwoRoots",
                   "5\n1 14 78 216.25 298.4375 164.0625\n",
                   3,
                   {"m = 1 / (1 - отношение), примерно 3.6", "строки x3, x4 - один корень кратности 3",
                    "верна доказанная кратность 3, а не оценка по отношению поправок: на поиск влияют", "допустимо до",
                    "(точность не достигнута): дальше от корня, чем допустимо"},
                   {}},
        FigureCase{"DoubleBesideTwoRoots",
                   "4\n1 -11 44.25 -76.5 47.25\n",
                   3,
                   {"примерно 2.9", "строки x2, x3 - один корень кратности 2", "верна доказанная кратность 2",
                    "(точность не достигнута): дальше от корня, чем допустимо"},
                   {}},
        FigureCase{"EstimateAgreesWithTheProof",
                   "3\n1 -3 3 -1\n",
                   2,
                   {"примерно 3.0", "строки x2, x3 - один корень кратности 3"},
                   {"верна доказанная"}},
        // A simple root's line allows the rule's factor (8) times its accuracy.
        FigureCase{"SimpleRootFactorAsIs",
                   "2\n1 -3 2\n",
                   2,
                   {"достижимая точность в худшем случае 1.43051e-06, допустимо до 1.14441e-05"},
                   {"(точность не достигнута)"}},
        FigureCase{"CopyNeverSearched",
                   "3\n1 -3 3 -1\n",
                   1,
                   {"x1=1 1i: сходимости нет", "(точность не достигнута): этот корень не искали: предел " +
                                                   std::to_string(newton::ITERATION_CAP) + " итераций исчерпан раньше"},
                   {"в памяти:"}}),
    newton_tests::CaseName());

ProgramRun run_with_start(const std::string& input, const std::string& start) {
    return run_program({.program = NEWTON_ROOTS_EXPLAIN_PROGRAM,
                        .input = input,
                        .arguments = {start},
                        .environment = {"LC_ALL=C.UTF-8"}});
}

// The section's text with each line break and the indent after it read as one blank.
std::string unwrapped(const std::string& text) {
    std::string flat;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n') {
            const std::size_t next = text.find_first_not_of(' ', at + 1);
            flat += ' ';
            at = (next == std::string::npos ? text.size() : next) - 1;
        } else {
            flat += text[at];
        }
    }
    return flat;
}

// The number written right after `words` in `text`, from `from` on; NaN where there is none.
double number_after(const std::string& text, const std::string& words, std::size_t from = 0) {
    const std::size_t at = text.find(words, from);
    return at == std::string::npos ? std::nan("") : std::strtod(text.c_str() + at + words.size(), nullptr);
}

struct SettleCase {
    const char* name;
    std::string input;
    int search;      // the search that settled
    bool in_noise;   // stopped by the noise of p(z), not within the spacings
    float reported;  // the single it stored, whose spacing the course names
};

class SettledSearch : public testing::TestWithParam<SettleCase> {};

// What the course says stopped a settled search is read against the figures: the spacing of the
// stored single, the corrections in spacings, |p(z)| against the noise bound.
TEST_P(SettledSearch, SaysWhatStoppedItWithTheFigures) {
    const SettleCase& c = GetParam();
    const ProgramRun run = run_companion(c.input);
    const std::size_t search = run.out.find("Поиск " + std::to_string(c.search) + ":");
    const std::size_t next = run.out.find("Поиск " + std::to_string(c.search + 1) + ":");
    ASSERT_NE(search, std::string::npos) << run.out;
    const std::string course = unwrapped(run.out.substr(search, next - search));
    const std::size_t end = course.find("Итог: поиск остановлен: ");
    ASSERT_NE(end, std::string::npos) << course;
    // The spacing of singles at the stored point: 2^(e - 23) for its exponent e.
    int exponent = 0;
    std::frexp(c.reported, &exponent);
    const double spacing = std::ldexp(1.0, exponent - 24);
    // Written with six digits.
    EXPECT_NEAR(number_after(course, "(шаг сетки у z: ", end) / spacing, 1, 1e-5) << course;
    const double least = number_after(course, ", поправки от ", end);
    const double most = number_after(course, " до ", course.find(", поправки от ", end));
    EXPECT_LE(least, most) << course;
    EXPECT_EQ(has(course, "в пределах шума округления 2 n u S(|z|)"), c.in_noise) << course;
    if (c.in_noise) {
        EXPECT_GT(most, 4) << course;
        EXPECT_LE(number_after(course, "но |p(z)| не больше ", end),
                  number_after(course, "в пределах шума округления 2 n u S(|z|) = ", end))
            << course;
    } else {
        EXPECT_LE(most, 4) << course;
    }
    const std::string verdicts = unwrapped(run.out.substr(run.out.find("Оценка каждого корня")));
    EXPECT_EQ(has(verdicts, "поиск остановлен в шуме округления p(z)"), c.in_noise) << verdicts;
    EXPECT_EQ(has(verdicts, "поиск остановлен у соседних чисел одинарной точности"), !c.in_noise) << verdicts;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettledSearch,
                         testing::Values(SettleCase{"WilkinsonSevenAtTwo",
                                                    "7\n1 -28 322 -1960 6769 -13132 13068 -5040\n", 1, true,
                                                    2.00000334F},
                                         SettleCase{"RightToEveryDigit", "2\n1 -100 2000\n", 1, false, 27.6393F}),
                         newton_tests::CaseName());

// The cycle's count of the steps left is the run's own: the search after it starts at the next
// number.
TEST(Companion, StepsLeftInACycleAreTheCountedOnes) {
    const ProgramRun run = run_companion("7\n1 -28 322 -1960 6769 -13132 13068 -5040\n");
    EXPECT_TRUE(has(run.out,
                    "точно совпало с приближением итерации 16\n"
                    "  Это цикл периода 3; дальше он повторяется, итераций до конца поиска: 5\n"))
        << run.out;
    EXPECT_TRUE(has(run.out, "        24  1 1i")) << run.out;
}

// X^9: every line stands for the root 0 of multiplicity 9, and no line's words say otherwise; a
// ratio's estimate is the proven multiplicity or the copies left in the quotient it was made on.
TEST(Companion, OneMultiplicityPerLineOfAMonomial) {
    const ProgramRun run = run_companion("9\n1 0 0 0 0 0 0 0 0 0\n");
    for (int slot = 1; slot <= 9; ++slot) {
        const std::string verdict = unwrapped(verdict_of(run.out, slot));
        ASSERT_FALSE(verdict.empty()) << run.out;
        EXPECT_TRUE(has(verdict, "строки x1, x2, x3, x4, x5, x6, x7, x8, x9 - один корень 0 кратности 9")) << verdict;
        EXPECT_FALSE(has(verdict, "сходимости нет")) << verdict;
        EXPECT_FALSE(has(verdict, "вблизи этот корень простой")) << verdict;
        EXPECT_FALSE(has(verdict, "верна доказанная")) << verdict;
        const double estimate = number_after(verdict, "(1 - отношение), примерно ");
        ASSERT_FALSE(std::isnan(estimate)) << verdict;
        const double copies = number_after(verdict, ", на котором шёл поиск: в нём у корня ");
        EXPECT_EQ(std::lround(estimate), std::isnan(copies) ? 9 : std::lround(copies)) << verdict;
    }
}

// What a deflation drops is printed: from the start point 0, X^3 - 2X + 2 is divided by X - 0
// and its constant 2 is the remainder; a complex decision at degree 1 says that nothing divides.
TEST(Companion, TellsTheRemainderEachDeflationDrops) {
    const ProgramRun cycle = run_with_start("3\n1 0 -2 2\n", "--start=0");
    EXPECT_TRUE(has(unwrapped(cycle.out),
                    "деление на X - r, r = 0 остаток деления, p(r) в одинарной точности, "
                    "отброшен: 2 частное степени 2: 1 0 -2"))
        << cycle.out;
    const ProgramRun triple = run_companion("3\n1 -3 3 -1\n");
    const std::string course = unwrapped(triple.out);
    EXPECT_TRUE(has(course,
                    "Корень признан комплексным, но многочлен степени 1 на квадратный множитель не делится: "
                    "дефляция вычисляет только c[1] = a1 + 2x c[0] = 0.996953 и оставляет степень -1"))
        << triple.out;
}

// A typed coefficient that memory holds as another decimal at the digits typed is named.
TEST(Companion, SaysWhereMemoryHoldsAnotherCoefficientThanTyped) {
    const std::string lost = unwrapped(run_companion("2\n1 -10000.0001 1\n").out);
    EXPECT_TRUE(has(lost, "введено a1 = -10000.0001, а в памяти ближайшее к нему число одинарной точности -10000"))
        << lost;
    EXPECT_FALSE(has(unwrapped(run_companion("2\n1 0.1 -3\n").out), "введено a")) << lost;
}

}  // namespace

namespace {

// The default input has the roots 2 and 1, so a test of options gets a complete, successful
// dialogue unless the option itself prevents it.
ProgramRun run_with(const std::vector<std::string>& arguments, const std::string& input = "2\n1 -3 2\n") {
    return run_program({.program = NEWTON_ROOTS_EXPLAIN_PROGRAM, .input = input, .arguments = arguments});
}

TEST(CompanionOptions, AMalformedOneIsRefusedBeforeAnyDialogue) {
    // The list mixes an unknown name, values of the wrong form, a bare argument, the abbreviation
    // --s, which could begin both --start and --size, an option without its value, and a value
    // that carries a terminal escape.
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
        // Valid input is waiting in each run, so empty output shows that the arguments are checked
        // before the first prompt is written.
        EXPECT_EQ(run.out, "") << arguments[0];
        EXPECT_TRUE(run.err.starts_with("newton-roots-explain: ")) << run.err;
        EXPECT_TRUE(run.err.ends_with("Подробнее: newton-roots-explain --help\n")) << run.err;
        // An argument is echoed in the message, so a raw escape in it could recolour or garble the
        // user's terminal. It has to appear in a printable form, whose exact spelling the next
        // test fixes.
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    }
    const ProgramRun comma = run_with({"--start=1,5,2"});
    EXPECT_NE(comma.err.find("с десятичной точкой"), std::string::npos) << comma.err;
}

// A refused option's first line as the user sees it: the argument echoed by the dialogue's rule,
// and a value that could hold a decimal comma refused with the dialogue's hint.
TEST(CompanionOptions, TheRefusalEchoesTheArgumentAsTheDialogueDoes) {
    // The arguments are a list because an option can be given in one word or two, and the echo
    // differs: "--start=1,5" is quoted whole, while for "--start" "-0,25" only the value is.
    struct EchoCase {
        std::vector<std::string> arguments;
        std::string first_line;
    };
    // The literals are escaped once for C++. The argument Z:\tmp\а holds single backslashes and is
    // expected with doubled ones, so the user can tell a typed backslash from the \x1b that stands
    // for an escape byte. The hint repeats the user's own number with a point: -0,25 gives -0.25.
    const EchoCase cases[] = {
        {{"--start=1,5"},
         "newton-roots-explain: --start: нужно RE или RE,IM, числа с десятичной точкой, а не \"--start=1,5\"; "
         "дробная часть отделяется точкой: 1.5"},
        {{"--start", "-0,25"},
         "newton-roots-explain: --start: нужно RE или RE,IM, числа с десятичной точкой, а не \"-0,25\"; "
         "дробная часть отделяется точкой: -0.25"},
        {{"--picture-size=Z:\\tmp\\а"},
         "newton-roots-explain: --picture-size: нужно WxH, W и H от 2 до 4000, а не \"--picture-size=Z:\\\\tmp\\\\а\""},
        {{"--start=−1"},
         "newton-roots-explain: --start: нужно RE или RE,IM, числа с десятичной точкой, а не \"--start=−1\" "
         "(знак минус U+2212: наберите -)"},
        {{"--start=\x1b[31m"},
         "newton-roots-explain: --start: нужно RE или RE,IM, числа с десятичной точкой, а не \"--start=\\x1b[31m\""},
    };
    for (const EchoCase& c : cases) {
        const ProgramRun run = run_with(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments[0];
        // The whole of standard error is compared, so a second message or a missing last line
        // fails too.
        EXPECT_EQ(run.err, c.first_line + "\nПодробнее: newton-roots-explain --help\n") << c.arguments[0];
    }
    // Where no reading of the comma is a number with a point, it separates the real and imaginary parts.
    EXPECT_EQ(run_with({"--start=1.0,5"}).status, 0);
}

TEST(CompanionOptions, HelpAndVersionWithoutADialogue) {
    const ProgramRun help = run_with({"--help"});
    EXPECT_EQ(help.status, 0);
    // The text must start with the usage line although input is waiting, which also shows that no
    // prompt was printed before it.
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
    // The runs aim at long lines: nine roots (the integers 1 to 9, hence 9! = 362880 at the end),
    // very large values, and window and start numbers such as -1.23456e-07, which take twelve
    // columns each.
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
            // The final prompt ends without a line feed, so the last piece runs to the end of the
            // output and is measured like the others. Then from becomes size() + 1 and the loop
            // ends.
            to = to == std::string::npos ? run.out.size() : to;
            const std::string line = run.out.substr(from, to - from);
            std::size_t columns = 0;
            for (const char byte : line) {
                // Columns are counted as characters: UTF-8 continuation bytes have the form
                // 10xxxxxx, and masking with 0xC0 picks them out. A Cyrillic letter is two bytes,
                // the second of that form, so it counts once. The cast keeps a signed char from
                // being extended with ones.
                columns += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
            }
            EXPECT_LE(columns, 80U) << input << line;
            from = to + 1;
        }
    }
}

TEST(CompanionOptions, MapWindowSizeAndCapAsAsked) {
    // The window is centred on 1.5 and reaches 1 to each side, so nine columns run from 0.5 to 2.5
    // in steps of 0.25, and the roots 1 and 2 fall in columns 2 and 6. The start 5 + 5i lies
    // nearer to 2, so that root is found first and 1 becomes x1, letter A; from 1 + 1i it is the
    // other way round.
    const ProgramRun run = run_with({"--window=1.5,0,1", "--size=9x3", "--map-steps=1", "--start=5.0,5"});
    EXPECT_EQ(run.status, 0);
    // With a cap of one iteration only the cells on the roots themselves get a letter, which makes
    // the map easy to state in full. The heading also checks the Russian word form that goes with
    // the number 1.
    EXPECT_NE(run.out.find("не более 1 итерации на точку\n"
                           " 1 .........\n"
                           " 0 ..A...B..\n"
                           "-1 .........\n"
                           "   0.5   2.5\n"),
              std::string::npos)
        << run.out;
    // The start point lies outside this window, so no cell can mark it and the legend has to say
    // so. This wording too uses the singular.
    EXPECT_NE(run.out.find("  .  ни к одному корню за 1 итерацию\n"
                           "     начальная точка 5 5i (вне карты)\n"),
              std::string::npos)
        << run.out;
}

// The count applies to both ends of the table: one row at each end and 19 left out make 21 rows.
// Eleven at each end would cover 22, so nothing is skipped and the second run prints the table
// whole.
TEST(CompanionOptions, StepsShownAtEachEndOfALongSearch) {
    const ProgramRun run = run_with({"--course-steps=1"}, "2\n1 -4 4\n");
    EXPECT_NE(run.out.find("  ... пропущено итераций: 19\n"), std::string::npos) << run.out;
    const ProgramRun all = run_with({"--course-steps=11"}, "2\n1 -4 4\n");
    EXPECT_EQ(all.out.find("пропущено"), std::string::npos) << all.out;
    // Row 20 would be among those left out by the first run. Near a double root the distance
    // halves with each step, and 1.90735e-06 is 2 to the power -19.
    EXPECT_NE(all.out.find("        20  2 1.90735e-06i"), std::string::npos) << all.out;
}

}  // namespace

#ifdef NEWTON_ROOTS_HAVE_PNG
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "explain/basin_picture.h"
#include "explain/png_encoding.h"
#include "tests/unit/picture_colours.h"

namespace {

// A file that can't be opened or decoded gives an empty raster instead of a failure here. The
// callers compare the width with the size they asked for, and that is where it shows.
newton::explain::Raster read_png(const std::string& path) {
    png_image image;
    // libpng's simplified interface requires the structure to be zeroed and its version set before
    // the first call, which otherwise refuses it.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    newton::explain::Raster raster;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return raster;
    }
    // Reading the header fills in the file's own format, so the wanted one has to be set after
    // that call and before the pixels are read. libpng then converts to three bytes a pixel, which
    // fits the pixel array only while Rgb is exactly three bytes without padding.
    image.format = PNG_FORMAT_RGB;
    raster.width = static_cast<int>(image.width);
    raster.height = static_cast<int>(image.height);
    // Both factors are widened before the multiplication, so the product is formed in size_t and
    // not in int. The buffer must have its full size now, as libpng writes straight into it; the
    // row stride of 0 below means rows without gaps.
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
    // The heading has to be in the output, in the word form used here. The rows are then read by
    // position from the line after it, so the caller must pass the map's real height and width.
    std::size_t at = out.find("итераций на точку\n");
    at = out.find('\n', at) + 1;
    for (int row = 0; row < rows; ++row) {
        const std::size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end - at);
        // Cells are taken from the end of the line, so the width of the label in front doesn't
        // matter. This relies on one byte per cell, which the ASCII letters and marks give, and on
        // a line at least columns long.
        cells.push_back(line.substr(line.size() - static_cast<std::size_t>(columns)));
        at = end + 1;
    }
    return cells;
}

// The full colour of each root the text map's legend names ("  A  -0.5 0.866025i  ..."), from its
// value as written.
std::vector<newton::explain::Rgb> legend_colours(const std::string& out) {
    std::vector<newton::explain::Rgb> colours;
    std::size_t at = out.find("итераций на точку\n");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string head = std::string("\n  ") + letter + "  ";
        at = out.find(head, at);
        if (at == std::string::npos) {
            break;
        }
        float re = 0;
        float im = 0;
        if (std::sscanf(out.c_str() + at + head.size(), "%f %fi", &re, &im) != 2) {
            break;
        }
        colours.push_back(newton::explain::root_colour(re, im));
    }
    return colours;
}

struct PictureRun {
    const char* name;
    std::string input;
};

class CompanionPicture : public testing::TestWithParam<PictureRun> {};

// A picture of the text map's width and as many rows (square pixels: every other row is one of
// the text map's) shows the text map's root in every cell no mark covers: each letter in a colour
// of its own (its position's), darker or lighter by the steps, hatched where the text map's letter
// is small, and a failure in its colour. Too small for the axes and the legend, it is the basins
// alone, and says so.
TEST_P(CompanionPicture, AtTheTextMapsWidthShowsTheSameRootInEveryCell) {
    const std::string path = testing::TempDir() + "basins-" + GetParam().name + ".png";
    const ProgramRun run = run_with({"--picture=" + path, "--picture-size=41x41"}, GetParam().input);
    ASSERT_NE(run.out.find("Картина бассейнов записана в файл \"" + path + "\"\n"), std::string::npos)
        << run.out << run.err;
    EXPECT_NE(run.err.find("в картину 41x41 не помещаются оси и подписи (нужно не меньше "), std::string::npos)
        << run.err;
    const newton::explain::Raster picture = read_png(path);
    unlink(path.c_str());
    ASSERT_EQ(picture.width, 41);
    ASSERT_EQ(picture.height, 41);
    const std::vector<std::string> rows = text_map_rows(run.out, 21, 41);
    const std::vector<newton::explain::Rgb> full = legend_colours(run.out);
    std::vector<newton::explain::Rgb> colours(26);
    std::vector<bool> seen(26, false);
    int compared = 0;
    for (int row = 0; row < 21; ++row) {
        for (int column = 0; column < 41; ++column) {
            const char letter = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const newton::explain::Rgb pixel = picture.at(column, 2 * row);
            const int shown = newton::explain::root_of_pixel(pixel, {});
            if (shown == newton::explain::MARK_PIXEL || letter == '*') {
                continue;
            }
            ++compared;
            if (letter == '.' || letter == '^' || letter == '_') {
                const int expected = letter == '.'   ? newton::explain::NO_ROOT
                                     : letter == '^' ? newton::explain::OVERFLOW_PIXEL
                                                     : newton::explain::UNDERFLOW_PIXEL;
                EXPECT_EQ(shown, expected) << row << " " << column;
                continue;
            }
            ASSERT_EQ(shown, newton::explain::UNKNOWN_PIXEL) << row << " " << column;  // a root's colour
            const bool continued = letter >= 'a' && letter <= 'z';
            const auto root = static_cast<std::size_t>(continued ? letter - 'a' : letter - 'A');
            ASSERT_LT(root, full.size()) << letter;
            // A search the extended type took on from where singles stopped it: hatched over its
            // root's colour, and only such a search.
            if (continued && newton::explain::on_hatch(column, 2 * row)) {
                EXPECT_EQ(pixel, newton::explain::hatch_colour(full[root])) << row << " " << column << " " << letter;
                continue;
            }
            EXPECT_TRUE(newton::explain::shade_of(pixel, full[root])) << row << " " << column << " " << letter;
            if (!seen[root]) {
                seen[root] = true;
                colours[root] = pixel;
            }
            for (std::size_t other = 0; other < colours.size(); ++other) {
                if (seen[other]) {
                    EXPECT_EQ(newton::explain::shade_of(pixel, colours[other]), other == root)
                        << row << " " << column << " " << letter << " " << static_cast<char>('A' + other);
                }
            }
        }
    }
    EXPECT_GT(compared, 41 * 21 / 2);  // the marks of nine roots cover the rest
}

INSTANTIATE_TEST_SUITE_P(Cases, CompanionPicture,
                         testing::Values(PictureRun{"CubeRoots", "3\n1 0 0 -1\n"},
                                         PictureRun{"FourthRoots", "4\n1 0 0 0 -1\n"},
                                         PictureRun{"NinthRoots", "9\n1 0 0 0 0 0 0 0 0 -1\n"},
                                         PictureRun{"NinthPower", "9\n1 0 0 0 0 0 0 0 0 0\n"},
                                         PictureRun{"TripleRoot", "3\n1 -3 3 -1\n"}),
                         newton_tests::CaseName());

// The marks of the white dots and rings over the basins (a light spot whose surroundings two
// pixels out are neither light nor background): their centres, left to right.
struct Spot {
    // Picture coordinates: y grows downwards, so a larger imaginary part means a smaller y.
    double x = 0;
    double y = 0;
};
std::vector<Spot> marks_over_basins(const newton::explain::Raster& picture) {
    const int width = picture.width;
    const int height = picture.height;
    // -1 stands for a pixel not visited yet. Labels serve twice: they keep a component from being
    // collected again and later tell its own light pixels from those of others.
    std::vector<int> label(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1);
    std::vector<Spot> spots;
    const auto index = [width](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (label[index(x, y)] >= 0 || picture.at(x, y) != newton::explain::MARK_LIGHT) {
                continue;
            }
            // The light component from here, by its eight neighbours (a ring's pixels touch at corners).
            std::vector<std::pair<int, int>> stack{{x, y}};
            std::vector<std::pair<int, int>> component;
            // The id has to differ between components. x + y * width grows along the scan and the
            // number of spots doesn't shrink, so each new start gives a larger id than the one
            // before.
            const int id = static_cast<int>(spots.size()) + 1 + x + y * width;
            label[index(x, y)] = id;
            // An explicit stack is used because the background can be one component of many
            // thousands of pixels, which would make recursion very deep. Pixels are labelled when
            // pushed, not when popped, so none is stacked twice.
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                component.emplace_back(cx, cy);
                // One counter walks the 3 by 3 block: step 0 is the neighbour at (-1, -1), step 5
                // the one at (1, 0). Step 4 is the pixel itself, which is already labelled and so
                // is passed over.
                for (int step = 0; step < 9; ++step) {
                    const int nx = cx + step % 3 - 1;
                    const int ny = cy + step / 3 - 1;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height && label[index(nx, ny)] < 0 &&
                        picture.at(nx, ny) == newton::explain::MARK_LIGHT) {
                        label[index(nx, ny)] = id;
                        stack.emplace_back(nx, ny);
                    }
                }
            }
            // The size test comes before the neighbourhood test to spare the large background its
            // 49 looks per pixel. The component stays labelled, so the scan doesn't enter it
            // again.
            if (component.size() >= 2000) {
                continue;  // the background
            }
            bool over_basins = true;
            double sx = 0;
            double sy = 0;
            for (const auto& [cx, cy] : component) {
                sx += cx;
                sy += cy;
                // Looks up to three pixels away from every pixel of the component. Light that
                // belongs to another component, or the picture's edge, rejects it: this drops the
                // light holes inside letters of the title and legend. Light pixels not yet visited
                // still carry -1 and count as foreign too.
                for (int dy = -3; dy <= 3; ++dy) {
                    for (int dx = -3; dx <= 3; ++dx) {
                        const int nx = cx + dx;
                        const int ny = cy + dy;
                        const bool inside = nx >= 0 && ny >= 0 && nx < width && ny < height;
                        if (!inside ||
                            (picture.at(nx, ny) == newton::explain::MARK_LIGHT && label[index(nx, ny)] != id)) {
                            over_basins = false;
                        }
                    }
                }
            }
            // The neighbourhood of a component reaches past its dark rim: light there is background.
            if (over_basins) {
                // The mean of the pixels is the centre of a dot and equally of a ring, whose
                // centre pixel isn't in the component.
                spots.push_back(
                    {sx / static_cast<double>(component.size()), sy / static_cast<double>(component.size())});
            }
        }
    }
    // Spots with about the same x may come in either order, so callers must separate them by y.
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.x < b.x; });
    return spots;
}

// A picture wider than high and one higher than wide, exactly the size asked: the roots +-1 and
// +-i of X^4 - 1 lie as far apart across as up (square pixels), the start point 1 + 1i level with i
// above 1; nothing is cut at the right edge, where the legend wraps.
TEST(CompanionPicture, SquarePixelsInTheSizeAsked) {
    for (const auto& [width, height] : {std::pair{520, 320}, std::pair{300, 460}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const std::string path = testing::TempDir() + "basins-" + size + ".png";
        const ProgramRun run = run_with({"--picture=" + path, "--picture-size=" + size}, "4\n1 0 0 0 -1\n");
        // Empty standard error means that the picture was large enough for axes and legend: a
        // smaller one is reported there.
        EXPECT_EQ(run.err, "") << size;
        const newton::explain::Raster picture = read_png(path);
        unlink(path.c_str());
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        const std::vector<Spot> spots = marks_over_basins(picture);
        // The spots are indexed next, so a wrong number has to end the test here.
        ASSERT_EQ(spots.size(), 5U) << size;  // four roots and the start point
        // Left to right come -1, then i and -i at real part 0, then 1 and the start point at real
        // part 1. Each of these pairs is split by height: i is above -i, and the start 1 + 1i is
        // above 1.
        const Spot minus_one = spots[0];
        const Spot i_up = spots[1].y < spots[2].y ? spots[1] : spots[2];
        const Spot minus_i = spots[1].y < spots[2].y ? spots[2] : spots[1];
        const Spot one = spots[3].y > spots[4].y ? spots[3] : spots[4];
        const Spot start = spots[3].y > spots[4].y ? spots[4] : spots[3];
        EXPECT_NEAR(one.y, minus_one.y, 1) << size;
        EXPECT_NEAR(i_up.x, minus_i.x, 1) << size;
        // The distance from -1 to 1 and that from -i to i are both 2, so in pixels they must agree
        // whatever the shape of the picture. The tolerance leaves room for centres that fall
        // between pixels.
        EXPECT_NEAR(one.x - minus_one.x, minus_i.y - i_up.y, 1.5) << size;
        EXPECT_NEAR(start.x, one.x, 1.5) << size;
        EXPECT_NEAR(start.y, i_up.y, 1.5) << size;
        for (int y = 0; y < height; ++y) {
            EXPECT_EQ(picture.at(width - 1, y), newton::explain::MARK_LIGHT) << size << " " << y;
        }
    }
}

// Below the smallest size that holds the annotations, the basins alone and a line that says so;
// at that size, the annotations, the legend wrapped within the width.
TEST(CompanionPicture, SmallestSizeWithTheLegend) {
    const std::string path = testing::TempDir() + "basins-small.png";
    // The same path serves both runs: the second picture replaces the first, and the file is
    // removed after the second has been read.
    const ProgramRun small = run_with({"--picture=" + path, "--picture-size=120x120"}, "5\n1 0 0 0 0 -1\n");
    const std::string needed = "(нужно не меньше ";
    const std::size_t at = small.err.find(needed);
    ASSERT_NE(at, std::string::npos) << small.err;
    EXPECT_EQ(read_png(path).width, 120);
    // The text between the phrase and the closing bracket is the size in the WxH form that
    // --picture-size accepts, so the program's own advice is fed back to it. The test needs no
    // number of its own and follows a change in the layout.
    const std::string size = small.err.substr(at + needed.size(), small.err.find(')', at) - at - needed.size());
    const ProgramRun fits = run_with({"--picture=" + path, "--picture-size=" + size}, "5\n1 0 0 0 0 -1\n");
    EXPECT_EQ(fits.err, "") << size;
    const newton::explain::Raster picture = read_png(path);
    unlink(path.c_str());
    EXPECT_EQ(std::to_string(picture.width) + "x" + std::to_string(picture.height), size);
    EXPECT_EQ(picture.at(0, 0), newton::explain::MARK_LIGHT);  // the title's margin, not the basins
    int dark_rows = 0;
    // Rows that hold at least one dark pixel are counted, not the pixels, so the sum measures how
    // tall the text is. A legend that wasn't wrapped would fill fewer rows, and one cut off at the
    // side would leave dark pixels in the last column.
    for (int y = picture.height / 2; y < picture.height; ++y) {
        bool dark = false;
        for (int x = 0; x < picture.width; ++x) {
            dark = dark || picture.at(x, y) == newton::explain::MARK_DARK;
        }
        dark_rows += dark ? 1 : 0;
        EXPECT_EQ(picture.at(picture.width - 1, y), newton::explain::MARK_LIGHT) << y;
    }
    EXPECT_GT(dark_rows, 7 * 8);  // eight lines of legend or more below the basins' middle
}

// The height of the title's first line, from the top of its parenthesis to the foot of its p (the
// capitals are seven ninths of it), and the share of the picture its basins' colours take.
struct PictureMeasures {
    int title = 0;
    double basins = 0;
};
PictureMeasures measure(const newton::explain::Raster& picture) {
    PictureMeasures measures;
    const auto dark_row = [&](int y) {
        for (int x = 0; x < picture.width / 2; ++x) {
            if (picture.at(x, y) == newton::explain::MARK_DARK) {
                return true;
            }
        }
        return false;
    };
    int y = 0;
    while (y < picture.height && !dark_row(y)) {
        ++y;
    }
    for (; y < picture.height && dark_row(y); ++y) {
        ++measures.title;
    }
    long long coloured = 0;
    for (const newton::explain::Rgb& pixel : picture.pixels) {
        coloured += pixel != newton::explain::MARK_DARK && pixel != newton::explain::MARK_LIGHT ? 1 : 0;
    }
    measures.basins = static_cast<double>(coloured) / static_cast<double>(picture.pixels.size());
    return measures;
}

// The letters grow with the picture, never smaller in a larger one, at least 12 pixels high (the
// capitals) from 600 pixels on the shorter side; the basins take most of the picture, also a
// small one of a polynomial with nine roots (its legend shortened to the roots' letters); and a
// picture of a screen's size is drawn in full.
TEST(CompanionPicture, TextGrowsWithThePictureAndTheBasinsTakeMostOfIt) {
    struct Size {
        int width;
        int height;
    };
    const std::string ninth_degree = "9\n1 -2.5 3.1 0.7 -4.2 1.9 0.3 -1.1 2.2 -0.6\n";
    for (const std::string& input : {std::string("3\n1 0 0 -1\n"), ninth_degree}) {
        int last_title = 0;
        // In the order of their shorter sides.
        for (const Size size :
             {Size{320, 320}, Size{640, 480}, Size{500, 500}, Size{800, 500}, Size{500, 900}, Size{560, 560},
              Size{600, 600}, Size{800, 600}, Size{800, 800}, Size{1000, 1000}, Size{1920, 1080}, Size{2400, 2400}}) {
            const std::string text = std::to_string(size.width) + "x" + std::to_string(size.height);
            const std::string path = testing::TempDir() + "basins-" + text + ".png";
            const ProgramRun run = run_with({"--picture=" + path, "--picture-size=" + text}, input);
            EXPECT_EQ(run.status, 0) << text;
            EXPECT_EQ(run.err, "") << text;
            const newton::explain::Raster picture = read_png(path);
            unlink(path.c_str());
            ASSERT_EQ(picture.width, size.width) << text;
            ASSERT_EQ(picture.height, size.height) << text;
            const PictureMeasures measures = measure(picture);
            EXPECT_GE(measures.title, last_title) << text;
            last_title = measures.title;
            if (std::min(size.width, size.height) >= 600) {
                EXPECT_GE(measures.title * 7, 12 * 9) << text;
            }
            EXPECT_GE(measures.basins, 0.5) << text;
        }
    }
}

// The PNG the browser saves, written without libpng, reads back in libpng as the raster it was
// made of: a picture larger than one stored block, and the smallest one.
TEST(PngEncoding, ReadsBackAsTheRaster) {
    for (const auto& [width, height] : {std::pair{301, 203}, std::pair{1, 1}}) {
        newton::explain::Raster raster;
        raster.width = width;
        raster.height = height;
        for (int k = 0; k < width * height; ++k) {
            raster.pixels.push_back({static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k / 7),
                                     static_cast<std::uint8_t>(255 - k % 251)});
        }
        const std::vector<unsigned char> bytes = newton::explain::encode_png(raster);
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        ASSERT_NE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()), 0) << image.message;
        image.format = PNG_FORMAT_RGB;
        ASSERT_EQ(static_cast<int>(image.width), width);
        ASSERT_EQ(static_cast<int>(image.height), height);
        std::vector<newton::explain::Rgb> pixels(raster.pixels.size());
        ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;
        png_image_free(&image);
        EXPECT_TRUE(pixels == raster.pixels) << width << "x" << height;
    }
}

// Degree 0 is a valid dialogue with nothing to draw, so the status stays 0. The missing picture is
// reported on standard error, and no empty file may be left behind.
TEST(CompanionPicture, NoneWithoutRoots) {
    const std::string path = testing::TempDir() + "basins-none.png";
    const ProgramRun run = run_with({"--picture=" + path}, "0\n5\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("картина бассейнов не записана"), std::string::npos) << run.err;
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

// The polynomial is solved as usual and only the writing fails. The status 3 keeps this apart from
// a refused option, which ends with 1.
TEST(CompanionPicture, AFileThatCannotBeWrittenIsAnOutputFailure) {
    const ProgramRun run = run_with({"--picture=/nonexistent-folder/basins.png"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("не удалось записать картину бассейнов"), std::string::npos) << run.err;
}

}  // namespace
#endif

namespace {

// A root of the map that the report would take as real is told as the report tells it: with 0i,
// not with the trace of an imaginary part its search left (X^3 - 2X + 2 searched from 0).
TEST(CompanionMap, TellsARootAsTheReportWould) {
    const ProgramRun run = run_with({"--start=0"}, "3\n1 0 -2 2\n");
    EXPECT_NE(run.out.find("  A  -1.76929 0i"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("2.84217e-14i"), std::string::npos);
}

}  // namespace
