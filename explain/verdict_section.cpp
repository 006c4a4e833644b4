#include "explain/verdict_section.h"

#include <string>
#include <vector>

#include "dialogue/console/console.h"
#include "dialogue/number_format.h"
#include "explain/convergence_estimate.h"
#include "explain/explain_texts.h"
#include "explain/report_writing.h"

namespace newton::explain {
namespace {

ConvergenceEstimate convergence_of(const SearchLog& search) {
    std::vector<StepSize> steps;
    steps.reserve(search.steps.size());
    for (const NewtonStepEvent& step : search.steps) {
        steps.push_back(step_size(search.start, step));
    }
    return estimate_convergence(steps);
}

std::string integer_text(int value) { return std::string(format_integer(value).view()); }

// The first line of a root's verdict, after "x<k>=<point>", and the lines that go on from it: the
// phases of its search, and how it ended where the phases do not say.
void write_convergence(std::FILE* out, const std::string& line_start, const ConvergenceEstimate& estimate,
                       SearchEnd end, bool confirmed) {
    const bool ended_at_root = end == SearchEnd::converged;
    const std::string ratio(format_single(estimate.ratio).view());
    const std::string multiplicity = integer_text(estimate.multiplicity);
    if (end == SearchEnd::cap_already_used || end == SearchEnd::left_range ||
        (!estimate.linear && !estimate.quadratic_end && !ended_at_root) || (!confirmed && !ended_at_root)) {
        write_wrapped(out, line_start + texts::NO_CONVERGENCE.c_str(), 2);
        return;
    }
    if (estimate.linear && estimate.quadratic_end) {
        write_wrapped(out, line_start + texts::LINEAR_THEN_QUADRATIC.c_str(), 2);
        write_wrapped(
            out, texts::LINEAR_PART.c_str() + ratio + texts::LINEAR_PART_MULTIPLICITY.c_str() + multiplicity + ":", 2);
        if (estimate.noise_before_end > NOISE_STEPS_TOLD) {
            write_wrapped(out,
                          texts::THROWN_BEFORE.c_str() + integer_text(estimate.noise_before_end) +
                              iterations_word(estimate.noise_before_end, Grammar::after_within) +
                              texts::THROWN_AFTER.c_str(),
                          2);
        } else {
            write_wrapped(out, texts::CLOSE_ROOTS.c_str(), 2);
        }
    } else if (estimate.linear) {
        write_wrapped(out, line_start + texts::LINEAR.c_str() + ratio, 2);
        write_wrapped(out, texts::MULTIPLICITY.c_str() + multiplicity, 2);
    } else if (estimate.quadratic_end) {
        write_wrapped(out, line_start + texts::QUADRATIC.c_str(), 2);
    } else {
        write_wrapped(out, line_start + texts::NO_STEADY_APPROACH.c_str(), 2);
    }
    if (!ended_at_root) {
        // The cap: near a multiple root rounding errors keep the corrections above the tolerance;
        // after a quadratic end the spacing of singles there exceeds it.
        write_wrapped(out, estimate.quadratic_end ? texts::STALLED_AT_SPACING.c_str() : texts::STALLED.c_str(), 2);
    } else if (estimate.steps_in_noise > NOISE_STEPS_TOLD) {
        write_wrapped(out,
                      texts::NOISE_BEFORE.c_str() + integer_text(estimate.steps_in_noise) +
                          iterations_word(estimate.steps_in_noise, Grammar::after_within),
                      2);
    }
}

void write_measures(std::FILE* out, const RootMeasures& measures) {
    std::string line = texts::BACKWARD_ERROR.c_str();
    line += format_single(measures.backward_error).view();
    line += texts::INCLUSION_RADIUS.c_str();
    line += measures.zero_derivative ? texts::INFINITE_RADIUS.c_str() : magnitude_text(measures.inclusion_radius, 0);
    line += texts::THRESHOLD.c_str();
    write_wrapped(out, line, 4);
}

const char* reason_text(SearchEnd end, bool alone_confirmed) {
    if (alone_confirmed) {
        return texts::REASON_LOST_ROOT.c_str();
    }
    switch (end) {
        case SearchEnd::converged:
            return texts::REASON_DEFLATION.c_str();
        case SearchEnd::cap_reached:
            return texts::REASON_CAP.c_str();
        case SearchEnd::left_range:
            return texts::REASON_RANGE.c_str();
        case SearchEnd::cap_already_used:
            return texts::REASON_NO_STEP.c_str();
    }
    return "";
}

void write_reason(std::FILE* out, SearchEnd end, bool alone_confirmed) {
    write_wrapped(out, std::string(texts::MARKED.c_str()) + reason_text(end, alone_confirmed), 4);
}

}  // namespace

void write_verdicts(std::FILE* out, const DialogueRecord& record, const RunLog& log) {
    if (record.root_count <= 0) {
        return;
    }
    end_line(out);
    print_text(out, texts::VERDICT_HEADING.c_str());
    end_line(out);
    for (int slot = 1; slot <= record.root_count; ++slot) {
        const single re = record.state.root_re[slot];
        const single im = record.state.root_im[slot];
        const SearchLog* search = search_of_slot(log, slot);
        std::string line = "x";
        line.append(format_integer(slot).view()) += '=';
        const bool alone_confirmed = is_confirmed_root(record.typed, re, im);
        write_convergence(out, line + point_text(re, im),
                          search != nullptr ? convergence_of(*search) : ConvergenceEstimate{},
                          search != nullptr ? search->end.end : SearchEnd::cap_already_used, alone_confirmed);
        write_measures(out, root_measures(record.typed, re, im));
        if ((!alone_confirmed || !record.report_confirmed) && search != nullptr) {
            write_reason(out, search->end.end, alone_confirmed);
        }
    }
}

}  // namespace newton::explain
