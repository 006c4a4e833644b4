#include "solver/proven_roots.h"

#include "arithmetic/extended_math.h"
#include "solver/pellet_test.h"
#include "solver/root_scale.h"
#include "solver/taylor_expansion.h"

namespace newton {
namespace {

// Aberth's simultaneous iteration, from points spread about the root scale, until every step is
// below 2^ABERTH_PRECISION_EXPONENT of its point (squared) or the steps run out.
constexpr int ABERTH_STEPS = 600;
constexpr int ABERTH_PRECISION_EXPONENT = -110;

// The roots of `q` (whose constant term is not 0) by Aberth's method. The start points lie on a
// circle about the root scale, placed by a rational parametrisation (no library function, so that
// every target starts from the same points), none on the real axis and none a mirror of another.
void aberth(const TypedPolynomial& q, Complex* z) {
    const int d = q.degree;
    const extended scale = root_scale(d, q.coef);
    for (int k = 0; k < d; ++k) {
        const extended t =
            widen(3.0F) * (widen(static_cast<single>(2 * k + 1)) / widen(static_cast<single>(d)) - widen(1.0F)) +
            widen(0.07F);
        const extended t2 = t * t;
        const extended one = widen(1.0F);
        z[k] = {scale * (one - t2) / (one + t2), scale * (t + t) / (one + t2)};
    }
    const extended precision = power_of_two(ABERTH_PRECISION_EXPONENT);
    for (int step = 0; step < ABERTH_STEPS; ++step) {
        bool moved = false;
        for (int k = 0; k < d; ++k) {
            Complex b[2];
            divide_out(q, z[k], 1, b);
            if (!(norm(b[1]) > 0)) {
                continue;
            }
            const Complex ratio = quotient(b[0], b[1]);
            Complex sum;
            for (int j = 0; j < d; ++j) {
                if (j != k) {
                    const Complex difference = z[k] - z[j];
                    if (norm(difference) > 0) {
                        sum = sum + quotient({widen(1.0F), 0}, difference);
                    }
                }
            }
            const Complex denominator = Complex{widen(1.0F), 0} - ratio * sum;
            if (!(norm(denominator) > 0)) {
                continue;
            }
            const Complex correction = quotient(ratio, denominator);
            const Complex next = z[k] - correction;
            if (!is_finite(next)) {
                continue;
            }
            moved = moved || norm(correction) > precision * norm(next);
            z[k] = next;
        }
        if (!moved) {
            break;
        }
    }
}

// a + b, and whether the sum is exact (Knuth's two-sum gives its rounding error).
extended exact_sum(const extended& a, const extended& b, bool& exact) {
    const extended sum = a + b;
    const extended b_virtual = sum - a;
    const extended error = (a - (sum - b_virtual)) + (b - b_virtual);
    exact = exact && error == 0;
    return sum;
}

// a * b, and whether the product is exact (Dekker's splitting of the 64-bit significand).
extended exact_product(const extended& a, const extended& b, bool& exact) {
    const extended product = a * b;
    const extended splitter = power_of_two(32) + widen(1.0F);
    const auto split = [&splitter](const extended& x, extended& high, extended& low) {
        const extended c = splitter * x;
        high = c - (c - x);
        low = x - high;
    };
    extended a_high = 0;
    extended a_low = 0;
    extended b_high = 0;
    extended b_low = 0;
    split(a, a_high, a_low);
    split(b, b_high, b_low);
    const extended error = ((a_high * b_high - product) + a_high * b_low + a_low * b_high) + a_low * b_low;
    exact = exact && error == 0 && product - product == 0;
    return product;
}

// Whether the centre, whose parts are singles, is exactly a root of multiplicity m: the Taylor
// coefficients b_0 .. b_(m-1) there are 0 and b_m is not, every operation of the synthetic
// divisions that gave them shown exact.
bool is_exact_root(const TypedPolynomial& polynomial, const Complex& centre, int m) {
    const int n = polynomial.degree < MAX_COEFFICIENTS ? polynomial.degree : MAX_DEGREE;
    extended re[MAX_COEFFICIENTS];
    extended im[MAX_COEFFICIENTS];
    for (int k = 0; k <= n; ++k) {
        re[k] = widen(polynomial.coef[k]);
        im[k] = 0;
    }
    bool exact = true;
    for (int j = 0; j <= m && j <= n; ++j) {
        extended pr = re[0];
        extended pi = im[0];
        for (int k = 1; k <= n - j; ++k) {
            const extended rr = exact_product(centre.re, pr, exact);
            const extended ii = exact_product(centre.im, pi, exact);
            const extended ri = exact_product(centre.re, pi, exact);
            const extended ir = exact_product(centre.im, pr, exact);
            const extended next_re = exact_sum(re[k], exact_sum(rr, -ii, exact), exact);
            const extended next_im = exact_sum(im[k], exact_sum(ri, ir, exact), exact);
            pr = next_re;
            pi = next_im;
            re[k] = pr;
            im[k] = pi;
        }
        const bool zero = re[n - j] == 0 && im[n - j] == 0;
        if (!exact || (j < m) != zero) {
            return false;
        }
    }
    return exact;
}

Complex rounded(const Complex& z) { return {widen(to_single(z.re)), widen(to_single(z.im))}; }

// The disc that proves the m roots nearest a point: around their mean, sharpened by Newton's
// method on p^(m-1) for a cluster, out to half the distance from the mean to the nearest other
// root found or disc proven, the smallest radius at which Pellet's test
// proves exactly m roots. An exact root of multiplicity m at the centre rounded to singles is
// proven with radius 0.
bool prove_disc(const TypedPolynomial& polynomial, const Complex* found, const int* members, int m, int d,
                const bool* taken, const ProvenRoots& so_far, ProvenDisc& disc) {
    Complex sum;
    for (int i = 0; i < m; ++i) {
        sum = sum + found[members[i]];
    }
    const extended count = widen(static_cast<single>(m));
    Complex centre{sum.re / count, sum.im / count};
    if (m > 1) {
        const Complex sharpened = cluster_centre(polynomial, centre, m, nullptr);
        if (is_finite(sharpened)) {
            centre = sharpened;
        }
    }
    const Complex single_centre = rounded(centre);
    if (is_exact_root(polynomial, single_centre, m)) {
        disc = {single_centre.re, single_centre.im, 0, m, true, m > 1};
        return true;
    }
    extended spread = 0;
    for (int i = 0; i < m; ++i) {
        spread = larger(spread, abs(found[members[i]] - centre));
    }
    extended reach = -1;
    for (int k = 0; k < d; ++k) {
        bool member = taken[k];
        for (int i = 0; i < m; ++i) {
            member = member || members[i] == k;
        }
        if (!member) {
            const extended gap = abs(found[k] - centre);
            reach = reach < 0 ? gap : smaller(reach, gap);
        }
    }
    // The discs proven already, the root 0 of trailing zeros among them, keep their roots.
    for (int i = 0; i < so_far.count; ++i) {
        const ProvenDisc& other = so_far.discs[i];
        const extended gap = abs(centre - Complex{other.center_re, other.center_im}) - other.radius;
        reach = reach < 0 ? gap : smaller(reach, gap);
    }
    reach = reach < 0 ? larger(widen(2.0F) * spread, abs(centre) + root_scale(polynomial.degree, polynomial.coef))
                      : reach / widen(2.0F);
    if (!(reach > 0)) {
        return false;
    }
    const Taylor taylor = taylor_at(polynomial, centre);
    const extended radius = pellet_radius(polynomial, taylor, m, reach);
    if (radius < 0) {
        return false;
    }
    disc = {centre.re, centre.im, radius, m, true, false};
    // A disc that reaches the real axis may hold real roots that the iteration left a trace of
    // imaginary part: proven again about the real part, it says so.
    if (centre.im != 0 && magnitude(centre.im) <= radius) {
        const Complex real_centre{centre.re, 0};
        const extended real_radius = pellet_radius(polynomial, taylor_at(polynomial, real_centre), m, reach);
        if (!(real_radius < 0)) {
            disc = {centre.re, 0, real_radius, m, true, false};
        }
    }
    return true;
}

bool before(const ProvenDisc& a, const ProvenDisc& b) {
    return a.center_re < b.center_re || (a.center_re == b.center_re && a.center_im < b.center_im);
}

}  // namespace

ProvenRoots prove_all_roots(const TypedPolynomial& polynomial) {
    ProvenRoots proven;
    const int n = polynomial.degree;
    if (n <= 0 || n > MAX_DEGREE || polynomial.coef[0] == 0) {
        return proven;
    }
    for (int k = 0; k <= n; ++k) {
        if (!(polynomial.coef[k] - polynomial.coef[k] == 0)) {
            return proven;
        }
    }
    int zeros = 0;
    while (zeros < n && polynomial.coef[n - zeros] == 0) {
        ++zeros;
    }
    if (zeros > 0) {
        proven.discs[proven.count++] = {0, 0, 0, zeros, true, zeros > 1};
    }
    TypedPolynomial rest = polynomial;
    rest.degree = n - zeros;
    const int d = rest.degree;
    Complex found[MAX_COEFFICIENTS];
    if (d > 0) {
        aberth(rest, found);
    }
    // The roots found are taken nearest first from the lowest unproven one: one alone where a disc
    // proves it, else with the next nearest, and so on.
    bool taken[MAX_COEFFICIENTS] = {};
    bool whole = true;
    for (int k = 0; k < d; ++k) {
        if (taken[k]) {
            continue;
        }
        int order[MAX_COEFFICIENTS];
        int left = 0;
        for (int j = 0; j < d; ++j) {
            if (!taken[j]) {
                order[left++] = j;
            }
        }
        // Unproven roots by distance from found[k], itself first.
        for (int i = 0; i < left; ++i) {
            for (int j = i + 1; j < left; ++j) {
                const bool self = order[j] == k;
                if (self || (order[i] != k && abs(found[order[j]] - found[k]) < abs(found[order[i]] - found[k]))) {
                    const int swap = order[i];
                    order[i] = order[j];
                    order[j] = swap;
                }
            }
        }
        ProvenDisc disc;
        int m = 1;
        for (; m <= left; ++m) {
            if (prove_disc(polynomial, found, order, m, d, taken, proven, disc)) {
                break;
            }
        }
        if (m > left) {
            // Nothing proven: the root found stands alone, unproven.
            whole = false;
            taken[k] = true;
            proven.discs[proven.count++] = {found[k].re, found[k].im, 0, 1, false, false};
            continue;
        }
        for (int i = 0; i < m; ++i) {
            taken[order[i]] = true;
        }
        proven.discs[proven.count++] = disc;
    }
    // Disjoint discs, counts adding up to the degree: a disc that meets another proves nothing
    // beside it.
    int total = 0;
    for (int i = 0; i < proven.count; ++i) {
        for (int j = 0; j < i; ++j) {
            const Complex between = Complex{proven.discs[i].center_re, proven.discs[i].center_im} -
                                    Complex{proven.discs[j].center_re, proven.discs[j].center_im};
            if (!(abs(between) > proven.discs[i].radius + proven.discs[j].radius)) {
                proven.discs[i].proven = false;
                proven.discs[j].proven = false;
            }
        }
    }
    for (int i = 0; i < proven.count; ++i) {
        whole = whole && proven.discs[i].proven;
        total += proven.discs[i].roots;
    }
    proven.whole = whole && total == n;
    for (int i = 1; i < proven.count; ++i) {
        for (int j = i; j > 0 && before(proven.discs[j], proven.discs[j - 1]); --j) {
            const ProvenDisc swap = proven.discs[j];
            proven.discs[j] = proven.discs[j - 1];
            proven.discs[j - 1] = swap;
        }
    }
    return proven;
}

}  // namespace newton
