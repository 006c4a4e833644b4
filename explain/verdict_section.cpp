#include "explain/verdict_section.h"

#include <cmath>
#include <string>
#include <vector>

#include "console/console.h"
#include "dialogue/number_format.h"
#include "explain/convergence_estimate.h"
#include "explain/explain_texts.h"
#include "explain/report_writing.h"

namespace newton::explain {
namespace {

ConvergenceEstimate convergence_of(const SearchLog& search) {
    std::vector<single> corrections;
    corrections.reserve(search.steps.size());
    for (const NewtonStepEvent& step : search.steps) {
        corrections.push_back(to_single(sqrt(widen(step.corr_re) * step.corr_re + widen(step.corr_im) * step.corr_im)));
    }
    return estimate_convergence(corrections, search.end.end == SearchEnd::converged);
}

void write_convergence(std::FILE* out, const ConvergenceEstimate& estimate, bool confirmed) {
    // A stall is worth telling only where it ended near a root.
    const Convergence kind = estimate.kind == Convergence::stalled && !confirmed ? Convergence::none : estimate.kind;
    switch (kind) {
        case Convergence::quadratic:
            print_text(out, texts::QUADRATIC.c_str());
            end_line(out);
            break;
        case Convergence::linear:
        case Convergence::stalled:
            print_text(out, texts::LINEAR.c_str());
            write_line(out, std::string(format_single(estimate.ratio).view()));
            print_text(out, texts::MULTIPLICITY.c_str());
            write_line(out, std::string(format_integer(estimate.multiplicity).view()));
            if (kind == Convergence::stalled) {
                print_text(out, texts::STALLED.c_str());
                end_line(out);
            }
            break;
        case Convergence::none:
            print_text(out, texts::NO_CONVERGENCE.c_str());
            end_line(out);
            break;
    }
}

void write_measures(std::FILE* out, const RootJudgement& judgement) {
    if (judgement.basis == RootBasis::cluster) {
        print_text(out, texts::CLUSTER_OF.c_str());
        write_line(out, std::string(format_integer(judgement.multiplicity).view()));
    } else if (judgement.basis == RootBasis::zero_root) {
        print_text(out, texts::ZERO_ROOT_OF.c_str());
        write_line(out, std::string(format_integer(judgement.multiplicity).view()));
    }
    print_text(out, texts::ERROR_BOUND.c_str());
    write_plain(out, magnitude_text(judgement.error_bound, 0));
    print_text(out, texts::ATTAINABLE.c_str());
    if (std::isinf(judgement.attainable)) {
        print_text(out, texts::INFINITE_RADIUS.c_str());
    } else {
        write_plain(out, magnitude_text(judgement.attainable, 0));
    }
    print_text(out, texts::FACTOR_LIMIT.c_str());
    end_line(out);
}

void write_reason(std::FILE* out, SearchEnd end, bool alone_confirmed) {
    print_text(out, texts::MARKED.c_str());
    if (alone_confirmed) {
        print_text(out, texts::REASON_LOST_ROOT.c_str());
        end_line(out);
        return;
    }
    switch (end) {
        case SearchEnd::converged:
            print_text(out, texts::REASON_DEFLATION.c_str());
            break;
        case SearchEnd::cap_reached:
            print_text(out, texts::REASON_CAP.c_str());
            break;
        case SearchEnd::left_range:
        case SearchEnd::derivative_overflow:
        case SearchEnd::derivative_underflow:
            print_text(out, texts::REASON_RANGE.c_str());
            break;
        case SearchEnd::settled:
            print_text(out, texts::REASON_DEFLATION.c_str());
            break;
        case SearchEnd::cap_already_used:
            print_text(out, texts::REASON_NO_STEP.c_str());
            break;
    }
    end_line(out);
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
        write_plain(out, line + point_text(re, im));
        const RootJudgement& judgement = record.judgement.roots[slot];
        const bool alone_confirmed = judgement.confirmed;
        write_convergence(out, search != nullptr ? convergence_of(*search) : ConvergenceEstimate{}, alone_confirmed);
        write_measures(out, judgement);
        if (record.judgement.marked[slot] && search != nullptr) {
            write_reason(out, search->end.end, alone_confirmed);
        }
    }
}

}  // namespace newton::explain
