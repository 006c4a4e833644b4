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
