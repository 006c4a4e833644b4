#pragma once

#include <cstdint>

#include "solver/solver_observer.h"
#include "solver/solver_state.h"

namespace newton {

// What single precision attains for a root: a printed line is a root of a polynomial whose
// coefficients differ from the typed ones by the rounding of Horner's scheme in singles, about
// gamma = ROUNDINGS_PER_DEGREE n u of its size S(r) = sum |a_k| |r|^(n-k), with u = 2^-24 and n the
// typed degree. For a simple root r that moves it by gamma S / |p'(r)|; for a cluster of m roots
// that singles cannot tell apart, by the m-th root of gamma S / |p^(m)(c) / m!|.
inline constexpr int ROUNDINGS_PER_DEGREE = 2;

// A line is confirmed where the distance within which a root of the typed polynomial surely lies
// (its error bound) is within the attainable accuracy with the backward quantity gamma S taken
// ACCURACY_FACTOR times, inside the m-th root: ACCURACY_FACTOR times the accuracy for a simple
// root, its m-th root times it for a cluster of m.
inline constexpr int ACCURACY_FACTOR = 8;

// Whatever the accuracy, no line is confirmed whose error bound is above ERROR_CEILING rho, rho the
// larger of |z| and the polynomial's root scale: an unmarked line is within 0.1% of the root scale
// of a true root. A X^n has no scale (0 here): rho is |z|, and only a line exactly 0 passes.
inline constexpr single ERROR_CEILING = 1e-3F;

// A line that is a root of the typed polynomial to the rounding of singles (|p(z)| at most
// gamma S(|z|)) and whose Newton inclusion radius n |p / p'| is at most INCLUSION_CEILING rho is
// never marked by its own judgement: that disc surely holds a root, as near as a user reads.
inline constexpr single INCLUSION_CEILING = 1e-4F;

enum class RootBasis : std::uint8_t {
    none,       // no disc around the line holds a root within reach of its accuracy
    simple,     // a disc around the line holds exactly one root
    cluster,    // the line lies by `multiplicity` roots that singles cannot tell apart
    zero_root,  // the typed coefficients end in zeros, and a disc around 0 out to twice the line's
                // distance holds exactly the `multiplicity` roots 0 they make
    inclusion,  // the line is a root to the rounding of singles, and its Newton inclusion disc,
                // well within the root scale, holds a root
};

// The judgement of one point, evaluated in the extended type.
struct RootJudgement {
    bool confirmed = false;
    // Within what singles attain for a root, the ceiling aside: where a search led, for the map.
    bool attained = false;
    RootBasis basis = RootBasis::none;
    int multiplicity = 1;
    single error_bound = 0;  // a root lies surely within it (infinite where no disc was found)
    single attainable = 0;   // the accuracy single precision can attain there (infinite where p' is 0)
    single allowed = 0;      // the largest error bound that passes: the factor and the ceiling applied
    // The disc that holds the `multiplicity` roots the line stands for, for the report's count.
    extended center_re = 0;
    extended center_im = 0;
    extended radius = 0;
    // For a cluster: how far its centre and radius together may reach from a point that stands for
    // it, what singles attain for its roots (the ceiling aside); the judgement's own line is within.
    extended reach = 0;
};

// `lines`, where given, are every printed root (slots 1 to the degree, z among them): a cluster's
// centre is then also looked for from the mean of the lines nearest z, as a cluster's lines
// spread around it.
struct PrintedRoots {
    const single* re = nullptr;
    const single* im = nullptr;
};
RootJudgement judge_root(const TypedPolynomial& polynomial, single re, single im, PrintedRoots lines = {});

// Why a line carries the mark.
enum class MarkReason : std::uint8_t {
    none,            // not marked
    never_searched,  // the iteration cap was used up before its search began: the start point
    own_judgement,   // its own judgement found no root near enough
    too_many_lines,  // its group of lines outnumbers the roots its disc holds
    count_unproven,  // its group's lines are not proven to stand for as many roots as there are lines
    root_lost,       // every line passes, but together they do not hold every root
};

// The judgement of a whole report, slots 1 to the typed degree, with how each slot's search ended.
// Each line is judged alone; a line whose search never began is marked whatever it is. The lines
// that pass are grouped where they stand for the same roots, and each group must be proven to hold
// as many roots as it has lines, within every member's allowance (discs that meet prove one root,
// not two): a group not so proven, or with more lines than roots, has its lines marked; a group
// with fewer keeps them (the copy missing is told by a marked line elsewhere). Where no line is
// marked but the groups do not count out, a root was lost and no line can be blamed: every line is
// marked.
struct ReportJudgement {
    int degree = 0;
    RootJudgement roots[MAX_COEFFICIENTS] = {};  // by slot
    bool marked[MAX_COEFFICIENTS] = {};          // by slot: the line carries the accuracy mark
    MarkReason reasons[MAX_COEFFICIENTS] = {};   // by slot
    // By slot, for the lines that passed alone: the lowest slot of the line's group, and the roots
    // proven within every member's allowance (-1 for none); 0 elsewhere.
    int group[MAX_COEFFICIENTS] = {};
    int group_roots[MAX_COEFFICIENTS] = {};
    bool report_confirmed = true;  // every group counts out: every root accounted for
    bool all_confirmed = true;     // no line is marked
};

ReportJudgement judge_report(const TypedPolynomial& polynomial, const single* root_re, const single* root_im,
                             const SearchEnd* ends);

// A cheaper way to judge_report's answer where it is yes: true only where judge_report marks no
// line (every line a simple root whose disc Pellet's test proves at the bound singles attain, the
// discs apart); false tells nothing, and judge_report decides.
bool report_confirmed_at_once(const TypedPolynomial& polynomial, const single* root_re, const single* root_im,
                              const SearchEnd* ends);

}  // namespace newton
