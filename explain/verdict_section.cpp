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
#include "explain/search_end.h"
#include "explain/settle_reason.h"
#include "solver/newton.h"
#include "solver/same_roots.h"
#include "solver/verdict.h"
#include "solver/verdict_measures.h"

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

// Whether a root surely lies near the line, confirmed or not: a search that stopped there at the cap
// was approaching it, and its phases are told. An eighth of |z|, a power of two, so that scaling
// the variable changes nothing.
bool near_root(const RootJudgement& judgement, single re, single im) {
    return judgement.attained || judgement.error_bound * 8 <= std::hypot(re, im);
}

// The multiplicity a ratio suggests, with one decimal: it is an estimate, not a count.
std::string estimate_text(single multiplicity) {
    const int tenths = static_cast<int>(to_single(widen(multiplicity) * 10.0F + 0.5F));
    return integer_text(tenths / 10) + "." + integer_text(tenths % 10);
}

// The first line of a root's verdict, after "x<k>=<point>", and the lines that go on from it: the
// phases of its search, and how it ended where the phases do not say.
// Where the line stands for a proven multiple root and its search ran on a quotient, what the
// quotient holds of it; the lines' own words say the rest.
struct QuotientCopies {
    int degree = 0;  // of the polynomial the search ran on
    int copies = 0;  // of the root in it: the proven multiplicity less the copies divided out before
    int multiplicity = 1;
    [[nodiscard]] bool fewer() const { return copies < multiplicity; }
};

void write_convergence(std::FILE* out, const std::string& line_start, const ConvergenceEstimate& estimate,
                       const SearchLog* search, bool root_is_near, const QuotientCopies& quotient) {
    const SearchEnd end = search != nullptr ? search->end.end : SearchEnd::cap_already_used;
    const bool at_root = ended_at_root(end);
    const std::string ratio(format_single(estimate.ratio).view());
    const std::string multiplicity = estimate_text(estimate.multiplicity_value);
    const Approach approach = approach_of(estimate, end, root_is_near);
    if (approach == Approach::no_convergence) {
        write_wrapped(out, line_start + texts::NO_CONVERGENCE.c_str(), 2);
        return;
    }
    if (approach == Approach::linear_then_quadratic) {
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
            write_wrapped(out, quotient.fewer() ? texts::CLOSE_ROOTS_OF_QUOTIENT.c_str() : texts::CLOSE_ROOTS.c_str(),
                          2);
        }
    } else if (approach == Approach::linear) {
        write_wrapped(out, line_start + texts::LINEAR.c_str() + ratio, 2);
        write_wrapped(out, texts::MULTIPLICITY.c_str() + multiplicity, 2);
    } else if (approach == Approach::quadratic) {
        write_wrapped(out, line_start + texts::QUADRATIC.c_str(), 2);
    } else {
        write_wrapped(out, line_start + texts::NO_STEADY_APPROACH.c_str(), 2);
    }
    if (estimate.linear && quotient.fewer()) {
        write_wrapped(out,
                      texts::QUOTIENT_ESTIMATE.c_str() + integer_text(quotient.degree) +
                          texts::QUOTIENT_ESTIMATE_COPIES.c_str() + integer_text(quotient.copies) +
                          texts::QUOTIENT_ESTIMATE_OF.c_str() + integer_text(quotient.multiplicity) +
                          texts::QUOTIENT_ESTIMATE_COPIES_WORD.c_str() + texts::QUOTIENT_ESTIMATE_REMOVED.c_str(),
                      2);
    }
    if (end == SearchEnd::settled) {
        // Neither a multiple root nor a failure: singles go no closer here, or p(z) is noise there.
        const bool in_noise = search != nullptr && !settle_reason(*search).within_spacings;
        write_wrapped(out, in_noise ? texts::SETTLED_IN_NOISE.c_str() : texts::SETTLED.c_str(), 2);
    } else if (range_side(end) == RangeSide::below) {
        write_wrapped(out, texts::BELOW_RANGE.c_str(), 2);
    } else if (!at_root) {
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
// For the root 0 of zero trailing coefficients, every line that stands for it.
std::vector<int> same_cluster(const ReportJudgement& judgement, int slot, int root_count) {
    const RootJudgement& own = judgement.roots[slot];
    std::vector<int> slots;
    for (int other = 1; other <= root_count; ++other) {
        const RootJudgement& judged = judgement.roots[other];
        const bool zero = own.basis == RootBasis::zero_root && judged.basis == RootBasis::zero_root &&
                          judged.multiplicity == own.multiplicity;
        if (zero || (own.basis == RootBasis::cluster && same_multiple_root(judged, own))) {
            slots.push_back(other);
        }
    }
    return slots;
}

// The first nonzero line judged by the root 0 of a X^n, which is told once why; 0 for none.
int first_monomial_line(const DialogueRecord& record, int up_to) {
    for (int slot = 1; slot <= up_to; ++slot) {
        const RootJudgement& own = record.judgement.roots[slot];
        if (own.basis == RootBasis::zero_root && own.multiplicity == record.typed.degree &&
            (record.state.root_re[slot] != 0 || record.state.root_im[slot] != 0)) {
            return slot;
        }
    }
    return 0;
}

// A X^n, every root 0: why no line but 0 itself passes, how the method approaches the root, and
// how near the range of singles lets a search come.
void write_monomial(std::FILE* out, const RootJudgement& own) {
    const int n = own.multiplicity;
    const single ratio = to_single(widen(static_cast<single>(n - 1)) / widen(static_cast<single>(n)));
    std::string text = texts::MONOMIAL_NO_SCALE.c_str();
    text += texts::MONOMIAL_ONLY_ZERO.c_str();
    text += texts::MONOMIAL_RATIO.c_str() + std::string(format_single(ratio).view());
    text += texts::MONOMIAL_FLOOR.c_str() + magnitude_text(own.attainable, 0) + texts::MONOMIAL_FLOOR_END.c_str();
    text += texts::MONOMIAL_FLOOR_WHY.c_str();
    text += texts::MONOMIAL_FLOOR_STOPS.c_str();
    write_wrapped(out, text, 4);
}

// Where lines stand for one multiple root, says which and of what multiplicity; a real one whose
// lines came out as a complex pair is called real.
void write_cluster(std::FILE* out, const DialogueRecord& record, int slot) {
    const ReportJudgement& judgement = record.judgement;
    const int root_count = record.typed.degree;
    const RootJudgement& own = judgement.roots[slot];
    if (own.basis == RootBasis::zero_root) {
        const std::vector<int> slots = same_cluster(judgement, slot, root_count);
        if (slots.size() > 1 && slots.size() <= static_cast<std::size_t>(own.multiplicity)) {
            write_wrapped(out,
                          texts::LINES.c_str() + slot_list(slots) + texts::ONE_ZERO_ROOT_OF_MULTIPLICITY.c_str() +
                              integer_text(own.multiplicity) + texts::FROM_ZERO_COEFFICIENTS.c_str(),
                          4);
        } else {
            write_wrapped(out, texts::ZERO_ROOT_OF.c_str() + integer_text(own.multiplicity), 4);
        }
        if (first_monomial_line(record, slot) == slot) {
            write_monomial(out, own);
        }
        return;
    }
    if (own.basis != RootBasis::cluster) {
        return;
    }
    const std::vector<int> slots = same_cluster(judgement, slot, root_count);
    // Lines whose count is not proven, or that outnumber their roots, are not told as one root.
    const bool counted =
        judgement.reasons[slot] != MarkReason::count_unproven && judgement.reasons[slot] != MarkReason::too_many_lines;
    std::string line;
    if (counted && slots.size() > 1 && slots.size() <= static_cast<std::size_t>(own.multiplicity)) {
        line = texts::LINES.c_str() + slot_list(slots) + texts::ONE_ROOT_OF_MULTIPLICITY.c_str() +
               integer_text(own.multiplicity);
        // The disc of a real cluster reaches the real axis: a pair printed for it is no pair.
        const extended distance = own.center_im < 0 ? -own.center_im : own.center_im;
        if (record.state.root_im[slot] != 0 && distance <= own.radius) {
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
// The ratio is weighed against the copies of the root in the polynomial the search ran on.
void write_proven_multiplicity(std::FILE* out, const RootJudgement& own, const ConvergenceEstimate& estimate,
                               const QuotientCopies& quotient) {
    const std::string proven = integer_text(own.multiplicity);
    const bool multiple = own.basis == RootBasis::cluster || own.basis == RootBasis::zero_root;
    if (!multiple || !estimate.linear || estimate_text(estimate.multiplicity_value) == proven + ".0" ||
        (quotient.fewer() && std::lround(estimate.multiplicity_value) == quotient.copies)) {
        return;
    }
    const bool more = estimate.multiplicity_value > static_cast<single>(quotient.copies);
    write_wrapped(out,
                  texts::PROVEN_MULTIPLICITY.c_str() + proven +
                      (more ? texts::RATIO_BY_NEIGHBOURS.c_str() : texts::RATIO_BY_NOISE.c_str()),
                  4);
}

// The stored line's error bound, the accuracy single precision guarantees there at worst, and the
// largest bound that passes: the factor inside the m-th root, and the ceiling.
void write_measures(std::FILE* out, const RootJudgement& judgement) {
    write_wrapped(out, texts::ERROR_BOUND.c_str() + magnitude_text(judgement.error_bound, 0), 4);
    const std::string attainable = std::isinf(judgement.attainable) ? std::string(texts::INFINITE_RADIUS.c_str())
                                                                    : magnitude_text(judgement.attainable, 0);
    std::string line = texts::ATTAINABLE.c_str() + attainable;
    if (!std::isinf(judgement.allowed)) {
        line += ',';
        line += std::string(texts::ALLOWED.c_str()).substr(1);  // without its indent
        line += magnitude_text(judgement.allowed, 0);
    }
    write_wrapped(out, line, 4);
}

// The rule every line is weighed by, with its factor and ceilings, once for the report.
void write_rule(std::FILE* out, const TypedPolynomial& typed) {
    static_assert(ROUNDINGS_PER_DEGREE == 2, "the rule names 2 n u");
    const PolynomialMeasures measures = polynomial_measures(typed);
    std::string rule = texts::RULE_BOUND.c_str();
    rule += texts::RULE_NOISE.c_str();
    rule += texts::RULE_NOISE_SYMBOLS.c_str();
    rule += texts::RULE_ATTAINABLE.c_str();
    rule += texts::RULE_ATTAINABLE_CLUSTER.c_str();
    rule += texts::RULE_ATTAINABLE_CLUSTER_END.c_str();
    const std::string factor = integer_text(ACCURACY_FACTOR);
    rule += texts::RULE_FACTOR.c_str() + factor + texts::RULE_CLUSTER.c_str() + factor;
    rule += texts::RULE_CEILING.c_str() + std::string(format_single(ERROR_CEILING).view()) + texts::RULE_SCALE.c_str();
    rule += number_text(to_single(measures.scale));
    rule += measures.monomial ? texts::RULE_NO_SCALE.c_str() : texts::RULE_SCALE_WHAT.c_str();
    write_wrapped(out, rule, 0);
}

// The copies of the line's proven multiple root left in the polynomial its search ran on: the
// multiplicity less the lines of the same root whose searches ran before (their slots are higher).
QuotientCopies quotient_copies(const TypedPolynomial& typed, const ReportJudgement& judgement, int slot,
                               const SearchLog* search) {
    const RootJudgement& own = judgement.roots[slot];
    QuotientCopies quotient{.degree = typed.degree, .copies = own.multiplicity, .multiplicity = own.multiplicity};
    if (search == nullptr || (own.basis != RootBasis::cluster && own.basis != RootBasis::zero_root)) {
        quotient.copies = quotient.multiplicity = 1;
        return quotient;
    }
    quotient.degree = search->start.degree;
    for (const int other : same_cluster(judgement, slot, typed.degree)) {
        quotient.copies -= other > quotient.degree ? 1 : 0;
    }
    quotient.copies = quotient.copies < 1 ? 1 : quotient.copies;
    return quotient;
}

const char* reason_text(MarkReason reason, SearchEnd end, const RootJudgement& judgement, bool root_is_near) {
    switch (reason) {
        case MarkReason::never_searched:
            return texts::REASON_NO_STEP.c_str();
        case MarkReason::too_many_lines:
            return texts::REASON_TOO_MANY.c_str();
        case MarkReason::root_lost:
            return texts::REASON_LOST_ROOT.c_str();
        case MarkReason::count_unproven:  // told with its group by write_reason
        case MarkReason::own_judgement:
        case MarkReason::none:
            break;
    }
    if (end == SearchEnd::cap_reached && !root_is_near) {
        return texts::REASON_CAP.c_str();
    }
    if (left_single_range(end)) {
        return texts::REASON_RANGE.c_str();
    }
    return std::isinf(judgement.error_bound) ? texts::REASON_NO_DISC.c_str() : texts::REASON_FARTHER.c_str();
}

// Lines whose discs meet, not proven to stand for as many roots as there are lines: which lines,
// and how many roots a disc near enough to each of them is proven to hold.
std::string unproven_count_text(const ReportJudgement& report, int slot) {
    std::vector<int> slots;
    for (int other = 1; other <= report.degree; ++other) {
        if (report.group[other] == report.group[slot]) {
            slots.push_back(other);
        }
    }
    std::string text = texts::REASON_UNPROVEN_LINES.c_str() + slot_list(slots);
    text += texts::REASON_UNPROVEN_ONE_ROOT.c_str();
    const int roots = report.group_roots[slot];
    if (roots < 0) {
        return text + texts::REASON_UNPROVEN_NONE.c_str();
    }
    return text + texts::REASON_UNPROVEN_ROOTS.c_str() + integer_text(roots);
}

void write_reason(std::FILE* out, const DialogueRecord& record, int slot, const RootJudgement& judgement,
                  bool root_is_near) {
    const MarkReason reason = record.judgement.reasons[slot];
    const std::string why = reason == MarkReason::count_unproven
                                ? unproven_count_text(record.judgement, slot)
                                : std::string(reason_text(reason, record.ends[slot], judgement, root_is_near));
    write_wrapped(out, std::string(texts::MARKED.c_str()) + why, 4);
}

}  // namespace

void write_verdicts(std::FILE* out, const DialogueRecord& record, const RunLog& log) {
    if (record.typed.degree <= 0) {
        return;
    }
    end_line(out);
    print_text(out, texts::VERDICT_HEADING.c_str());
    end_line(out);
    write_wrapped(out, std::string(texts::VERDICT_NOTE.c_str()) + texts::VERDICT_NOTE_END.c_str(), 1);
    write_rule(out, record.typed);
    for (int slot = 1; slot <= record.typed.degree; ++slot) {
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
        const QuotientCopies quotient = quotient_copies(record.typed, record.judgement, slot, search);
        write_convergence(out, line, estimate, search, near_root(judgement, re, im), quotient);
        write_cluster(out, record, slot);
        write_proven_multiplicity(out, judgement, estimate, quotient);
        write_measures(out, judgement);
        if (record.judgement.marked[slot]) {
            write_reason(out, record, slot, judgement, near_root(judgement, re, im));
        }
    }
}

}  // namespace newton::explain
