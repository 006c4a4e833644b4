#include "solver/line_judgement.h"

#include <cmath>
#include <limits>

#include "arithmetic/extended_math.h"
#include "solver/pellet_test.h"
#include "solver/polynomial_size.h"
#include "solver/taylor_expansion.h"

namespace newton {
namespace {

// sum |a_k| r^(n-k): the polynomial's size at radius r.
extended size_at(const TypedPolynomial& polynomial, const extended& radius) {
    return magnitude_sum(polynomial.degree, polynomial.coef, radius);
}

single as_single(const extended& value) {
    return value < 0 ? std::numeric_limits<single>::infinity() : to_single(value);
}

// How near the root 0 of a X^n singles can come: the smallest |z| at which the run's own quantities,
// p(z) = a z^n, p'(z) = n a z^(n-1) and |p'(z)|^2, stay within the normal singles. Below it a
// search is stopped by the range, not by the method; it is never 0.
extended monomial_floor(const TypedPolynomial& polynomial) {
    const int n = polynomial.degree;
    const extended tiny = widen(std::numeric_limits<single>::min());
    const extended a = widen(std::fabs(polynomial.coef[0]));
    extended floor = nth_root(tiny / a, n);
    if (n > 1) {
        const extended slope = widen(static_cast<single>(n)) * a;
        floor = larger(floor, nth_root(tiny / slope, n - 1));
        floor = larger(floor, nth_root(tiny / (slope * slope), 2 * (n - 1)));
    }
    return floor;
}

// The largest error bound that singles attain for a root of multiplicity m whose backward quantity
// gamma S / |b_m| is `backward`: ACCURACY_FACTOR applied inside the m-th root.
extended attained_bound(const extended& backward, int m) {
    return nth_root(widen(static_cast<single>(ACCURACY_FACTOR)) * backward, m);
}

// The largest bound that passes: what singles attain, at most the ceiling.
extended allowed_bound(const Measures& measures, const extended& attained_limit) {
    return smaller(attained_limit, measures.ceiling);
}

// A judgement whose bound is within what singles attain: confirmed where it is within the ceiling
// too, and the largest bound that passes is the smaller of the two.
RootJudgement attained(RootJudgement judgement, const Measures& measures, const extended& bound,
                       const extended& attained_limit) {
    const bool within_ceiling = bound <= measures.ceiling;
    judgement.attained = true;
    judgement.confirmed = within_ceiling;
    judgement.error_bound = to_single(bound);
    judgement.allowed = to_single(allowed_bound(measures, attained_limit));
    return judgement;
}

// The root 0 of multiplicity `zeros` that trailing zeros make, where Pellet's test proves exactly
// that many roots around 0 out to twice the line's distance, so that no small root beside 0 is
// taken for it. Its attainable accuracy is that of a cluster of that many roots, with the sizes at
// the root scale; for a X^n, which has none, it is where the run's quantities leave the singles.
// A line that is exactly 0 is the root itself (no radius is needed, nor reached by a bisection).
bool judge_zero_root(const TypedPolynomial& polynomial, const PolynomialMeasures& of, int zeros, const Complex& z,
                     const Measures& measures, RootJudgement& judgement) {
    const int n = polynomial.degree;
    const extended distance = abs(z);
    extended backward = 0;
    if (of.monomial) {
        backward = raised(monomial_floor(polynomial), zeros);
    } else {
        backward = measures.gamma * size_at(polynomial, measures.scale) / widen(std::fabs(polynomial.coef[n - zeros]));
    }
    const extended allowed = attained_bound(backward, zeros);
    extended bound = distance;
    if (distance > 0) {
        const Taylor at_zero = taylor_at(polynomial, Complex{});
        const extended reach = widen(2.0F) * distance;
        if (!pellet_holds(polynomial, at_zero, zeros, reach)) {
            return false;
        }
        bound = larger(distance, pellet_radius(polynomial, at_zero, zeros, reach));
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

}  // namespace

bool judge_in_cluster(const TypedPolynomial& polynomial, const PolynomialMeasures& of, const Complex& z,
                      const Complex& from, int m, RootJudgement& judgement, const Complex* at_from) {
    const Complex centre = cluster_centre(polynomial, from, m, at_from);
    // The coefficients up to b_m first: a centre that is no root to the rounding of singles fails
    // before the rest of the expansion is asked.
    Complex head[MAX_COEFFICIENTS];
    divide_out(polynomial, centre, m, head);
    const extended own = abs(head[m]);
    if (own == 0) {
        return false;
    }
    const Measures measures = measures_at(of, z);
    const extended backward = measures.gamma * size_at(polynomial, abs(centre)) / own;
    const extended allowed = attained_bound(backward, m);
    if (lowest_radius(allowed, abs(head[0]), own, m) < 0) {
        return false;  // as pellet_radius would find
    }
    const Taylor at_centre = taylor_at(polynomial, centre);
    const extended radius = pellet_radius(polynomial, at_centre, m, allowed);
    if (radius < 0) {
        return false;
    }
    const extended bound = abs(z - centre) + radius;
    if (!(bound <= allowed)) {
        return false;
    }
    judgement = attained({.basis = RootBasis::cluster,
                          .multiplicity = m,
                          .attainable = to_single(nth_root(backward, m)),
                          .center_re = centre.re,
                          .center_im = centre.im,
                          .radius = radius,
                          .reach = allowed},
                         measures, bound, allowed);
    return true;
}

NearestMeans nearest_means(const TypedPolynomial& polynomial, const Complex& z, PrintedRoots lines) {
    const int n = polynomial.degree < MAX_COEFFICIENTS ? polynomial.degree : MAX_DEGREE;
    extended distance[MAX_COEFFICIENTS];
    for (int i = 1; i <= n; ++i) {
        distance[i] = norm(Complex{widen(lines.re[i]), widen(lines.im[i])} - z);
    }
    NearestMeans means;
    bool taken[MAX_COEFFICIENTS] = {};
    Complex sum;
    for (int m = 1; m <= n; ++m) {
        int best = 0;
        for (int i = 1; i <= n; ++i) {
            if (!taken[i] && (best == 0 || distance[i] < distance[best])) {
                best = i;
            }
        }
        taken[best] = true;
        sum = sum + Complex{widen(lines.re[best]), widen(lines.im[best])};
        const extended count = widen(static_cast<single>(m));
        means.mean[m] = {sum.re / count, sum.im / count};
    }
    return means;
}

// Pellet's test for one root at radius r around z reads the sum of |b_j| r^j over j = 0 and
// j = 2 ... n, with b_j = p^(j)(z) / j!. Each |b_j| is at most M_j = sum |a_k| C(n-k, j) |z|^(n-k-j),
// the Taylor coefficients of the size polynomial S(t) = sum |a_k| t^(n-k) at |z|, and the sum of
// M_j r^j over j >= 2 is S(|z| + r) - S(|z|) - S'(|z|) r, at most r^2 / 2 S''(|z| + r) (S'' grows
// on the positive axis). The computed |b_j| exceed M_j by at most some n^2 roundings of the type,
// far below the test's own allowance of 2^-52 S, and the sums' own roundings are as small: this
// bound, taken AT_ONCE_MARGIN larger, is above every sum the whole test can compute.
constexpr int AT_ONCE_MARGIN_EXPONENT = -40;

bool confirmed_as_simple_at_once(const TypedPolynomial& polynomial, const PolynomialMeasures& of, single re, single im,
                                 extended& reach) {
    const int n = polynomial.degree;
    if (n <= 0 || n > MAX_DEGREE) {
        return false;
    }
    const Complex z{widen(re), widen(im)};
    const Measures measures = measures_at(of, z);
    // b_0 and b_1 as the whole expansion takes them: its first two divisions.
    Complex b[2];
    divide_out(polynomial, z, 1, b);
    const extended own = abs(b[1]);
    if (own == 0) {
        return false;
    }
    const extended distance = abs(z);
    // As judge_line's first way: the same accuracy and the same bound, at which pellet_radius asks
    // the test first; where it holds there, the radius found is at most it.
    const extended allowed = attained_bound(measures.gamma * size_at(polynomial, distance) / own, 1);
    if (!(allowed <= measures.ceiling) || !(allowed > 0)) {
        return false;
    }
    const extended at = distance + allowed;
    extended size = widen(std::fabs(polynomial.coef[0]));
    extended slope = 0;
    extended curvature = 0;  // S''(at) / 2
    for (int k = 1; k <= n; ++k) {
        curvature = curvature * at + slope;
        slope = slope * at + size;
        size = size * at + std::fabs(polynomial.coef[k]);
    }
    const extended others = (abs(b[0]) + allowed * allowed * curvature + power_of_two(PELLET_SLACK_EXPONENT) * size) *
                            (widen(1.0F) + power_of_two(AT_ONCE_MARGIN_EXPONENT));
    if (!(own * allowed > others)) {
        return false;
    }
    reach = allowed;
    return true;
}

RootJudgement judge_line(const TypedPolynomial& polynomial, const PolynomialMeasures& of, single re, single im,
                         PrintedRoots lines) {
    const int n = polynomial.degree;
    if (n <= 0) {
        return {};
    }
    const Complex z{widen(re), widen(im)};
    const Measures measures = measures_at(of, z);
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
        const extended radius = pellet_radius(polynomial, at_z, 1, allowed);
        if (!(radius < 0)) {
            const RootJudgement simple = attained({.basis = RootBasis::simple,
                                                   .multiplicity = 1,
                                                   .attainable = to_single(simple_attainable),
                                                   .center_re = z.re,
                                                   .center_im = z.im,
                                                   .radius = radius},
                                                  measures, radius, allowed);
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
    if (zeros > 0 && judge_zero_root(polynomial, of, zeros, z, measures, judgement) && settles(judgement)) {
        return judgement;
    }

    // A cluster of m roots around a centre, and z near enough to it.
    const int starts = lines.re != nullptr ? 2 : 1;
    const NearestMeans means = starts == 2 ? nearest_means(polynomial, z, lines) : NearestMeans{};
    for (int m = 2; m <= n; ++m) {
        for (int start = 0; start < starts; ++start) {
            const Complex from = start == 0 ? z : means.mean[m];
            if (judge_in_cluster(polynomial, of, z, from, m, judgement, start == 0 ? at_z.coefficient : nullptr) &&
                settles(judgement)) {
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

RootJudgement judge_root(const TypedPolynomial& polynomial, single re, single im, PrintedRoots lines) {
    return judge_line(polynomial, polynomial_measures(polynomial), re, im, lines);
}

}  // namespace newton
