// The judgement of a whole report: each line alone, then the count of the groups of lines that
// stand for the same roots.

#include <bit>
#include <cstdint>

#include "arithmetic/extended_math.h"
#include "solver/extended_complex.h"
#include "solver/line_judgement.h"
#include "solver/pellet_test.h"
#include "solver/same_roots.h"
#include "solver/taylor_expansion.h"
#include "solver/verdict.h"

namespace newton {
namespace {

int find_group(int (&parent)[MAX_COEFFICIENTS], int slot) {
    while (parent[slot] != slot) {
        slot = parent[slot];
    }
    return slot;
}

// How many roots the disc holds, by Pellet's test at its radius or at twice or four times it;
// -1 where the test tells nothing.
int roots_in_disc(const TypedPolynomial& polynomial, const Complex& centre, const extended& radius) {
    const Taylor taylor = taylor_at(polynomial, centre);
    extended tried = radius;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int roots = roots_within(polynomial, taylor, tried);
        if (roots >= 0) {
            return roots;
        }
        tried = tried * widen(2.0F);
    }
    return -1;
}

Complex line_of(PrintedRoots printed, int slot) { return {widen(printed.re[slot]), widen(printed.im[slot])}; }

Complex centre_of(const RootJudgement& judgement) { return {judgement.center_re, judgement.center_im}; }

// The fewest roots, at least as many as the lines, that one Pellet test proves around `centre` in a
// disc within every member line's allowance (|z_i - c| + r at most allowed_i), so that each root it
// holds is near enough to every line to be that line's; -1 where none is proven. Roots that discs
// meeting merely suggest are never counted twice.
int roots_within_allowance(const TypedPolynomial& polynomial, const ReportJudgement& report, PrintedRoots printed,
                           const int* members, int lines, const Complex& centre) {
    extended widest = -1;
    for (int i = 0; i < lines; ++i) {
        const extended room = widen(report.roots[members[i]].allowed) - abs(line_of(printed, members[i]) - centre);
        widest = i == 0 ? room : smaller(widest, room);
    }
    if (!(widest > 0)) {
        return -1;
    }
    const Taylor taylor = taylor_at(polynomial, centre);
    for (int m = lines; m <= polynomial.degree; ++m) {
        if (!(pellet_radius(polynomial, taylor, m, widest) < 0)) {
            return m;
        }
    }
    return -1;
}

// Newton's method in the extended type from a line, for the root it leads to.
constexpr int REFINING_STEPS = 64;

Complex refined_root(const TypedPolynomial& polynomial, Complex z) {
    for (int step = 0; step < REFINING_STEPS; ++step) {
        Complex b[2];
        divide_out(polynomial, z, 1, b);
        if (!(norm(b[1]) > 0)) {
            break;
        }
        const Complex correction = quotient(b[0], b[1]);
        const Complex next = z - correction;
        if (!(norm(correction) > 0) || !is_finite(next)) {
            break;
        }
        z = next;
    }
    return z;
}

// Whether every member line can be paired with a root of its own: from each line Newton's method in
// the extended type reaches a point whose disc, proven by Pellet's test to hold exactly one root,
// lies within the line's own disc; the members' proven discs are disjoint, so their roots are
// distinct, and each lies within its line's allowance as the line's own disc does.
bool paired_with_distinct_roots(const TypedPolynomial& polynomial, const ReportJudgement& report, PrintedRoots printed,
                                const int* members, int lines) {
    RootDisc proven[MAX_COEFFICIENTS];
    for (int i = 0; i < lines; ++i) {
        const RootJudgement& own = report.roots[members[i]];
        const Complex root = refined_root(polynomial, line_of(printed, members[i]));
        const extended room = own.radius - abs(root - centre_of(own));
        if (!(room > 0)) {
            return false;
        }
        const extended radius = pellet_radius(polynomial, taylor_at(polynomial, root), 1, room);
        if (radius < 0) {
            return false;
        }
        proven[i] = {root.re, root.im, radius};
        for (int j = 0; j < i; ++j) {
            if (discs_meet(proven[i], proven[j])) {
                return false;
            }
        }
    }
    return true;
}

// The lines of a group that do not count out as a disc's roots may be one cluster that singles
// cannot tell apart, each line judged alone against the nearer of its roots: judged again as
// that cluster, every one of them must pass.
bool judged_as_one_cluster(const TypedPolynomial& polynomial, const PolynomialMeasures& of, ReportJudgement& report,
                           PrintedRoots printed, const int* group, int lines) {
    Complex sum;
    for (int i = 0; i < lines; ++i) {
        sum = sum + line_of(printed, group[i]);
    }
    const extended count = widen(static_cast<single>(lines));
    const Complex mean{sum.re / count, sum.im / count};
    RootJudgement judged[MAX_COEFFICIENTS];
    for (int i = 0; i < lines; ++i) {
        if (!judge_in_cluster(polynomial, of, line_of(printed, group[i]), mean, lines, judged[i]) ||
            !judged[i].confirmed) {
            return false;
        }
    }
    for (int i = 0; i < lines; ++i) {
        report.roots[group[i]] = judged[i];
    }
    return true;
}

// How a group of lines that stand for the same roots counts out against the roots of its disc.
enum class GroupCount : std::uint8_t { counts_out, too_many_lines, too_few_lines, unproven };

struct GroupResult {
    GroupCount count = GroupCount::counts_out;
    int roots = -1;  // the roots proven within every member line's allowance, -1 for none
};

// Whether every member line is exactly 0: the root 0 itself, as many times as the trailing zeros
// make it, in a disc of radius 0 that no test reaches.
bool all_lines_zero(PrintedRoots printed, const int* members, int lines) {
    for (int i = 0; i < lines; ++i) {
        if (printed.re[members[i]] != 0 || printed.im[members[i]] != 0) {
            return false;
        }
    }
    return true;
}

// Whether the group's lines are proven to stand for at least as many roots as there are lines, and
// how many roots are proven within every member line's allowance (-1 for none): one Pellet test
// proving that many roots (counted with multiplicity) in a disc within every member line's
// allowance, or lines that are all exactly 0 where the trailing zeros make the root 0 that many
// times, or each line paired with a distinct proven root of its own. Discs that merely meet prove
// one root, not two.
struct CountProof {
    bool proven = false;
    int roots = -1;
};

CountProof prove_count(const TypedPolynomial& polynomial, const ReportJudgement& report, PrintedRoots printed,
                       const int* members, int lines, const Complex& centre, int trailing_zeros) {
    if (all_lines_zero(printed, members, lines) && trailing_zeros >= lines) {
        return {true, trailing_zeros};
    }
    const int within = roots_within_allowance(polynomial, report, printed, members, lines, centre);
    if (within >= lines) {
        return {true, within};
    }
    if (paired_with_distinct_roots(polynomial, report, printed, members, lines)) {
        return {true, lines};
    }
    return {false, within};
}

// How a group of lines that stand for the same roots counts out. Its disc (the one enclosing the
// members' own, or twice or four times it) holding as many roots as lines counts out where the
// count is proven for what the lines claim; lines that are one cluster that singles cannot tell
// apart, judged again as one, count out; a disc with fewer roots than lines has too many; one with
// more, or none told, has too few where the lines' own count is proven, else the count is
// unproven.
GroupResult count_group(const TypedPolynomial& polynomial, const PolynomialMeasures& of, ReportJudgement& report,
                        PrintedRoots printed, const int* members, int lines, int trailing_zeros) {
    if (lines == 1) {
        const int roots = report.roots[members[0]].multiplicity;
        return {roots == 1 ? GroupCount::counts_out : GroupCount::too_few_lines, roots};
    }
    Complex sum;
    for (int i = 0; i < lines; ++i) {
        sum = sum + centre_of(report.roots[members[i]]);
    }
    const extended count = widen(static_cast<single>(lines));
    const Complex centre{sum.re / count, sum.im / count};
    extended radius = 0;
    for (int i = 0; i < lines; ++i) {
        const RootJudgement& root = report.roots[members[i]];
        radius = larger(radius, abs(centre_of(root) - centre) + root.radius);
    }
    const int roots =
        all_lines_zero(printed, members, lines) ? trailing_zeros : roots_in_disc(polynomial, centre, radius);
    if (roots == lines) {
        const CountProof proof = prove_count(polynomial, report, printed, members, lines, centre, trailing_zeros);
        if (proof.proven) {
            return {GroupCount::counts_out, proof.roots};
        }
        if (judged_as_one_cluster(polynomial, of, report, printed, members, lines)) {
            return {GroupCount::counts_out, lines};
        }
        return {GroupCount::unproven, proof.roots};
    }
    if (judged_as_one_cluster(polynomial, of, report, printed, members, lines)) {
        return {GroupCount::counts_out, lines};
    }
    if (roots >= 0 && roots < lines) {
        return {GroupCount::too_many_lines, roots};
    }
    const CountProof proof = prove_count(polynomial, report, printed, members, lines, centre, trailing_zeros);
    return {proof.proven ? GroupCount::too_few_lines : GroupCount::unproven, proof.roots};
}

// Groups the lines that passed alone where they stand for the same roots and counts each group:
// a group whose count is not proven, or that has more lines than roots, has them marked. Returns
// whether every group counts out.
bool count_groups(const TypedPolynomial& polynomial, const PolynomialMeasures& of, ReportJudgement& report,
                  PrintedRoots printed) {
    const int n = report.degree;
    int parent[MAX_COEFFICIENTS] = {};
    for (int i = 1; i <= n; ++i) {
        parent[i] = i;
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            if (report.reasons[i] == MarkReason::none && report.reasons[j] == MarkReason::none &&
                same_roots(report.roots[i], report.roots[j])) {
                parent[find_group(parent, j)] = find_group(parent, i);
            }
        }
    }
    int trailing_zeros = 0;
    while (trailing_zeros < n && polynomial.coef[n - trailing_zeros] == 0) {
        ++trailing_zeros;
    }
    bool every_group_counts_out = true;
    for (int group = 1; group <= n; ++group) {
        if (find_group(parent, group) != group || report.reasons[group] != MarkReason::none) {
            continue;
        }
        int lines = 0;
        int members[MAX_COEFFICIENTS] = {};
        for (int i = 1; i <= n; ++i) {
            if (find_group(parent, i) == group) {
                members[lines++] = i;
            }
        }
        const GroupResult counted = count_group(polynomial, of, report, printed, members, lines, trailing_zeros);
        every_group_counts_out = every_group_counts_out && counted.count == GroupCount::counts_out;
        for (int i = 0; i < lines; ++i) {
            report.group[members[i]] = group;
            report.group_roots[members[i]] = counted.roots;
            if (counted.count == GroupCount::too_many_lines) {
                report.reasons[members[i]] = MarkReason::too_many_lines;
            } else if (counted.count == GroupCount::unproven) {
                report.reasons[members[i]] = MarkReason::count_unproven;
            }
        }
    }
    return every_group_counts_out;
}

// The judgement of a line's conjugate is its own, mirrored: every figure is taken in the type's own
// operations, whose roundings are the same for a number and its negative. (A real mean of lines
// gives both the same real centre, whose zero imaginary part no judgement reads the sign of.)
RootJudgement mirrored(RootJudgement judgement) {
    if (judgement.center_im != 0) {
        judgement.center_im = -judgement.center_im;
    }
    return judgement;
}

// An earlier slot whose line is exactly the conjugate of slot i's, and whose judgement is therefore
// slot i's mirrored; 0 for none. Its judgement went the same way only where it looked from the
// same points mirrored: from the line alone where it passed as a simple root, else also from the
// means of the lines nearest it, which must come out as the mirrors of each other to the last bit.
int conjugate_slot(const TypedPolynomial& polynomial, PrintedRoots lines, int i, const RootJudgement* judged) {
    if (lines.im[i] == 0) {
        return 0;
    }
    for (int j = 1; j < i; ++j) {
        if (std::bit_cast<std::uint32_t>(lines.re[j]) != std::bit_cast<std::uint32_t>(lines.re[i]) ||
            std::bit_cast<std::uint32_t>(lines.im[j]) != std::bit_cast<std::uint32_t>(-lines.im[i])) {
            continue;
        }
        if (judged[j].basis == RootBasis::simple && judged[j].confirmed) {
            return j;
        }
        const NearestMeans means = nearest_means(polynomial, Complex{widen(lines.re[i]), widen(lines.im[i])}, lines);
        const NearestMeans mirrors = nearest_means(polynomial, Complex{widen(lines.re[j]), widen(lines.im[j])}, lines);
        for (int m = 2; m <= polynomial.degree; ++m) {
            const Complex& mean = means.mean[m];
            const Complex& mirror = mirrors.mean[m];
            if (!(mean.re == mirror.re) || !(mean.im == -mirror.im)) {
                return 0;
            }
        }
        return j;
    }
    return 0;
}

}  // namespace

bool report_confirmed_at_once(const TypedPolynomial& polynomial, const single* root_re, const single* root_im,
                              const SearchEnd* ends) {
    const int n = polynomial.degree;
    const PolynomialMeasures of = polynomial_measures(polynomial);
    RootDisc discs[MAX_COEFFICIENTS];
    for (int i = 1; i <= n; ++i) {
        extended reach = 0;
        if (ends[i] == SearchEnd::cap_already_used ||
            !confirmed_as_simple_at_once(polynomial, of, root_re[i], root_im[i], reach)) {
            return false;
        }
        // The line's own disc lies within this one: where these are apart, so are those, and every
        // line is a group of its own that counts out.
        discs[i] = {widen(root_re[i]), widen(root_im[i]), reach};
        for (int j = 1; j < i; ++j) {
            if (discs_meet(discs[i], discs[j])) {
                return false;
            }
        }
    }
    return true;
}

ReportJudgement judge_report(const TypedPolynomial& polynomial, const single* root_re, const single* root_im,
                             const SearchEnd* ends) {
    ReportJudgement report;
    const int n = polynomial.degree;
    report.degree = n;
    const PrintedRoots printed{root_re, root_im};
    const PolynomialMeasures of = polynomial_measures(polynomial);
    RootJudgement alone[MAX_COEFFICIENTS];
    for (int i = 1; i <= n; ++i) {
        const int mirror = conjugate_slot(polynomial, {root_re, root_im}, i, alone);
        alone[i] = mirror > 0 ? mirrored(alone[mirror])
                              : judge_line(polynomial, of, root_re[i], root_im[i], {root_re, root_im});
        report.roots[i] = alone[i];
        // A start point left where no search ran says nothing of any root, whatever it is.
        if (ends[i] == SearchEnd::cap_already_used) {
            report.roots[i].confirmed = false;
            report.roots[i].attained = false;
            report.roots[i].basis = RootBasis::none;
            report.reasons[i] = MarkReason::never_searched;
        } else if (!report.roots[i].confirmed) {
            report.reasons[i] = MarkReason::own_judgement;
        }
    }
    report.report_confirmed = count_groups(polynomial, of, report, printed);
    bool any_marked = false;
    for (int i = 1; i <= n; ++i) {
        any_marked = any_marked || report.reasons[i] != MarkReason::none;
    }
    // Every line passes and no group has too many, yet some group holds more roots than lines: a
    // root was lost, and no line can be told apart as the wrong one.
    if (!any_marked && !report.report_confirmed) {
        for (int i = 1; i <= n; ++i) {
            report.reasons[i] = MarkReason::root_lost;
        }
    }
    for (int i = 1; i <= n; ++i) {
        report.marked[i] = report.reasons[i] != MarkReason::none;
        report.all_confirmed = report.all_confirmed && !report.marked[i];
    }
    return report;
}

}  // namespace newton
