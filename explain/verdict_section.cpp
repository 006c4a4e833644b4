#include "explain/verdict_section.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "console/console.h"
#include "dialogue/number_format.h"
#include "explain/convergence_estimate.h"
#include "explain/explain_texts.h"
#include "explain/report_writing.h"
#include "solver/newton.h"

namespace newton::explain {
namespace {

static_assert(ITERATION_CAP == 10000, "the texts name the cap");

ConvergenceEstimate convergence_of(const SearchLog& search) {
    std::vector<StepSize> steps;
    steps.reserve(search.steps.size());
    for (const NewtonStepEvent& step : search.steps) {
        steps.push_back(step_size(search.start, step));
    }
    return estimate_convergence(steps);
}

std::string integer_text(int value) { return std::string(format_integer(value).view()); }

// The multiplicity a ratio suggests, with one decimal: it is an estimate, not a count.
std::string estimate_text(single multiplicity) {
    const int tenths = static_cast<int>(to_single(widen(multiplicity) * 10.0F + 0.5F));
    return integer_text(tenths / 10) + "." + integer_text(tenths % 10);
}

// The first line of a root's verdict, after "x<k>=<point>", and the lines that go on from it: the
// phases of its search, and how it ended where the phases do not say.
void write_convergence(std::FILE* out, const std::string& line_start, const ConvergenceEstimate& estimate,
                       SearchEnd end, bool confirmed) {
    const bool ended_at_root = end == SearchEnd::converged || end == SearchEnd::settled;
    const std::string ratio(format_single(estimate.ratio).view());
    const std::string multiplicity = estimate_text(estimate.multiplicity_value);
    if (end == SearchEnd::cap_already_used || left_single_range(end) ||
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
    if (end == SearchEnd::settled) {
        // Neither a multiple root nor a failure: singles go no closer here.
        write_wrapped(out, texts::SETTLED.c_str(), 2);
    } else if (!ended_at_root) {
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

// The root lines that stand for the same cluster as `slot`: clusters of the same multiplicity
// whose discs overlap.
std::vector<int> same_cluster(const ReportJudgement& judgement, int slot, int root_count) {
    const RootJudgement& own = judgement.roots[slot];
    std::vector<int> slots;
    for (int other = 1; other <= root_count; ++other) {
        const RootJudgement& judged = judgement.roots[other];
        if (judged.basis != RootBasis::cluster || judged.multiplicity != own.multiplicity) {
            continue;
        }
        const extended dx = judged.center_re - own.center_re;
        const extended dy = judged.center_im - own.center_im;
        const extended reach = judged.radius + own.radius;
        if (dx * dx + dy * dy <= reach * reach) {
            slots.push_back(other);
        }
    }
    return slots;
}

// Where lines stand for one multiple root, says which and of what multiplicity; a real one whose
// lines came out as a complex pair is called real.
void write_cluster(std::FILE* out, const ReportJudgement& judgement, int slot, int root_count) {
    const RootJudgement& own = judgement.roots[slot];
    if (own.basis == RootBasis::zero_root) {
        write_wrapped(out, texts::ZERO_ROOT_OF.c_str() + integer_text(own.multiplicity), 4);
        return;
    }
    if (own.basis != RootBasis::cluster) {
        return;
    }
    const std::vector<int> slots = same_cluster(judgement, slot, root_count);
    std::string line;
    if (slots.size() > 1 && slots.size() <= static_cast<std::size_t>(own.multiplicity)) {
        line = texts::LINES.c_str();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            line += (i == 0 ? "x" : ", x") + integer_text(slots[i]);
        }
        line += texts::ONE_ROOT_OF_MULTIPLICITY.c_str() + integer_text(own.multiplicity);
        // The disc of a real cluster reaches the real axis: a pair printed for it is no pair.
        const extended distance = own.center_im < 0 ? -own.center_im : own.center_im;
        if (judgement.root_im[slot] != 0 && distance <= own.radius) {
            line += texts::REAL_PRINTED_AS_PAIR.c_str();
        }
    } else {
        line = texts::CLUSTER_OF.c_str() + integer_text(own.multiplicity);
    }
    write_wrapped(out, line, 4);
}

// Where the ratio of a linear approach suggests another multiplicity than the cluster proven at
// the line, which holds and why: from nearer than its neighbours a search sees them too, so the
// ratio counts more roots; below it rounding noise shifts the ratio.
void write_proven_multiplicity(std::FILE* out, const RootJudgement& own, const ConvergenceEstimate& estimate) {
    const std::string proven = integer_text(own.multiplicity);
    if (own.basis != RootBasis::cluster || !estimate.linear ||
        estimate_text(estimate.multiplicity_value) == proven + ".0") {
        return;
    }
    const bool more = estimate.multiplicity_value > static_cast<single>(own.multiplicity);
    write_wrapped(out,
                  texts::PROVEN_MULTIPLICITY.c_str() + proven +
                      (more ? texts::RATIO_BY_NEIGHBOURS.c_str() : texts::RATIO_BY_NOISE.c_str()),
                  4);
}

// The stored line's error bound, and the accuracy single precision guarantees there at worst that
// it is weighed against: for a cluster of m roots the factor allowed lies inside the m-th root.
void write_measures(std::FILE* out, const RootJudgement& judgement) {
    write_wrapped(out, texts::ERROR_BOUND.c_str() + magnitude_text(judgement.error_bound, 0), 4);
    std::string line = texts::ATTAINABLE.c_str();
    if (std::isinf(judgement.attainable)) {
        line += texts::INFINITE_RADIUS.c_str();
    } else {
        line += magnitude_text(judgement.attainable, 0);
    }
    line += texts::FACTOR_LIMIT.c_str() + integer_text(ACCURACY_FACTOR);
    const bool cluster = judgement.basis == RootBasis::cluster || judgement.basis == RootBasis::zero_root;
    if (cluster && judgement.multiplicity > 1) {
        line += texts::FACTOR_ROOT.c_str() + integer_text(judgement.multiplicity) + texts::FACTOR_ROOT_END.c_str();
    }
    write_wrapped(out, line + texts::FACTOR_TIMES.c_str(), 4);
}

const char* reason_text(SearchEnd end, bool alone_confirmed) {
    if (alone_confirmed) {
        return texts::REASON_LOST_ROOT.c_str();
    }
    switch (end) {
        case SearchEnd::converged:
        case SearchEnd::settled:
            return texts::REASON_DEFLATION.c_str();
        case SearchEnd::cap_reached:
            return texts::REASON_CAP.c_str();
        case SearchEnd::left_range:
        case SearchEnd::derivative_overflow:
        case SearchEnd::derivative_underflow:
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
    write_wrapped(out, std::string(texts::VERDICT_NOTE.c_str()) + texts::VERDICT_NOTE_END.c_str(), 1);
    for (int slot = 1; slot <= record.root_count; ++slot) {
        const single re = record.state.root_re[slot];
        const single im = record.state.root_im[slot];
        const SearchLog* search = search_of_slot(log, slot);
        std::string line = "x";
        line.append(format_integer(slot).view()) += '=';
        const RootJudgement& judgement = record.judgement.roots[slot];
        // The bounds are for the single held, which the report's six digits only round.
        line += point_text(re, im);
        const std::string stored = point_text(re, im, EVERY_DIGIT_OF_A_SINGLE);
        if (stored != point_text(re, im)) {
            line += texts::STORED.c_str() + stored + texts::STORED_END.c_str();
        }
        const ConvergenceEstimate estimate = search != nullptr ? convergence_of(*search) : ConvergenceEstimate{};
        const SearchEnd end = search != nullptr ? search->end.end : SearchEnd::cap_already_used;
        write_convergence(out, line, estimate, end, judgement.confirmed);
        write_cluster(out, record.judgement, slot, record.root_count);
        write_proven_multiplicity(out, judgement, estimate);
        write_measures(out, judgement);
        if (record.judgement.marked[slot]) {
            write_reason(out, end, judgement.confirmed);
        }
    }
}

}  // namespace newton::explain
