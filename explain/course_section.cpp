#include "explain/course_section.h"

#include <cmath>
#include <string>

#include "console/console.h"
#include "dialogue/number_format.h"
#include "explain/cycle_detection.h"
#include "explain/deflation_remainder.h"
#include "explain/explain_texts.h"
#include "explain/report_writing.h"
#include "explain/search_end.h"
#include "explain/settle_reason.h"
#include "explain/typed_digits.h"
#include "solver/newton.h"
#include "solver/settle_watch.h"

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
    // The steps the total counts from the repeat on: the one that ended the search is not one.
    std::int64_t left = 0;
    for (std::size_t i = cycle.repeat; i < steps.size(); ++i) {
        left += steps[i].counted ? 1 : 0;
    }
    print_text(out, texts::CYCLE_LEFT.c_str());
    write_line(out, integer_text(left));
}

// Where every iterate has one real part: Newton's step on real coefficients maps the mirror
// image of a point in a vertical line to the mirror image of its step, so a line symmetric about
// the roots (Re z = 1 for roots 3 and -1) keeps the iterates on it, and they never reach a root
// off it. Said for two iterates or more, where the search reached no root (one on the line, as
// (X - 1)^2's, is reached along it).
void write_one_real_part(std::FILE* out, const SearchLog& search) {
    const std::vector<NewtonStepEvent>& steps = search.steps;
    if (steps.size() < 2 || ended_at_root(search.end.end)) {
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

// A correction's size in spacings: whole from 10 on, else with two digits.
std::string spacings_text(single spacings) {
    constexpr single WHOLE_FROM = 10;
    if (spacings >= WHOLE_FROM) {
        return std::string(format_single(std::nearbyint(spacings), REPORT_DIGITS).view());
    }
    return std::string(format_single(spacings, 2).view());
}

// What stopped a settled search, with the figures it was stopped by.
std::string settled_text(const SearchLog& search) {
    const SettleReason reason = settle_reason(search);
    std::string text = texts::END_SETTLED.c_str();
    text += reason.repeated ? texts::SETTLED_REPEATED.c_str() : texts::SETTLED_LONG.c_str();
    text += reason.steps == 1
                ? std::string(texts::SETTLED_ON_LAST_ONE.c_str())
                : texts::SETTLED_ON_LAST.c_str() + integer_text(reason.steps) + texts::SETTLED_STEPS.c_str();
    if (reason.within_spacings) {
        text += texts::SETTLED_STEPS_WITHIN.c_str() + integer_text(SETTLED_SPACINGS) + texts::SETTLED_SPACINGS.c_str();
    } else {
        text += texts::SETTLED_STEPS_NOISE.c_str() + spacings_text(reason.most_spacings) +
                texts::SETTLED_NOISE_SPACINGS.c_str() + integer_text(SETTLED_SPACINGS);
        text += texts::SETTLED_NOISE.c_str() + magnitude_text(reason.residual, 0) + texts::SETTLED_NOISE_BOUND.c_str() +
                magnitude_text(reason.noise_bound, 0) + texts::SETTLED_NOISE_WHY.c_str();
    }
    text += texts::SETTLED_SPACING_AT.c_str() + magnitude_text(reason.spacing, 0);
    text += texts::SETTLED_FROM.c_str() + spacings_text(reason.least_spacings) + texts::SETTLED_TO.c_str() +
            spacings_text(reason.most_spacings) + texts::SETTLED_END.c_str();
    return text + texts::SETTLED_OUT_OF_REACH.c_str();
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
    write_wrapped(out, search.end.end == SearchEnd::settled ? settled_text(search) : std::string(ending), 4);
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

// What the deflation dropped, worked out again from the polynomial it divided.
void write_remainder(std::FILE* out, const SearchLog& search) {
    const DeflationRemainder remainder = deflation_remainder(search.start, search.deflation);
    if (remainder.real) {
        write_wrapped(out, texts::REMAINDER_LINEAR.c_str() + number_text(remainder.value), 4);
        return;
    }
    write_wrapped(out,
                  texts::REMAINDER_QUADRATIC.c_str() + number_text(remainder.last_but_one) +
                      texts::REMAINDER_QUADRATIC_LAST.c_str() + number_text(remainder.last),
                  4);
}

void write_deflation(std::FILE* out, const SearchLog& search) {
    const DeflationEvent& deflation = search.deflation;
    if (!deflation.real && search.start.degree == 1) {
        // The quadratic factor's scheme at degree 1: c[0] = a0, c[1] = a1 - s c[0], degree -1.
        const DeflationRemainder remainder = deflation_remainder(search.start, deflation);
        std::string text = texts::DECIDED_COMPLEX_LINEAR.c_str();
        text += texts::DECIDED_COMPLEX_LINEAR_DOES.c_str() + number_text(remainder.last);
        text += texts::DECIDED_COMPLEX_LINEAR_LEAVES.c_str();
        write_wrapped(out, text, 4);
        print_text(out, texts::QUOTIENT_EMPTY.c_str());
        end_line(out);
        return;
    }
    if (deflation.real) {
        print_text(out, texts::DECIDED_REAL.c_str());
        write_line(out, number_text(deflation.root_re));
    } else {
        print_text(out, texts::DECIDED_COMPLEX.c_str());
        end_line(out);
        print_text(out, texts::DECIDED_COMPLEX_ROOTS.c_str());
        write_line(out, point_text(deflation.root_re, deflation.root_im));
    }
    write_remainder(out, search);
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

// The typed coefficients that read back from memory as another decimal than the one typed, each
// with the single that holds it.
void write_typed_differences(std::FILE* out, const CourseSettings& settings) {
    if (settings.typed == nullptr || settings.typed_texts == nullptr) {
        return;
    }
    for (int k = 0; k <= settings.typed->degree; ++k) {
        const std::string& typed = settings.typed_texts->coef[static_cast<std::size_t>(k)];
        const single held = settings.typed->coef[k];
        if (typed.empty() || !differs_from_typed(typed, held)) {
            continue;
        }
        std::string line = texts::TYPED_DIFFERS.c_str();
        line += 'a';
        line += integer_text(k);
        line += " = ";
        line += typed;
        line += texts::TYPED_DIFFERS_HELD.c_str();
        line += number_text(held, EVERY_DIGIT_OF_A_SINGLE);
        write_wrapped(out, line, 4);
    }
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
        write_typed_differences(out, settings);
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
    write_one_real_part(out, search);
    write_end(out, search);
    if (search.deflated) {
        write_deflation(out, search);
    }
}

// The Newton step, p'(z) and the stopping rule, with the tolerance and the cap as the run has them.
void write_method(std::FILE* out) {
    SolverState state;
    square_tolerance(state);
    std::string text = texts::COURSE_METHOD.c_str();
    text += texts::COURSE_DERIVATIVE.c_str();
    text += texts::COURSE_HORNER.c_str();
    text += texts::COURSE_TOLERANCE.c_str() + number_text(INITIAL_TOLERANCE) + texts::COURSE_TOLERANCE_SQUARED.c_str();
    text += number_text(state.tolerance, EVERY_DIGIT_OF_A_SINGLE) + texts::COURSE_TOLERANCE_WHY.c_str();
    text += texts::COURSE_NOT_COUNTED.c_str();
    text += texts::COURSE_OTHER_ENDS.c_str();
    text += texts::COURSE_OTHER_ENDS_MORE.c_str() + integer_text(ITERATION_CAP) + texts::COURSE_OTHER_ENDS_END.c_str();
    text += texts::COURSE_NOISE.c_str();
    text += texts::COURSE_NOISE_SIZE.c_str();
    text += texts::COURSE_SPACING.c_str();
    write_wrapped(out, text, 0);
}

}  // namespace

void write_course(std::FILE* out, const RunLog& log, const CourseSettings& settings) {
    if (log.searches.empty()) {
        return;
    }
    end_line(out);
    print_text(out, texts::COURSE_HEADING.c_str());
    end_line(out);
    write_method(out);
    for (std::size_t i = 0; i < log.searches.size(); ++i) {
        write_search(out, log, i, settings);
    }
}

}  // namespace newton::explain
