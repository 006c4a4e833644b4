#include "solver/pellet_test.h"

#include <cmath>
#include <limits>

#include "arithmetic/extended_math.h"

namespace newton {
namespace {

constexpr int SLACK_EXPONENT = PELLET_SLACK_EXPONENT;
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

}  // namespace

bool pellet_holds(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& radius) {
    if (!(radius > 0)) {
        return false;
    }
    const PelletSums sums = pellet_sums(polynomial, taylor, m, radius);
    return sums.others < sums.own;
}

namespace {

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

}  // namespace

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

extended pellet_radius(const TypedPolynomial& polynomial, const Taylor& taylor, int m, const extended& reach) {
    const int n = taylor.degree;
    extended low = lowest_radius(reach, taylor.magnitude[0], taylor.magnitude[m], m);
    if (low < 0) {
        return -1;
    }
    // The lower end is the smallest radius the test can hold at; its slope starts the climb.
    const extended lowest = low;
    const PelletSlope at_lowest = pellet_slope(polynomial, taylor, m, lowest);
    if (at_lowest.sums.others < at_lowest.sums.own) {
        return low;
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
            return -1;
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
        return -1;
    }
    return smallest_radius(polynomial, taylor, m, low, inside, low == lowest ? &at_lowest : nullptr);
}

int roots_within(const TypedPolynomial& polynomial, const Taylor& taylor, const extended& radius) {
    for (int m = 0; m <= polynomial.degree; ++m) {
        if (pellet_holds(polynomial, taylor, m, radius)) {
            return m;
        }
    }
    return -1;
}

}  // namespace newton
