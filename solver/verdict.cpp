#include "solver/verdict.h"

#include <cmath>
#include <limits>

#include "arithmetic/extended_math.h"
#include "solver/polynomial_size.h"
#include "solver/root_scale.h"
#include "solver/same_roots.h"

namespace newton {
namespace {

// The allowance for the extended type's own roundings in the Taylor coefficients: far above them,
// far below any accuracy a single can attain.
constexpr int SLACK_EXPONENT = -52;
// Pellet radii are looked for down to 2^-RADIUS_RANGE_EXPONENT of the reach, by halving the
// interval in log radius at most RADIUS_SEARCH_STEPS times, then bisected for the smallest.
constexpr int RADIUS_RANGE_EXPONENT = 65;
constexpr int RADIUS_SEARCH_STEPS = 64;
constexpr int RADIUS_BISECTIONS = 48;
// A cluster's centre is refined by Newton's method on p^(m-1), whose root it is.
constexpr int CENTRE_STEPS = 64;
constexpr int CENTRE_PRECISION_EXPONENT = -80;  // a step this small, squared and relative, ends it

struct Complex {
    extended re = 0;
    extended im = 0;
};

Complex operator+(const Complex& a, const Complex& b) { return {a.re + b.re, a.im + b.im}; }
Complex operator-(const Complex& a, const Complex& b) { return {a.re - b.re, a.im - b.im}; }
Complex operator*(const Complex& a, const Complex& b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
extended norm(const Complex& z) { return z.re * z.re + z.im * z.im; }
extended abs(const Complex& z) { return sqrt(norm(z)); }

// The typed polynomial's Taylor coefficients at a centre, b[j] = p^(j)(c) / j!, by repeated
// synthetic division, and their magnitudes.
struct Taylor {
    int degree = 0;
    Complex centre;
    extended centre_abs = 0;
    Complex coefficient[MAX_COEFFICIENTS];
    extended magnitude[MAX_COEFFICIENTS] = {};
};

Taylor taylor_at(const TypedPolynomial& polynomial, const Complex& centre, int up_to = MAX_COEFFICIENTS) {
    const int n = polynomial.degree;
    Taylor taylor;
    taylor.degree = n;
    taylor.centre = centre;
    taylor.centre_abs = abs(centre);
    Complex a[MAX_COEFFICIENTS];
    for (int k = 0; k <= n; ++k) {
        a[k].re = widen(polynomial.coef[k]);
    }
    // b[j] is the remainder of the (j + 1)-th division; the first up_to + 1 are enough for a caller
    // that reads no further, and come out the same.
    for (int j = 0; j <= n && j <= up_to; ++j) {
        for (int k = 1; k <= n - j; ++k) {
            a[k] = a[k] + centre * a[k - 1];
        }
        taylor.coefficient[j] = a[n - j];
        taylor.magnitude[j] = abs(a[n - j]);
    }
    return taylor;
}

// sum |a_k| r^(n-k): the polynomial's size at radius r.
extended size_at(const TypedPolynomial& polynomial, const extended& radius) {
    return magnitude_sum(polynomial.degree, polynomial.coef, radius);
}

// Pellet's test: where |b_m| rho^m exceeds the sum of the other |b_j| rho^j (with the allowance for
// the roundings of the b_j), the open disc of radius rho around the centre holds exactly m roots.
// The margin is the excess, divided by rho^m: a constant less sums of exponentials of log rho, so
// concave in log rho, and the radii where the test holds are one interval.
struct PelletSums {
    extended own = 0;
    extended others = 0;
};

PelletSums pellet_sums(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& radius) {
    static const extended slack = power_of_two(SLACK_EXPONENT);
    PelletSums sums;
    sums.others = slack * size_at(polynomial, taylor.centre_abs + radius);
    extended power = widen(1.0F);
    for (int j = 0; j <= taylor.degree; ++j) {
        const extended term = taylor.magnitude[j] * power;
        if (j == m) {
            sums.own = term;
        } else {
            sums.others = sums.others + term;
        }
        power = power * radius;
    }
    return sums;
}

extended pellet_margin(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& radius) {
    const PelletSums sums = pellet_sums(polynomial, taylor, m, radius);
    return (sums.own - sums.others) / raised(radius, m);
}

bool pellet_holds(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& radius) {
    if (!(radius > 0)) {
        return false;
    }
    const PelletSums sums = pellet_sums(polynomial, taylor, m, radius);
    return sums.others < sums.own;
}

// The smallest radius, up to `reach` and to the bisection's precision, at which Pellet's test holds
// for m roots; negative where it holds nowhere. It can hold only above (|b_0| / |b_m|)^(1/m), where
// |b_m| rho^m passes |b_0|, and below (|b_m| / |b_n|)^(1/(n-m)), where it passes |b_n| rho^n; between
// them the margin's largest value is looked for by halving the interval in log rho, from its
// geometric mean and quarters, until the test holds somewhere.
struct PelletRadii {
    extended smallest = -1;
};

PelletRadii pellet_radii(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& reach) {
    const int n = taylor.degree;
    PelletRadii radii;
    if (!(reach > 0) || taylor.magnitude[m] == 0) {
        return radii;
    }
    extended low = reach * power_of_two(-RADIUS_RANGE_EXPONENT);
    if (m > 0 && taylor.magnitude[0] > 0) {
        low = larger(low, nth_root(taylor.magnitude[0] / taylor.magnitude[m], m));
    }
    if (!(low <= reach)) {
        return radii;
    }
    // The lower end is the smallest radius the test can hold at.
    if (pellet_holds(polynomial, taylor, m, low)) {
        radii.smallest = low;
        return radii;
    }
    // Where the test holds at the reach, the reach is below the upper end and nothing above it is
    // asked; otherwise the upper end bounds the search.
    extended high = reach;
    extended inside = -1;
    if (pellet_holds(polynomial, taylor, m, reach)) {
        inside = reach;
    } else {
        if (m < n && taylor.magnitude[n] > 0) {
            high = smaller(high, nth_root(taylor.magnitude[m] / taylor.magnitude[n], n - m));
        }
        if (!(low <= high)) {
            return radii;
        }
        if (pellet_holds(polynomial, taylor, m, high)) {
            inside = high;
        }
    }
    for (int i = 0; i < RADIUS_SEARCH_STEPS && inside < 0; ++i) {
        const extended middle = sqrt(low * high);
        const extended lower_quarter = sqrt(low * middle);
        const extended upper_quarter = sqrt(middle * high);
        if (!(lower_quarter < upper_quarter)) {
            break;  // the interval is as narrow as the type can tell
        }
        const extended at_lower = pellet_margin(polynomial, taylor, m, lower_quarter);
        const extended at_middle = pellet_margin(polynomial, taylor, m, middle);
        const extended at_upper = pellet_margin(polynomial, taylor, m, upper_quarter);
        if (at_lower > 0 || at_middle > 0 || at_upper > 0) {
            inside = at_lower > 0 ? lower_quarter : at_middle > 0 ? middle : upper_quarter;
        } else if (at_lower > at_middle) {
            high = middle;
        } else if (at_upper > at_middle) {
            low = middle;
        } else {
            low = lower_quarter;
            high = upper_quarter;
        }
    }
    if (inside < 0) {
        return radii;
    }
    // The smallest: bisected between the lowest radius the test can hold at and the one it holds at.
    extended outside = low;
    for (int i = 0; i < RADIUS_BISECTIONS; ++i) {
        const extended middle = (inside + outside) * widen(0.5F);
        if (pellet_holds(polynomial, taylor, m, middle)) {
            inside = middle;
        } else {
            outside = middle;
        }
    }
    radii.smallest = inside;
    return radii;
}

// The centre of a cluster of m roots near z: the root of p^(m-1) that Newton's method reaches from
// z, each step b[m-1] / (m b[m]).
Complex cluster_centre(const TypedPolynomial& polynomial, const Complex& start, int m) {
    Complex centre = start;
    const extended precision = power_of_two(CENTRE_PRECISION_EXPONENT);
    const extended multiplicity = widen(static_cast<single>(m));
    for (int i = 0; i < CENTRE_STEPS; ++i) {
        const Taylor taylor = taylor_at(polynomial, centre, m);
        const Complex denominator{multiplicity * taylor.coefficient[m].re, multiplicity * taylor.coefficient[m].im};
        const extended denominator_norm = norm(denominator);
        if (denominator_norm == 0) {
            break;
        }
        const Complex& numerator = taylor.coefficient[m - 1];
        const Complex step{(numerator.re * denominator.re + numerator.im * denominator.im) / denominator_norm,
                           (numerator.im * denominator.re - numerator.re * denominator.im) / denominator_norm};
        centre = centre - step;
        if (norm(step) <= precision * norm(centre)) {
            break;
        }
    }
    return centre;
}

single as_single(const extended& value) {
    return value < 0 ? std::numeric_limits<single>::infinity() : to_single(value);
}

// What every judgement of one line measures against: gamma = 2 n u, the root scale R (1 where the
// polynomial has none), and the ceiling ERROR_CEILING max(|z|, R) on any error bound that passes
// (negative, for none, where every root of a X^n is 0 and there is no scale).
struct Measures {
    extended gamma = 0;
    extended scale = 0;
    extended rho = 0;
    extended ceiling = -1;
};

bool is_monomial(const TypedPolynomial& polynomial) {
    for (int k = 1; k <= polynomial.degree; ++k) {
        if (polynomial.coef[k] != 0) {
            return false;
        }
    }
    return true;
}

Measures measures_at(const TypedPolynomial& polynomial, const Complex& z) {
    const int n = polynomial.degree;
    Measures measures;
    measures.gamma = widen(static_cast<single>(ROUNDINGS_PER_DEGREE * n)) * UNIT_ROUNDOFF;
    measures.scale = root_scale(n, polynomial.coef);
    measures.rho = larger(abs(z), measures.scale);
    if (!is_monomial(polynomial)) {
        measures.ceiling = widen(ERROR_CEILING) * measures.rho;
    }
    return measures;
}

// The largest error bound that singles attain for a root of multiplicity m whose backward quantity
// gamma S / |b_m| is `backward`: ACCURACY_FACTOR applied inside the m-th root.
extended attained_bound(const extended& backward, int m) {
    return nth_root(widen(static_cast<single>(ACCURACY_FACTOR)) * backward, m);
}

// The largest bound that passes: what singles attain, at most the ceiling where there is one.
extended allowed_bound(const Measures& measures, const extended& attained_limit) {
    return measures.ceiling < 0 ? attained_limit : smaller(attained_limit, measures.ceiling);
}

// A judgement whose bound is within what singles attain: confirmed where it is within the ceiling
// too, and the largest bound that passes is the smaller of the two.
RootJudgement attained(RootJudgement judgement, const Measures& measures, const extended& bound,
                       const extended& attained_limit) {
    const bool within_ceiling = measures.ceiling < 0 || bound <= measures.ceiling;
    judgement.attained = true;
    judgement.confirmed = within_ceiling;
    judgement.error_bound = to_single(bound);
    judgement.allowed = to_single(allowed_bound(measures, attained_limit));
    return judgement;
}

// The root 0 of multiplicity `zeros` that trailing zeros make, where Pellet's test proves exactly
// that many roots around 0 out to twice the line's distance, so that no small root beside 0 is
// taken for it. Its attainable accuracy is that of a cluster of that many roots, with the sizes at
// the root scale.
bool judge_zero_root(const TypedPolynomial& polynomial, int zeros, const Complex& z, const Measures& measures,
                     RootJudgement& judgement) {
    const int n = polynomial.degree;
    const extended distance = abs(z);
    const extended backward =
        measures.gamma * size_at(polynomial, measures.scale) / widen(std::fabs(polynomial.coef[n - zeros]));
    const extended allowed = attained_bound(backward, zeros);
    extended bound = distance;
    if (distance > 0) {
        const Taylor at_zero = taylor_at(polynomial, Complex{});
        const extended reach = widen(2.0F) * distance;
        if (!pellet_holds(polynomial, at_zero, zeros, reach)) {
            return false;
        }
        bound = larger(distance, pellet_radii(polynomial, at_zero, zeros, reach).smallest);
    }
    if (!(bound <= allowed)) {
        return false;
    }
    judgement = attained({.basis = RootBasis::zero_root,
                          .multiplicity = zeros,
                          .attainable = to_single(nth_root(backward, zeros)),
                          .radius = bound},
                         measures, bound, allowed);
    return true;
}

// z judged as a line of a cluster of m roots whose centre Newton's method on p^(m-1) reaches from
// `from`: Pellet's test proves m roots around that centre, and z with the disc lies within the
// bound the cluster's accuracy allows.
bool judge_in_cluster(const TypedPolynomial& polynomial, const Complex& z, const Complex& from, int m,
                      RootJudgement& judgement) {
    const Complex centre = cluster_centre(polynomial, from, m);
    const Taylor at_centre = taylor_at(polynomial, centre);
    if (at_centre.magnitude[m] == 0) {
        return false;
    }
    const Measures measures = measures_at(polynomial, z);
    const extended backward = measures.gamma * size_at(polynomial, at_centre.centre_abs) / at_centre.magnitude[m];
    const extended allowed = attained_bound(backward, m);
    const PelletRadii radii = pellet_radii(polynomial, at_centre, m, allowed);
    if (radii.smallest < 0) {
        return false;
    }
    const extended bound = abs(z - centre) + radii.smallest;
    if (!(bound <= allowed)) {
        return false;
    }
    judgement = attained({.basis = RootBasis::cluster,
                          .multiplicity = m,
                          .attainable = to_single(nth_root(backward, m)),
                          .center_re = centre.re,
                          .center_im = centre.im,
                          .radius = radii.smallest},
                         measures, bound, allowed);
    return true;
}

// The mean of the m printed lines nearest z, ties to the lower slot.
Complex mean_of_nearest(const TypedPolynomial& polynomial, const Complex& z, PrintedRoots lines, int m) {
    bool taken[MAX_COEFFICIENTS] = {};
    Complex sum;
    for (int chosen = 0; chosen < m; ++chosen) {
        int best = 0;
        extended best_distance = 0;
        for (int i = 1; i <= polynomial.degree; ++i) {
            const extended distance = norm(Complex{widen(lines.re[i]), widen(lines.im[i])} - z);
            if (!taken[i] && (best == 0 || distance < best_distance)) {
                best = i;
                best_distance = distance;
            }
        }
        taken[best] = true;
        sum = sum + Complex{widen(lines.re[best]), widen(lines.im[best])};
    }
    const extended count = widen(static_cast<single>(m));
    return {sum.re / count, sum.im / count};
}

}  // namespace

RootJudgement judge_root(const TypedPolynomial& polynomial, single re, single im, PrintedRoots lines) {
    const int n = polynomial.degree;
    if (n <= 0) {
        return {};
    }
    const Complex z{widen(re), widen(im)};
    const Measures measures = measures_at(polynomial, z);
    // Each way a root may stand by the line, in turn: the first that is confirmed is the
    // judgement; failing that, the first within what singles attain (beyond the ceiling) is kept,
    // for those who ask where a search led rather than what a user may read.
    RootJudgement kept;
    const auto settles = [&kept](const RootJudgement& judgement) {
        if (judgement.confirmed) {
            return true;
        }
        if (judgement.attained && !kept.attained) {
            kept = judgement;
        }
        return false;
    };

    // A simple root: one root in a disc around z no wider than the accuracy allows.
    const Taylor at_z = taylor_at(polynomial, z);
    const extended size = size_at(polynomial, at_z.centre_abs);
    const extended simple_attainable =
        at_z.magnitude[1] == 0 ? extended(-1) : measures.gamma * size / at_z.magnitude[1];
    if (!(simple_attainable < 0)) {
        const extended allowed = attained_bound(simple_attainable, 1);
        const PelletRadii radii = pellet_radii(polynomial, at_z, 1, allowed);
        if (!(radii.smallest < 0)) {
            const RootJudgement simple = attained({.basis = RootBasis::simple,
                                                   .multiplicity = 1,
                                                   .attainable = to_single(simple_attainable),
                                                   .center_re = z.re,
                                                   .center_im = z.im,
                                                   .radius = radii.smallest},
                                                  measures, radii.smallest, allowed);
            if (settles(simple)) {
                return simple;
            }
        }
    }

    int zeros = 0;
    while (zeros < n && polynomial.coef[n - zeros] == 0) {
        ++zeros;
    }
    RootJudgement judgement;
    if (zeros > 0 && judge_zero_root(polynomial, zeros, z, measures, judgement) && settles(judgement)) {
        return judgement;
    }

    // A cluster of m roots around a centre, and z near enough to it.
    for (int m = 2; m <= n; ++m) {
        const int starts = lines.re != nullptr ? 2 : 1;
        for (int start = 0; start < starts; ++start) {
            const Complex from = start == 0 ? z : mean_of_nearest(polynomial, z, lines, m);
            if (judge_in_cluster(polynomial, z, from, m, judgement) && settles(judgement)) {
                return judgement;
            }
        }
    }

    // The Newton inclusion radius n |p / p'|, which always holds a root. A root to the rounding of
    // singles, with a root surely as near as a user reads, passes by it.
    const extended inclusion =
        at_z.magnitude[1] == 0 ? extended(-1) : widen(static_cast<single>(n)) * at_z.magnitude[0] / at_z.magnitude[1];
    if (!(inclusion < 0) && at_z.magnitude[0] <= measures.gamma * size &&
        inclusion <= widen(INCLUSION_CEILING) * measures.rho) {
        return {.confirmed = true,
                .attained = true,
                .basis = RootBasis::inclusion,
                .multiplicity = 1,
                .error_bound = to_single(inclusion),
                .attainable = to_single(simple_attainable),
                .allowed = to_single(widen(INCLUSION_CEILING) * measures.rho),
                .center_re = z.re,
                .center_im = z.im,
                .radius = inclusion};
    }
    if (kept.attained) {
        return kept;
    }
    // Not confirmed: the inclusion radius, and the accuracy a simple root there could have.
    judgement = {};
    judgement.error_bound = inclusion < 0 ? (at_z.magnitude[0] == 0 ? 0.0F : std::numeric_limits<single>::infinity())
                                          : to_single(inclusion);
    judgement.attainable = as_single(simple_attainable);
    if (!(simple_attainable < 0)) {
        judgement.allowed = to_single(allowed_bound(measures, attained_bound(simple_attainable, 1)));
    } else {
        judgement.allowed = std::numeric_limits<single>::infinity();
    }
    return judgement;
}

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
        for (int m = 0; m <= polynomial.degree; ++m) {
            if (pellet_holds(polynomial, taylor, m, tried)) {
                return m;
            }
        }
        tried = tried * widen(2.0F);
    }
    return -1;
}

// The lines of a group that do not count out as a disc's roots may be one cluster that singles
// cannot tell apart, each line judged alone against the nearer of its roots: judged again as
// that cluster, every one of them must pass.
bool judged_as_one_cluster(const TypedPolynomial& polynomial, ReportJudgement& report, const int* group, int lines) {
    Complex sum;
    for (int i = 0; i < lines; ++i) {
        sum = sum + Complex{widen(report.root_re[group[i]]), widen(report.root_im[group[i]])};
    }
    const extended count = widen(static_cast<single>(lines));
    const Complex mean{sum.re / count, sum.im / count};
    RootJudgement judged[MAX_COEFFICIENTS];
    for (int i = 0; i < lines; ++i) {
        const Complex z{widen(report.root_re[group[i]]), widen(report.root_im[group[i]])};
        if (!judge_in_cluster(polynomial, z, mean, lines, judged[i]) || !judged[i].confirmed) {
            return false;
        }
    }
    for (int i = 0; i < lines; ++i) {
        report.roots[group[i]] = judged[i];
    }
    return true;
}

// How a group of lines that stand for the same roots counts out against the roots of its disc.
enum class GroupCount : std::uint8_t { counts_out, too_many_lines, too_few_lines };

GroupCount count_group(const TypedPolynomial& polynomial, ReportJudgement& report, const int* members, int lines) {
    if (lines == 1) {
        return report.roots[members[0]].multiplicity == 1 ? GroupCount::counts_out : GroupCount::too_few_lines;
    }
    Complex sum;
    for (int i = 0; i < lines; ++i) {
        sum = sum + Complex{report.roots[members[i]].center_re, report.roots[members[i]].center_im};
    }
    const extended count = widen(static_cast<single>(lines));
    const Complex centre{sum.re / count, sum.im / count};
    extended radius = 0;
    for (int i = 0; i < lines; ++i) {
        const RootJudgement& root = report.roots[members[i]];
        radius = larger(radius, abs(Complex{root.center_re, root.center_im} - centre) + root.radius);
    }
    const int roots = roots_in_disc(polynomial, centre, radius);
    if (roots == lines || judged_as_one_cluster(polynomial, report, members, lines)) {
        return GroupCount::counts_out;
    }
    return roots >= 0 && roots < lines ? GroupCount::too_many_lines : GroupCount::too_few_lines;
}

// Groups the lines that passed alone where they stand for the same roots and counts each group:
// a group with more lines than roots has them marked. Returns whether every group counts out.
bool count_groups(const TypedPolynomial& polynomial, ReportJudgement& report) {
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
        const GroupCount counted = count_group(polynomial, report, members, lines);
        every_group_counts_out = every_group_counts_out && counted == GroupCount::counts_out;
        if (counted == GroupCount::too_many_lines) {
            for (int i = 0; i < lines; ++i) {
                report.reasons[members[i]] = MarkReason::too_many_lines;
            }
        }
    }
    return every_group_counts_out;
}

}  // namespace

ReportJudgement judge_report(const TypedPolynomial& polynomial, const single* root_re, const single* root_im,
                             const SearchEnd* ends) {
    ReportJudgement report;
    const int n = polynomial.degree;
    report.degree = n;
    for (int i = 1; i <= n; ++i) {
        report.root_re[i] = root_re[i];
        report.root_im[i] = root_im[i];
        report.ends[i] = ends[i];
    }
    for (int i = 1; i <= n; ++i) {
        report.roots[i] = judge_root(polynomial, root_re[i], root_im[i], {root_re, root_im});
        // A start point left where no search ran says nothing of any root, whatever it is.
        if (ends[i] == SearchEnd::cap_already_used) {
            report.roots[i].confirmed = false;
            report.roots[i].attained = false;
            report.roots[i].basis = RootBasis::none;
            report.reasons[i] = MarkReason::never_searched;
        } else if (!report.roots[i].confirmed) {
            report.reasons[i] = MarkReason::own_judgement;
        }
        report.lines_confirmed = report.lines_confirmed && report.roots[i].confirmed;
    }
    report.report_confirmed = count_groups(polynomial, report);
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
