// The course of a search: how each step's derivative came out and how the search ended, in words.

#include "explain/course_section.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/case_names.h"
#include "tests/unit/written_text.h"

namespace {

using newton::DerivativeKind;
using newton::SearchEnd;

// Wraps the one search in an otherwise default run log and returns the text write_course writes
// for it, so a test can look for phrases without running the solver.
std::string course_of(const newton::explain::SearchLog& search) {
    newton::explain::RunLog log;
    log.searches.push_back(search);
    return written([&](std::FILE* file) { newton::explain::write_course(file, log, {}); });
}

struct StepCase {
    const char* name;
    DerivativeKind derivative;
    float corr;  // both parts of the correction
    SearchEnd end;
    // Sought anywhere in the course, so the test doesn't tie it to a particular line.
    std::string step_note;  // on the step's line
    std::string ending;
};

class CourseOfAStep : public testing::TestWithParam<StepCase> {};

TEST_P(CourseOfAStep, SaysWhatHappenedToTheDerivative) {
    const StepCase& c = GetParam();
    newton::explain::SearchLog search;
    // Coefficients run from the highest power down: with coef[1] left at its default, this is X^2
    // + 1.
    search.start.degree = 2;
    search.start.coef[0] = 1;
    search.start.coef[2] = 1;
    // The step is filled in by hand, not computed: at 1 + 1i the polynomial is really 1 + 2i. Only
    // the correction and the derivative's kind vary between cases.
    search.steps.push_back({.number = 1,
                            .x = 1,
                            .y = 1,
                            .value_re = 1,
                            .corr_re = c.corr,
                            .corr_im = c.corr,
                            .counted = false,
                            .derivative = c.derivative});
    search.end = {.end = c.end, .degree = 2, .root_re = 1, .root_im = 1};
    const std::string course = course_of(search);
    EXPECT_NE(course.find(c.step_note), std::string::npos) << course;
    EXPECT_NE(course.find(c.ending), std::string::npos) << course;
    // Only an exact zero is called p'(z) = 0; the move off it is printed as it is made.
    const bool zero = c.derivative == DerivativeKind::zero;
    // Checked both ways: the phrase must also be absent for the other kinds. The underflow note
    // "|p'(z)|^2 = 0" doesn't match, as "|^2" stands between.
    EXPECT_EQ(course.find("p'(z) = 0") != std::string::npos, zero) << course;
    // The move is minus the correction: 1/1024 = 0.0009765625, which six significant digits show
    // as 0.000976562. A zero correction must print no such move.
    EXPECT_EQ(course.find("сдвинуто на -0.000976562 -0.000976562i") != std::string::npos, zero && c.corr != 0)
        << course;
}

// The Ordinary case has no derivative note to seek, so it looks for the mark of an uncounted step,
// which counted = false brings.
INSTANTIATE_TEST_SUITE_P(
    Cases, CourseOfAStep,
    testing::Values(StepCase{"ExactZero", DerivativeKind::zero, 1.0F / 1024, SearchEnd::cap_reached, "  p'(z) = 0",
                             "исчерпан предел"},
                    StepCase{"ExactZeroAtARoot", DerivativeKind::zero, 0, SearchEnd::converged,
                             "p'(z) = 0 и p(z) = 0: поправка 0", "приближения сошлись"},
                    StepCase{"SquareUnderflow", DerivativeKind::square_underflow, 0, SearchEnd::derivative_underflow,
                             "|p'(z)|^2 = 0, хотя p'(z) не 0", "меньше наименьшего числа одинарной точности"},
                    StepCase{"SquareOverflow", DerivativeKind::square_overflow, 0, SearchEnd::derivative_overflow,
                             "|p'(z)|^2 вне диапазона", "вышел за диапазон одинарной точности сверху"},
                    StepCase{"Ordinary", DerivativeKind::ordinary, 0, SearchEnd::settled, "не в счёт",
                             "поиск остановлен: приближение повторилось"}),
    newton_tests::CaseName());

}  // namespace
