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
// Pellet radii are looked for on a grid of factors of sqrt(1/2) below the reach, then bisected.
constexpr int RADIUS_GRID_STEPS = 130;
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

Taylor taylor_at(const TypedPolynomial& polynomial, const Complex& centre) {
    const int n = polynomial.degree;
    Taylor taylor;
    taylor.degree = n;
    taylor.centre = centre;
    taylor.centre_abs = abs(centre);
    Complex a[MAX_COEFFICIENTS];
    for (int k = 0; k <= n; ++k) {
        a[k].re = widen(polynomial.coef[k]);
    }
    for (int j = 0; j <= n; ++j) {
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
bool pellet_holds(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& radius) {
    extended own = 0;
    extended others = power_of_two(SLACK_EXPONENT) * size_at(polynomial, taylor.centre_abs + radius);
    extended power = widen(1.0F);
    for (int j = 0; j <= taylor.degree; ++j) {
        const extended term = taylor.magnitude[j] * power;
        if (j == m) {
            own = term;
        } else {
            others = others + term;
        }
        power = power * radius;
    }
    return others < own;
}

// The radii, up to `reach`, at which Pellet's test holds for m roots: the smallest (to the
// bisection's precision) and the largest point of the grid. The radii at which it holds are an
// interval, by Descartes' rule of signs. Negative where it holds nowhere on the grid.
struct PelletRadii {
    extended smallest = -1;
    extended largest = -1;
};

PelletRadii pellet_radii(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& reach) {
    const extended factor = sqrt(widen(0.5F));
    PelletRadii radii;
    extended radius = reach;
    extended outside = 0;
    bool found = false;
    for (int i = 0; i < RADIUS_GRID_STEPS; ++i) {
        if (pellet_holds(polynomial, taylor, m, radius)) {
            if (!found) {
                radii.largest = radius;
            }
            found = true;
            radii.smallest = radius;
        } else if (found) {
            outside = radius;
            break;
        }
        radius = radius * factor;
    }
    if (!found || outside == 0) {
        return radii;
    }
    extended inside = radii.smallest;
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
        const Taylor taylor = taylor_at(polynomial, centre);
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

// The root 0 of multiplicity `zeros` that trailing zero coefficients make: attainable to the
// accuracy of a cluster of that many roots, with the sizes taken at the polynomial's root scale.
bool judge_zero_root(const TypedPolynomial& polynomial, int zeros, const Complex& z, RootJudgement& judgement) {
    const int n = polynomial.degree;
    const extended scale = root_scale(n, polynomial.coef);
    const extended attainable = nth_root(
        widen(UNIT_ROUNDOFF) * size_at(polynomial, scale) / widen(std::fabs(polynomial.coef[n - zeros])), zeros);
    const extended distance = abs(z);
    if (!(distance <= widen(static_cast<single>(ACCURACY_FACTOR)) * attainable)) {
        return false;
    }
    judgement = {.confirmed = true,
                 .basis = RootBasis::zero_root,
                 .multiplicity = zeros,
                 .error_bound = to_single(distance),
                 .attainable = to_single(attainable),
                 .radius = distance};
    return true;
}

// z judged as a line of a cluster of m roots whose centre Newton's method on p^(m-1) reaches from
// `from`: the cluster lies within its own attainable accuracy of that centre, and z within
// ACCURACY_FACTOR times it.
bool judge_in_cluster(const TypedPolynomial& polynomial, const Complex& z, const Complex& from, int m,
                      RootJudgement& judgement) {
    const Complex centre = cluster_centre(polynomial, from, m);
    const Taylor at_centre = taylor_at(polynomial, centre);
    if (at_centre.magnitude[m] == 0) {
        return false;
    }
    const extended attainable =
        nth_root(widen(UNIT_ROUNDOFF) * size_at(polynomial, at_centre.centre_abs) / at_centre.magnitude[m], m);
    const PelletRadii radii = pellet_radii(polynomial, at_centre, m, attainable);
    if (radii.smallest < 0) {
        return false;
    }
    const extended bound = abs(z - centre) + radii.smallest;
    if (!(bound <= widen(static_cast<single>(ACCURACY_FACTOR)) * attainable)) {
        return false;
    }
    judgement = {.confirmed = true,
                 .basis = RootBasis::cluster,
                 .multiplicity = m,
                 .error_bound = to_single(bound),
                 .attainable = to_single(attainable),
                 .center_re = centre.re,
                 .center_im = centre.im,
                 .radius = radii.smallest};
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
    RootJudgement judgement;
    if (n <= 0) {
        return judgement;
    }
    const Complex z{widen(re), widen(im)};
    const extended factor = widen(static_cast<single>(ACCURACY_FACTOR));
    const extended unit = widen(UNIT_ROUNDOFF);

    int zeros = 0;
    while (zeros < n && polynomial.coef[n - zeros] == 0) {
        ++zeros;
    }
    if (zeros > 0 && judge_zero_root(polynomial, zeros, z, judgement)) {
        return judgement;
    }

    // A simple root: one root in a disc around z no wider than the accuracy allows.
    const Taylor at_z = taylor_at(polynomial, z);
    const extended simple_attainable =
        at_z.magnitude[1] == 0 ? extended(-1) : unit * size_at(polynomial, at_z.centre_abs) / at_z.magnitude[1];
    if (!(simple_attainable < 0)) {
        const PelletRadii radii = pellet_radii(polynomial, at_z, 1, factor * simple_attainable);
        if (!(radii.smallest < 0)) {
            return {.confirmed = true,
                    .basis = RootBasis::simple,
                    .multiplicity = 1,
                    .error_bound = to_single(radii.smallest),
                    .attainable = to_single(simple_attainable),
                    .center_re = z.re,
                    .center_im = z.im,
                    .radius = radii.smallest};
        }
    }

    // A cluster of m roots within its own attainable accuracy of a centre, and z near enough to it.
    for (int m = 2; m <= n; ++m) {
        const int starts = lines.re != nullptr ? 2 : 1;
        for (int start = 0; start < starts; ++start) {
            const Complex from = start == 0 ? z : mean_of_nearest(polynomial, z, lines, m);
            if (judge_in_cluster(polynomial, z, from, m, judgement)) {
                return judgement;
            }
        }
    }

    // Not confirmed: the Newton inclusion radius n |p / p'|, which always holds a root, and the
    // accuracy a simple root there could have.
    judgement.error_bound = at_z.magnitude[1] == 0
                                ? (at_z.magnitude[0] == 0 ? 0.0F : std::numeric_limits<single>::infinity())
                                : to_single(widen(static_cast<single>(n)) * at_z.magnitude[0] / at_z.magnitude[1]);
    judgement.attainable = as_single(simple_attainable);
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
bool judged_as_one_cluster(const TypedPolynomial& polynomial, ReportJudgement& report,
                           const int (&group)[MAX_COEFFICIENTS], int lines) {
    Complex sum;
    for (int i = 0; i < lines; ++i) {
        sum = sum + Complex{widen(report.root_re[group[i]]), widen(report.root_im[group[i]])};
    }
    const extended count = widen(static_cast<single>(lines));
    const Complex mean{sum.re / count, sum.im / count};
    RootJudgement judged[MAX_COEFFICIENTS];
    for (int i = 0; i < lines; ++i) {
        const Complex z{widen(report.root_re[group[i]]), widen(report.root_im[group[i]])};
        if (!judge_in_cluster(polynomial, z, mean, lines, judged[i])) {
            return false;
        }
    }
    for (int i = 0; i < lines; ++i) {
        report.roots[group[i]] = judged[i];
    }
    return true;
}

// Whether the confirmed lines, grouped where they stand for the same roots, account for every root.
bool accounts_for_every_root(const TypedPolynomial& polynomial, ReportJudgement& report) {
    const int n = report.degree;
    int parent[MAX_COEFFICIENTS] = {};
    for (int i = 1; i <= n; ++i) {
        parent[i] = i;
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            if (same_roots(report.roots[i], report.roots[j])) {
                parent[find_group(parent, j)] = find_group(parent, i);
            }
        }
    }
    for (int group = 1; group <= n; ++group) {
        if (find_group(parent, group) != group) {
            continue;
        }
        int lines = 0;
        int members[MAX_COEFFICIENTS] = {};
        Complex sum;
        for (int i = 1; i <= n; ++i) {
            if (find_group(parent, i) == group) {
                members[lines++] = i;
                sum = sum + Complex{report.roots[i].center_re, report.roots[i].center_im};
            }
        }
        if (lines == 1) {
            if (report.roots[group].multiplicity != 1) {
                return false;
            }
            continue;
        }
        const extended count = widen(static_cast<single>(lines));
        const Complex centre{sum.re / count, sum.im / count};
        extended radius = 0;
        for (int i = 1; i <= n; ++i) {
            if (find_group(parent, i) == group) {
                const RootJudgement& root = report.roots[i];
                radius = larger(radius, abs(Complex{root.center_re, root.center_im} - centre) + root.radius);
            }
        }
        if (roots_in_disc(polynomial, centre, radius) != lines &&
            !judged_as_one_cluster(polynomial, report, members, lines)) {
            return false;
        }
    }
    return true;
}

}  // namespace

ReportJudgement judge_report(const TypedPolynomial& polynomial, const single* root_re, const single* root_im) {
    ReportJudgement report;
    report.degree = polynomial.degree;
    for (int i = 1; i <= polynomial.degree; ++i) {
        report.root_re[i] = root_re[i];
        report.root_im[i] = root_im[i];
    }
    for (int i = 1; i <= polynomial.degree; ++i) {
        report.roots[i] = judge_root(polynomial, root_re[i], root_im[i], {root_re, root_im});
        report.lines_confirmed = report.lines_confirmed && report.roots[i].confirmed;
    }
    report.report_confirmed = !report.lines_confirmed || accounts_for_every_root(polynomial, report);
    for (int i = 1; i <= polynomial.degree; ++i) {
        report.marked[i] = !report.roots[i].confirmed || !report.report_confirmed;
        report.all_confirmed = report.all_confirmed && !report.marked[i];
    }
    return report;
}

}  // namespace newton
