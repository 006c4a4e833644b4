#include "solver/verdict.h"

#include <bit>
#include <cmath>
#include <cstdint>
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
// Where the test turns is found to 2^RADIUS_PRECISION_EXPONENT of the radius by Newton's method
// and closing probes; about it the test is evaluated within 2^BLUR_EXPONENT of the sums over the
// margin's slope, some 2^10 times the roundings of the sums (or of the radius, if more).
constexpr int RADIUS_NEWTON_STEPS = 48;
constexpr int RADIUS_CLOSING_STEPS = 64;
constexpr int RADIUS_PRECISION_EXPONENT = -60;
constexpr int BLUR_EXPONENT = -50;
// A cluster's centre is refined by Newton's method on p^(m-1), whose root it is.
constexpr int CENTRE_STEPS = 64;
constexpr int CENTRE_PRECISION_EXPONENT = -80;  // a step this small, squared and relative, ends it

struct Complex {
    extended re = 0;
    extended im = 0;
};

Complex operator+(const Complex& a, const Complex& b) { return {a.re + b.re, a.im + b.im}; }
Complex operator-(const Complex& a, const Complex& b) { return {a.re - b.re, a.im - b.im}; }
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

// b[0..up_to] by as many synthetic divisions, each the complex product and sum written out on the
// parts held apart, so that a division's running value stays at hand.
void divide_out(const TypedPolynomial& polynomial, const Complex& centre, int up_to, Complex* b) {
    const int n = polynomial.degree < MAX_COEFFICIENTS ? polynomial.degree : MAX_DEGREE;
    extended re[MAX_COEFFICIENTS];
    extended im[MAX_COEFFICIENTS];
    for (int k = 0; k <= n; ++k) {
        re[k] = widen(polynomial.coef[k]);
        im[k] = 0;
    }
    const extended cr = centre.re;
    const extended ci = centre.im;
    if (ci == 0) {
        // A real centre: every imaginary part stays zero, and the products with them add only zeros.
        for (int j = 0; j <= n && j <= up_to; ++j) {
            extended pr = re[0];
            for (int k = 1; k <= n - j; ++k) {
                pr = re[k] + cr * pr;
                re[k] = pr;
            }
            b[j] = {re[n - j], im[n - j]};
        }
        return;
    }
    for (int j = 0; j <= n && j <= up_to; ++j) {
        extended pr = re[0];
        extended pi = im[0];
        for (int k = 1; k <= n - j; ++k) {
            const extended next_re = re[k] + (cr * pr - ci * pi);
            const extended next_im = im[k] + (cr * pi + ci * pr);
            re[k] = next_re;
            im[k] = next_im;
            pr = next_re;
            pi = next_im;
        }
        b[j] = {re[n - j], im[n - j]};
    }
}

Taylor taylor_at(const TypedPolynomial& polynomial, const Complex& centre) {
    const int n = polynomial.degree;
    Taylor taylor;
    taylor.degree = n;
    taylor.centre = centre;
    taylor.centre_abs = abs(centre);
    divide_out(polynomial, centre, n, taylor.coefficient);
    for (int j = 0; j <= n; ++j) {
        taylor.magnitude[j] = abs(taylor.coefficient[j]);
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

// The sums and, for Newton's method on the margin, their derivatives in the radius.
struct PelletSlope {
    PelletSums sums;
    extended own_slope = 0;
    extended others_slope = 0;
};

// One pass for both, so that the test read from the sums is the same whether the slope is asked
// or not.
template <bool WITH_SLOPE>
PelletSlope pellet_terms(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& radius) {
    static const extended slack = power_of_two(SLACK_EXPONENT);
    const extended at = taylor.centre_abs + radius;
    // size_at(at), and its derivative beside it.
    extended size = widen(std::fabs(polynomial.coef[0]));
    extended size_slope = 0;
    for (int k = 1; k <= polynomial.degree; ++k) {
        if constexpr (WITH_SLOPE) {
            size_slope = size_slope * at + size;
        }
        size = size * at + std::fabs(polynomial.coef[k]);
    }
    PelletSlope slope;
    slope.sums.others = slack * size;
    slope.others_slope = slack * size_slope;
    extended power = widen(1.0F);
    extended lower_power = 0;  // radius^(j - 1)
    for (int j = 0; j <= taylor.degree; ++j) {
        const extended term = taylor.magnitude[j] * power;
        extended term_slope = 0;
        if constexpr (WITH_SLOPE) {
            term_slope = widen(static_cast<single>(j)) * taylor.magnitude[j] * lower_power;
            lower_power = power;
        }
        if (j == m) {
            slope.sums.own = term;
            slope.own_slope = term_slope;
        } else {
            slope.sums.others = slope.sums.others + term;
            slope.others_slope = slope.others_slope + term_slope;
        }
        power = power * radius;
    }
    return slope;
}

PelletSums pellet_sums(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& radius) {
    return pellet_terms<false>(polynomial, taylor, m, radius).sums;
}

PelletSlope pellet_slope(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& radius) {
    return pellet_terms<true>(polynomial, taylor, m, radius);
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

// Where the test turns from failing to holding, between `outside`, where it fails, and `inside`,
// where it holds: the last radius found failing and the first found holding, within
// 2^RADIUS_PRECISION_EXPONENT of each other, and how far about them the roundings of the sums may
// make the test come out either way (infinite where that cannot be told).
struct TestTurn {
    extended failing = 0;
    extended holding = 0;
    extended blur = 0;
};

// The margin divided by rho^m, q, is concave in t = log rho and rises through zero between
// `outside` and `inside`, so Newton's method in t from `outside` climbs towards that zero from
// below without passing it; each step is taken to first order in t, rho (1 + dt), which falls
// short of rho e^dt and so stays below too. Once it stalls (or the roundings carry it just past
// the zero), the zero is closed by probes beside its last radius, then by halving.
TestTurn test_turn(const TypedPolynomial& polynomial, const Taylor& taylor, int m, extended outside, extended inside,
                   const PelletSlope* at_outside) {
    static const extended precision = power_of_two(RADIUS_PRECISION_EXPONENT);
    static const extended first_probe = power_of_two(RADIUS_PRECISION_EXPONENT - 2);
    static const extended blur_share = power_of_two(BLUR_EXPONENT);
    const extended multiplicity = widen(static_cast<single>(m));
    extended at = outside;
    TestTurn turn;
    turn.blur = std::numeric_limits<extended>::infinity();
    for (int i = 0; i < RADIUS_NEWTON_STEPS; ++i) {
        const PelletSlope slope =
            i == 0 && at_outside != nullptr ? *at_outside : pellet_slope(polynomial, taylor, m, at);
        if (slope.sums.others < slope.sums.own) {
            inside = at;  // the roundings of the climb carried it past the zero: halving closes it
            break;
        }
        outside = at;
        // The sums are off by a few roundings of their size each; where the margin rises as fast as
        // its slope says, that moves the zero by about their share of the size over the slope.
        const extended slope_of_margin = slope.own_slope - slope.others_slope;
        turn.blur = slope_of_margin > 0 ? blur_share * (slope.sums.own + slope.sums.others) / slope_of_margin
                                        : std::numeric_limits<extended>::infinity();
        // dq/dt is rho^-m (rho h' - m h), h = own - others; the step in t is -h / (rho h' - m h).
        const extended excess = slope.sums.own - slope.sums.others;
        const extended rise = at * slope_of_margin - multiplicity * excess;
        if (!(rise > 0)) {
            break;
        }
        const extended next = at - at * excess / rise;
        if (!(next > at) || !(next < inside) || next - at <= precision * at) {
            break;
        }
        at = next;
    }
    // The climb's last radius is the nearer end: the probes start beside it, growing fourfold for
    // as long as they stay on its side.
    const bool from_below = !(inside == at);
    extended probe_step = first_probe * at;
    for (int i = 0; i < RADIUS_CLOSING_STEPS && inside - outside > precision * inside; ++i) {
        extended probe = from_below ? outside + probe_step : inside - probe_step;
        if (!(outside < probe && probe < inside)) {
            probe = (inside + outside) * widen(0.5F);
        }
        const bool holds = pellet_holds(polynomial, taylor, m, probe);
        if (holds) {
            inside = probe;
        } else {
            outside = probe;
        }
        if (holds != from_below) {
            probe_step = probe_step * widen(4.0F);
        }
    }
    turn.failing = outside;
    turn.holding = inside;
    turn.blur = larger(turn.blur, blur_share * inside);
    return turn;
}

// The smallest radius at which the test holds, bisected RADIUS_BISECTIONS times between `outside`,
// where it fails, and `inside`, where it holds. Where the test turns is found first by Newton's
// method, in a few evaluations; then the bisection runs its course comparing its midpoints with
// that turn, and evaluates the test only at a midpoint within the roundings' blur of it. Its
// result is the bisection's, to the last bit.
extended smallest_radius(const TypedPolynomial& polynomial, const Taylor& taylor, int m, extended outside,
                         extended inside, const PelletSlope* at_outside) {
    const TestTurn turn = test_turn(polynomial, taylor, m, outside, inside, at_outside);
    const extended surely_failing = turn.failing - turn.blur;
    const extended surely_holding = turn.holding + turn.blur;
    for (int i = 0; i < RADIUS_BISECTIONS; ++i) {
        const extended middle = (inside + outside) * widen(0.5F);
        bool holds = surely_holding <= middle;
        if (middle > surely_failing && !holds) [[unlikely]] {
            holds = pellet_holds(polynomial, taylor, m, middle);
        }
        // Selected rather than branched on: the turns of a bisection are its radius's bits.
        inside = holds ? middle : inside;
        outside = holds ? outside : middle;
    }
    return inside;
}

// The smallest radius, up to `reach` and to the bisection's precision, at which Pellet's test holds
// for m roots; negative where it holds nowhere. It can hold only above (|b_0| / |b_m|)^(1/m), where
// |b_m| rho^m passes |b_0|, and below (|b_m| / |b_n|)^(1/(n-m)), where it passes |b_n| rho^n; between
// them the margin's largest value is looked for by halving the interval in log rho, from its
// geometric mean and quarters, until the test holds somewhere.
struct PelletRadii {
    extended smallest = -1;
};

// The lowest radius the search for m roots looks at, up to `reach`: where |b_m| rho^m passes |b_0|,
// and no lower than 2^-RADIUS_RANGE_EXPONENT of the reach; negative where the test can hold nowhere
// up to the reach (|b_m| is 0, or passes |b_0| only beyond it).
extended lowest_radius(const extended& reach, const extended& constant, const extended& own, int m) {
    if (!(reach > 0) || own == 0) {
        return -1;
    }
    extended low = reach * power_of_two(-RADIUS_RANGE_EXPONENT);
    if (m > 0 && constant > 0) {
        low = larger(low, nth_root(constant / own, m));
    }
    return low <= reach ? low : extended(-1);
}

PelletRadii pellet_radii(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& reach) {
    const int n = taylor.degree;
    PelletRadii radii;
    extended low = lowest_radius(reach, taylor.magnitude[0], taylor.magnitude[m], m);
    if (low < 0) {
        return radii;
    }
    // The lower end is the smallest radius the test can hold at; its slope starts the climb.
    const extended lowest = low;
    const PelletSlope at_lowest = pellet_slope(polynomial, taylor, m, lowest);
    if (at_lowest.sums.others < at_lowest.sums.own) {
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
    radii.smallest = smallest_radius(polynomial, taylor, m, low, inside, low == lowest ? &at_lowest : nullptr);
    return radii;
}

// The centre of a cluster of m roots near z: the root of p^(m-1) that Newton's method reaches from
// z, each step b[m-1] / (m b[m]).
// `at_start`, where given, holds b[0..m] at the start already.
Complex cluster_centre(const TypedPolynomial& polynomial, const Complex& start, int m, const Complex* at_start) {
    Complex centre = start;
    const extended precision = power_of_two(CENTRE_PRECISION_EXPONENT);
    const extended multiplicity = widen(static_cast<single>(m));
    Complex b[MAX_COEFFICIENTS];
    for (int i = 0; i < CENTRE_STEPS; ++i) {
        if (i == 0 && at_start != nullptr) {
            for (int j = 0; j <= m; ++j) {
                b[j] = at_start[j];
            }
        } else {
            divide_out(polynomial, centre, m, b);
        }
        const Complex denominator{multiplicity * b[m].re, multiplicity * b[m].im};
        const extended denominator_norm = norm(denominator);
        if (denominator_norm == 0) {
            break;
        }
        const Complex& numerator = b[m - 1];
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

// What every judgement of one line measures against: gamma = 2 n u, the root scale R, and the
// ceiling ERROR_CEILING max(|z|, R) on any error bound that passes.
struct Measures {
    extended gamma = 0;
    extended scale = 0;
    extended rho = 0;
    extended ceiling = 0;
};

bool is_monomial(const TypedPolynomial& polynomial) {
    for (int k = 1; k <= polynomial.degree; ++k) {
        if (polynomial.coef[k] != 0) {
            return false;
        }
    }
    return true;
}

// The part of the measures that is the polynomial's alone, taken once for all its lines. A X^n has
// no root scale: as the lower coefficients of a X^n + e go to 0 so does its root scale, so R is 0
// here and a line is weighed against its own |z|, which no nonzero line is within a thousandth of
// from the root 0. (The real-or-pair decision and the map keep the scale 1 they take for it.)
struct PolynomialMeasures {
    extended gamma = 0;
    extended scale = 0;
    bool monomial = false;
};

PolynomialMeasures polynomial_measures(const TypedPolynomial& polynomial) {
    if (polynomial.degree <= 0) {
        return {};  // a degree of 0 or below has no lines to judge
    }
    const bool monomial = is_monomial(polynomial);
    return {.gamma = widen(static_cast<single>(ROUNDINGS_PER_DEGREE * polynomial.degree)) * UNIT_ROUNDOFF,
            .scale = monomial ? extended(0) : root_scale(polynomial.degree, polynomial.coef),
            .monomial = monomial};
}

Measures measures_at(const PolynomialMeasures& of, const Complex& z) {
    Measures measures;
    measures.gamma = of.gamma;
    measures.scale = of.scale;
    measures.rho = larger(abs(z), measures.scale);
    measures.ceiling = widen(ERROR_CEILING) * measures.rho;
    return measures;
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
bool judge_in_cluster(const TypedPolynomial& polynomial, const PolynomialMeasures& of, const Complex& z,
                      const Complex& from, int m, RootJudgement& judgement, const Complex* at_from = nullptr) {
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
        return false;  // as pellet_radii would find
    }
    const Taylor at_centre = taylor_at(polynomial, centre);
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

// The means of the m printed lines nearest z, for every m from 1 to the degree: the lines taken
// nearest first, ties to the lower slot, each mean the sum of the first m in that order over m.
struct NearestMeans {
    Complex mean[MAX_COEFFICIENTS];  // by m
};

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

}  // namespace

RootJudgement judge_root(const TypedPolynomial& polynomial, single re, single im, PrintedRoots lines) {
    return judge_line(polynomial, polynomial_measures(polynomial), re, im, lines);
}

namespace {

int find_group(int (&parent)[MAX_COEFFICIENTS], int slot) {
    while (parent[slot] != slot) {
        slot = parent[slot];
    }
    return slot;
}

// How many roots the disc holds by Pellet's test at this radius; -1 where the test tells nothing.
int roots_within(const TypedPolynomial& polynomial, const Taylor& taylor, const extended& radius) {
    for (int m = 0; m <= polynomial.degree; ++m) {
        if (pellet_holds(polynomial, taylor, m, radius)) {
            return m;
        }
    }
    return -1;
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

Complex line_of(const ReportJudgement& report, int slot) {
    return {widen(report.root_re[slot]), widen(report.root_im[slot])};
}

Complex centre_of(const RootJudgement& judgement) { return {judgement.center_re, judgement.center_im}; }

// The fewest roots, at least as many as the lines, that one Pellet test proves around `centre` in a
// disc within every member line's allowance (|z_i - c| + r at most allowed_i), so that each root it
// holds is near enough to every line to be that line's; -1 where none is proven. Roots that discs
// meeting merely suggest are never counted twice.
int roots_within_allowance(const TypedPolynomial& polynomial, const ReportJudgement& report, const int* members,
                           int lines, const Complex& centre) {
    extended widest = -1;
    for (int i = 0; i < lines; ++i) {
        const extended room = widen(report.roots[members[i]].allowed) - abs(line_of(report, members[i]) - centre);
        widest = i == 0 ? room : smaller(widest, room);
    }
    if (!(widest > 0)) {
        return -1;
    }
    const Taylor taylor = taylor_at(polynomial, centre);
    for (int m = lines; m <= polynomial.degree; ++m) {
        if (!(pellet_radii(polynomial, taylor, m, widest).smallest < 0)) {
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
        const extended slope = norm(b[1]);
        if (!(slope > 0)) {
            break;
        }
        const Complex correction{(b[0].re * b[1].re + b[0].im * b[1].im) / slope,
                                 (b[0].im * b[1].re - b[0].re * b[1].im) / slope};
        const Complex next = z - correction;
        // A finite number less itself is 0; an infinity or a NaN gives a NaN.
        if (!(norm(correction) > 0) || !(next.re - next.re == 0) || !(next.im - next.im == 0)) {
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
bool paired_with_distinct_roots(const TypedPolynomial& polynomial, const ReportJudgement& report, const int* members,
                                int lines) {
    RootDisc proven[MAX_COEFFICIENTS];
    for (int i = 0; i < lines; ++i) {
        const RootJudgement& own = report.roots[members[i]];
        const Complex root = refined_root(polynomial, line_of(report, members[i]));
        const extended room = own.radius - abs(root - centre_of(own));
        if (!(room > 0)) {
            return false;
        }
        const extended radius = pellet_radii(polynomial, taylor_at(polynomial, root), 1, room).smallest;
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
                           const int* group, int lines) {
    Complex sum;
    for (int i = 0; i < lines; ++i) {
        sum = sum + line_of(report, group[i]);
    }
    const extended count = widen(static_cast<single>(lines));
    const Complex mean{sum.re / count, sum.im / count};
    RootJudgement judged[MAX_COEFFICIENTS];
    for (int i = 0; i < lines; ++i) {
        if (!judge_in_cluster(polynomial, of, line_of(report, group[i]), mean, lines, judged[i]) ||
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

CountProof prove_count(const TypedPolynomial& polynomial, const ReportJudgement& report, const int* members, int lines,
                       const Complex& centre, int trailing_zeros) {
    bool all_zero = true;
    for (int i = 0; i < lines; ++i) {
        all_zero = all_zero && report.root_re[members[i]] == 0 && report.root_im[members[i]] == 0;
    }
    if (all_zero && trailing_zeros >= lines) {
        return {true, trailing_zeros};
    }
    const int within = roots_within_allowance(polynomial, report, members, lines, centre);
    if (within >= lines) {
        return {true, within};
    }
    if (paired_with_distinct_roots(polynomial, report, members, lines)) {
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
                        const int* members, int lines, int trailing_zeros) {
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
    // Lines that are exactly 0 are the root 0, as many times as the trailing zeros make it: a disc of
    // radius 0, which no test reaches, holds exactly those.
    bool all_zero = true;
    for (int i = 0; i < lines; ++i) {
        all_zero = all_zero && report.root_re[members[i]] == 0 && report.root_im[members[i]] == 0;
    }
    const int roots = all_zero ? trailing_zeros : roots_in_disc(polynomial, centre, radius);
    if (roots == lines) {
        const CountProof proof = prove_count(polynomial, report, members, lines, centre, trailing_zeros);
        if (proof.proven) {
            return {GroupCount::counts_out, proof.roots};
        }
        if (judged_as_one_cluster(polynomial, of, report, members, lines)) {
            return {GroupCount::counts_out, lines};
        }
        return {GroupCount::unproven, proof.roots};
    }
    if (judged_as_one_cluster(polynomial, of, report, members, lines)) {
        return {GroupCount::counts_out, lines};
    }
    if (roots >= 0 && roots < lines) {
        return {GroupCount::too_many_lines, roots};
    }
    const CountProof proof = prove_count(polynomial, report, members, lines, centre, trailing_zeros);
    return {proof.proven ? GroupCount::too_few_lines : GroupCount::unproven, proof.roots};
}

// Groups the lines that passed alone where they stand for the same roots and counts each group:
// a group whose count is not proven, or that has more lines than roots, has them marked. Returns
// whether every group counts out.
bool count_groups(const TypedPolynomial& polynomial, const PolynomialMeasures& of, ReportJudgement& report) {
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
        const GroupResult counted = count_group(polynomial, of, report, members, lines, trailing_zeros);
        every_group_counts_out = every_group_counts_out && counted.count == GroupCount::counts_out;
        for (int i = 0; i < lines; ++i) {
            report.group[members[i]] = group;
            report.group_lines[members[i]] = lines;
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
    report.report_confirmed = count_groups(polynomial, of, report);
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
