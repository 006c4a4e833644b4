#pragma once

#include <cstdint>

#include "solver/solver_state.h"

namespace newton {

// A printed root is confirmed where the distance within which a root of the typed polynomial
// surely lies is at most ACCURACY_FACTOR times the accuracy single precision can attain there.
// For a simple root r that accuracy is u sum |a_k| |r|^(n-k) / |p'(r)|, its condition number times
// u |r| with u = 2^-24; for a cluster of m roots that singles cannot tell apart, the m-th root of
// u sum |a_k| |r|^(n-k) / |p^(m)(r) / m!|. Every size is the polynomial's own, so scaling the
// variable by a power of two changes no judgement.
inline constexpr int ACCURACY_FACTOR = 10;

enum class RootBasis : std::uint8_t {
    none,       // no disc around the line holds a root within reach of its accuracy
    simple,     // a disc around the line holds exactly one root
    cluster,    // the line lies by `multiplicity` roots that singles cannot tell apart
    zero_root,  // the typed coefficients end in zeros, and the line is the root 0 they make, judged
                // against the polynomial's root scale
};

// The judgement of one point, evaluated in the extended type.
struct RootJudgement {
    bool confirmed = false;
    RootBasis basis = RootBasis::none;
    int multiplicity = 1;
    single error_bound = 0;  // a root lies surely within it (infinite where no disc was found)
    single attainable = 0;   // the accuracy single precision can attain there (infinite where p' is 0)
    // The disc that holds the `multiplicity` roots the line stands for, for the report's count.
    extended center_re = 0;
    extended center_im = 0;
    extended radius = 0;
};

// `lines`, where given, are every printed root (slots 1 to the degree, z among them): a cluster's
// centre is then also looked for from the mean of the lines nearest z, as a cluster's lines
// spread around it.
struct PrintedRoots {
    const single* re = nullptr;
    const single* im = nullptr;
};
RootJudgement judge_root(const TypedPolynomial& polynomial, single re, single im, PrintedRoots lines = {});
inline bool is_confirmed_root(const TypedPolynomial& polynomial, single re, single im) {
    return judge_root(polynomial, re, im).confirmed;
}

// The judgement of a whole report, slots 1 to the typed degree. The lines account for every root
// where the discs of their judgements, merged where they overlap, each hold as many roots (counted
// by Pellet's test on the Taylor coefficients at the merged disc's centre) as lines stand for
// them. Where every line alone is confirmed but they do not account for every root, a root was
// lost and no line can be told apart as the right one: every line is marked. Where some line
// fails alone, the report is marked by it and the other lines stand as they are.
struct ReportJudgement {
    int degree = 0;
    single root_re[MAX_COEFFICIENTS] = {};  // the lines judged, by slot
    single root_im[MAX_COEFFICIENTS] = {};
    RootJudgement roots[MAX_COEFFICIENTS] = {};  // by slot
    bool marked[MAX_COEFFICIENTS] = {};          // by slot: the line carries the accuracy mark
    bool lines_confirmed = true;                 // every line alone
    bool report_confirmed = true;                // every root accounted for, or some line fails alone
    bool all_confirmed = true;                   // no line is marked
};

ReportJudgement judge_report(const TypedPolynomial& polynomial, const single* root_re, const single* root_im);

}  // namespace newton
