#include "explain/course_section.h"

#include <cmath>
#include <string>

#include "console/console.h"
#include "dialogue/number_format.h"
#include "explain/cycle_detection.h"
#include "explain/explain_texts.h"
#include "explain/report_writing.h"
#include "solver/newton.h"

namespace newton::explain {
namespace {

static_assert(ITERATION_CAP == 10000, "the texts name the cap");

constexpr std::size_t NUMBER_WIDTH = 8;
constexpr std::size_t POINT_WIDTH = 27;
constexpr std::size_t RESIDUAL_WIDTH = 16;

std::string integer_text(std::int64_t value) { return std::string(format_integer(value).view()); }

// Where the notes of a step go on, past the width of a line.
constexpr std::size_t NOTE_INDENT = 12;

void write_step(std::FILE* out, const NewtonStepEvent& step) {
    const std::string line = "  " + padded_left(step.counted ? integer_text(step.number) : "-", NUMBER_WIDTH) + "  " +
                             padded_right(point_text(step.x, step.y), POINT_WIDTH) +
                             padded_right(magnitude_text(step.value_re, step.value_im), RESIDUAL_WIDTH) +
                             magnitude_text(step.corr_re, step.corr_im);
    std::string notes;
    switch (step.derivative) {
        case DerivativeKind::ordinary:
            break;
        case DerivativeKind::zero:
            notes += step.corr_re != 0 || step.corr_im != 0 ? texts::ZERO_DERIVATIVE.c_str()
                                                            : texts::ZERO_DERIVATIVE_AT_ROOT.c_str();
            break;
        case DerivativeKind::square_overflow:
            notes += texts::SQUARE_OVERFLOW.c_str();
            break;
        case DerivativeKind::square_underflow:
            notes += texts::SQUARE_UNDERFLOW.c_str();
            break;
    }
    if (!step.counted) {
        notes += texts::NOT_COUNTED.c_str();
    }
    // The notes stay together: on the step's line where they fit, else on the next one.
    if (line.size() + notes.size() <= LINE_WIDTH) {
        print_text(out, (line + notes).c_str());
        end_line(out);
        return;
    }
    write_line(out, line);
    write_wrapped(out, std::string(NOTE_INDENT - 2, ' ') + notes, NOTE_INDENT);
}

// Steps [0, count): all of them, or the first and last `at_each_end` and how many were left out
// (where that leaves out more than the one line it takes).
void write_steps(std::FILE* out, const std::vector<NewtonStepEvent>& steps, std::size_t count,
                 std::size_t at_each_end) {
    if (count == 0) {
        return;
    }
    print_text(out, texts::STEP_HEADING.c_str());
    end_line(out);
    const bool long_search = count > 2 * at_each_end + 2;
    for (std::size_t i = 0; i < count; ++i) {
        if (long_search && i == at_each_end) {
            print_text(out, texts::OMITTED.c_str());
            write_line(out, integer_text(static_cast<std::int64_t>(count - 2 * at_each_end)));
            i = count - at_each_end;
            if (i == count) {
                break;
            }
        }
        write_step(out, steps[i]);
    }
}

void write_cycle(std::FILE* out, const std::vector<NewtonStepEvent>& steps, const Cycle& cycle) {
    print_text(out, texts::CYCLE_REPEATS.c_str());
    write_plain(out, integer_text(steps[cycle.repeat].number));
    print_text(out, texts::CYCLE_SAME_AS.c_str());
    write_line(out, integer_text(steps[cycle.first].number));
    print_text(out, texts::CYCLE_PERIOD.c_str());
    write_plain(out, integer_text(static_cast<std::int64_t>(cycle.repeat - cycle.first)));
    print_text(out, texts::CYCLE_LEFT.c_str());
    write_line(out, integer_text(static_cast<std::int64_t>(steps.size() - cycle.repeat)));
}

// Where every iterate has one real part: Newton's step on real coefficients maps the mirror
// image of a point in a vertical line to the mirror image of its step, so a line symmetric about
// the roots (Re z = 1 for roots 3 and -1) keeps the iterates on it, and they never reach a root
// off it. Said for two iterates or more.
void write_one_real_part(std::FILE* out, const std::vector<NewtonStepEvent>& steps) {
    if (steps.size() < 2) {
        return;
    }
    const single re = steps.front().x;
    for (const NewtonStepEvent& step : steps) {
        if (!(step.x == re)) {
            return;
        }
    }
    write_wrapped(out, std::string(texts::ONE_REAL_PART.c_str()) + number_text(re) + texts::ONE_REAL_PART_WHY.c_str(),
                  4);
}

// How a search ended, and which point goes into the report.
void write_end(std::FILE* out, const SearchLog& search) {
    const char* ending = texts::END_CONVERGED.c_str();
    const char* result = texts::RESULT_LAST.c_str();
    switch (search.end.end) {
        case SearchEnd::converged:
            result = texts::RESULT_ROOT.c_str();
            break;
        case SearchEnd::cap_reached:
            ending = texts::END_CAP.c_str();
            break;
        case SearchEnd::left_range:
            ending = texts::END_RANGE.c_str();
            break;
        case SearchEnd::cap_already_used:
            ending = texts::END_NO_STEP.c_str();
            result = texts::RESULT_START.c_str();
            break;
        case SearchEnd::settled:
            ending = texts::END_SETTLED.c_str();
            result = texts::RESULT_SETTLED.c_str();
            break;
        case SearchEnd::derivative_overflow:
            ending = texts::END_DERIVATIVE_OVERFLOW.c_str();
            break;
        case SearchEnd::derivative_underflow:
            ending = texts::END_DERIVATIVE_UNDERFLOW.c_str();
            break;
    }
    write_wrapped(out, ending, 4);
    print_text(out, result);
    write_line(out, point_text(search.end.root_re, search.end.root_im));
    for (const NewtonStepEvent& step : search.steps) {
        if (step.derivative == DerivativeKind::zero && (step.corr_re != 0 || step.corr_im != 0)) {
            // The correction is subtracted: z moves by -STEP_OFF (1 + i).
            write_wrapped(out, texts::STEPPED_OFF.c_str() + point_text(-STEP_OFF, -STEP_OFF) + ")", 3);
            break;
        }
    }
}

void write_deflation(std::FILE* out, const DeflationEvent& deflation) {
    if (deflation.real) {
        print_text(out, texts::DECIDED_REAL.c_str());
        write_line(out, number_text(deflation.root_re));
    } else {
        print_text(out, texts::DECIDED_COMPLEX.c_str());
        end_line(out);
        print_text(out, texts::DECIDED_COMPLEX_ROOTS.c_str());
        write_line(out, point_text(deflation.root_re, deflation.root_im));
    }
    if (deflation.degree < 0) {
        print_text(out, texts::QUOTIENT_EMPTY.c_str());
        end_line(out);
        return;
    }
    std::string label = texts::QUOTIENT.c_str();
    label += integer_text(deflation.degree);
    label += texts::QUOTIENT_COEFFICIENTS.c_str();
    write_numbers(out, label, coefficients_text(deflation.coef, deflation.degree));
}

// The power of two the reported run's polynomial was multiplied by, where the plain run was made
// again in the single range.
void write_scaling(std::FILE* out, int scale_exponent) {
    if (scale_exponent == 0) {
        return;
    }
    std::string line = texts::SCALED.c_str();
    line += integer_text(scale_exponent);
    line += texts::SCALED_WHY.c_str();
    write_wrapped(out, line, 3);
}

// The point the search started from: its first iterate, or the point it stored without a step.
void write_start_point(std::FILE* out, const SearchLog& search, const CourseSettings& settings) {
    const bool stepped = !search.steps.empty();
    std::string line = texts::START_POINT.c_str();
    line += point_text(stepped ? search.steps.front().x : search.end.root_re,
                       stepped ? search.steps.front().y : search.end.root_im);
    if (settings.start_given) {
        line += settings.start_clicked ? texts::START_POINT_CLICKED.c_str() : texts::START_POINT_GIVEN.c_str();
    }
    write_wrapped(out, line, 4);
}

void write_search(std::FILE* out, const RunLog& log, std::size_t index, const CourseSettings& settings) {
    const SearchLog& search = log.searches[index];
    print_text(out, texts::SEARCH.c_str());
    write_plain(out, integer_text(static_cast<std::int64_t>(index + 1)));
    print_text(out, texts::SEARCH_DEGREE.c_str());
    write_line(out, integer_text(search.start.degree));
    write_numbers(out, texts::COEFFICIENTS.c_str(), coefficients_text(search.start.coef, search.start.degree));
    if (index == 0) {
        write_scaling(out, settings.scale_exponent);
    }
    write_start_point(out, search, settings);

    std::vector<Iterate> iterates;
    iterates.reserve(search.steps.size());
    for (const NewtonStepEvent& step : search.steps) {
        iterates.push_back({step.x, step.y});
    }
    const Cycle cycle = find_cycle(iterates);
    write_steps(out, search.steps, cycle.found ? cycle.repeat : search.steps.size(), settings.steps_at_each_end);
    if (cycle.found) {
        write_cycle(out, search.steps, cycle);
    }
    write_one_real_part(out, search.steps);
    write_end(out, search);
    if (search.deflated) {
        write_deflation(out, search.deflation);
    }
}

}  // namespace

void write_course(std::FILE* out, const RunLog& log, const CourseSettings& settings) {
    if (log.searches.empty()) {
        return;
    }
    end_line(out);
    print_text(out, texts::COURSE_HEADING.c_str());
    end_line(out);
    for (std::size_t i = 0; i < log.searches.size(); ++i) {
        write_search(out, log, i, settings);
    }
}

}  // namespace newton::explain
