// The Newton step's kernel against the plain evaluation in the extended type, bit for bit, over
// seeded random polynomials and points: the doubles may tell a stored single only where it is the
// extended type's. The regimes reach what the margins must hold back: exact midpoints and exact
// cancellations at points of few bits, the rounding noise at and near roots, huge coefficients
// whose values and squares overflow, tiny ones whose results are subnormal or vanish, any bits.

#include "solver/newton_kernel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <string>

namespace {

using newton::Correction;
using newton::CorrectionTally;
using newton::MAX_COEFFICIENTS;
using newton::single;

class Draw {
public:
    explicit Draw(std::uint64_t seed) : random_(seed) {}

    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    float sign() { return below(2) == 0 ? 1.0F : -1.0F; }
    // A single of the full 24 bits, its exponent in [low, high].
    float full(int low, int high) {
        const float significand = 1.0F + static_cast<float>(below(1 << 23)) / 8388608.0F;
        return sign() * std::ldexp(significand, low + below(high - low + 1));
    }
    float integer(int largest) { return static_cast<float>(below(2 * largest + 1) - largest); }
    // A finite single of any bits: normal, subnormal, zero of either sign.
    float any() {
        for (;;) {
            const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random_()));
            if (std::isfinite(f)) {
                return f;
            }
        }
    }

private:
    std::mt19937_64 random_;
};

struct Polynomial {
    single coef[MAX_COEFFICIENTS] = {};
    int degree = 0;
};

struct Point {
    single x = 0;
    single y = 0;
};

struct Regime {
    const char* name;
    Polynomial (*polynomial)(Draw&);
    Point (*point)(Draw&, const Polynomial&);
    // Newton steps from each point, every one of them compared too: the walk ends at a root.
    int walk;
    // Whether the doubles tell nearly every single here: the kernel's point.
    bool mostly_doubles;
    // Whether they must leave some to the extended type here, which they would not if the margin
    // held nothing back.
    bool falls_back;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const Regime& regime) { return stream << regime.name; }

Polynomial with_coefficients(Draw& draw, float (*coefficient)(Draw&)) {
    Polynomial p;
    p.degree = 1 + draw.below(MAX_COEFFICIENTS - 1);
    for (int k = 0; k <= p.degree; ++k) {
        p.coef[k] = coefficient(draw);
    }
    return p;
}

Polynomial small_integers(Draw& draw) {
    return with_coefficients(draw, [](Draw& d) { return d.integer(9); });
}
Polynomial moderate(Draw& draw) {
    return with_coefficients(draw, [](Draw& d) { return d.full(-4, 4); });
}
// Values and |p'(z)|^2 beyond the single range.
Polynomial huge(Draw& draw) {
    return with_coefficients(draw, [](Draw& d) { return d.full(90, 127); });
}
// Subnormal coefficients and results, |p'(z)|^2 that rounds to 0.
Polynomial tiny(Draw& draw) {
    return with_coefficients(draw, [](Draw& d) { return d.below(4) == 0 ? 0.0F : d.full(-149, -110); });
}
Polynomial any_bits(Draw& draw) {
    Polynomial p;
    p.degree = draw.below(MAX_COEFFICIENTS);
    for (int k = 0; k <= p.degree; ++k) {
        p.coef[k] = draw.below(8) == 0 ? 0.0F : draw.any();
    }
    return p;
}

// Points of few bits: sums of their products come out exact, often a midpoint or zero.
Point few_bits(Draw& draw, const Polynomial& /*p*/) {
    return {static_cast<float>(draw.below(49) - 24) / 8.0F, static_cast<float>(draw.below(49) - 24) / 8.0F};
}
Point start(Draw& /*draw*/, const Polynomial& /*p*/) { return {1, 1}; }
Point far(Draw& draw, const Polynomial& /*p*/) { return {draw.full(-6, 3), draw.full(-6, 3)}; }
// On an axis, where zeros of both signs meet.
Point on_axis(Draw& draw, const Polynomial& /*p*/) {
    const float zero = draw.sign() * 0.0F;
    return draw.below(2) == 0 ? Point{draw.full(-3, 2), zero} : Point{zero, draw.full(-3, 2)};
}
Point large(Draw& draw, const Polynomial& /*p*/) { return {draw.full(0, 14), draw.full(0, 14)}; }
Point small(Draw& draw, const Polynomial& /*p*/) { return {draw.full(-20, 0), draw.full(-20, 0)}; }
Point any_point(Draw& draw, const Polynomial& /*p*/) { return {draw.any(), draw.any()}; }

const Regime REGIMES[] = {
    {"FewBitsPoints", small_integers, few_bits, 0, true, true},
    {"SearchesOfSmallIntegers", small_integers, start, 60, true, true},
    {"SearchesOfModerateSingles", moderate, far, 60, true, true},
    {"FarFromRoots", moderate, far, 0, true, false},
    {"OnAnAxis", small_integers, on_axis, 0, true, false},
    {"HugeCoefficients", huge, large, 0, false, true},
    {"TinyCoefficients", tiny, small, 0, false, true},
    {"AnyBits", any_bits, any_point, 0, false, true},
};

bool same_single(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

std::string described(const Polynomial& p, Point z) {
    std::string text = "at " + std::to_string(z.x) + " + " + std::to_string(z.y) + "i of";
    char hex[16];
    for (int k = 0; k <= p.degree; ++k) {
        std::snprintf(hex, sizeof hex, " %08X", std::bit_cast<std::uint32_t>(p.coef[k]));
        text += hex;
    }
    return text;
}

class CorrectionKernel : public testing::TestWithParam<Regime> {};

TEST_P(CorrectionKernel, IsTheExtendedTypesBitForBit) {
    const Regime& regime = GetParam();
    Draw draw(std::hash<std::string>{}(regime.name));
    CorrectionTally tally;
    std::int64_t assignments = 0;
    int mismatches = 0;
    constexpr int POINTS = 20000;
    for (int i = 0; i < POINTS && mismatches < 5; ++i) {
        const Polynomial p = regime.polynomial(draw);
        Point z = regime.point(draw, p);
        for (int step = 0; step <= regime.walk && mismatches < 5; ++step) {
            const Correction told = newton::correction_at(p.coef, p.degree, z.x, z.y, &tally);
            const Correction plain = newton::correction_in_extended(p.coef, p.degree, z.x, z.y);
            assignments += 4 * p.degree + 3;
            const bool same = same_single(told.value_re, plain.value_re) &&
                              same_single(told.value_im, plain.value_im) && same_single(told.corr_re, plain.corr_re) &&
                              same_single(told.corr_im, plain.corr_im) && told.derivative == plain.derivative;
            if (!same) {
                ++mismatches;
                ADD_FAILURE() << described(p, z) << ": p = " << told.value_re << " + " << told.value_im
                              << "i, correction " << told.corr_re << " + " << told.corr_im << "i; the extended type's "
                              << plain.value_re << " + " << plain.value_im << "i, " << plain.corr_re << " + "
                              << plain.corr_im << "i";
            }
            const Point next{z.x - plain.corr_re, z.y - plain.corr_im};
            if (!std::isfinite(next.x) || !std::isfinite(next.y)) {
                break;
            }
            z = next;
        }
    }
    if constexpr (newton::CORRECTION_IN_DOUBLES) {
        // Both ways compared: the doubles' singles, and the extended type's where the regime
        // makes some.
        if (regime.mostly_doubles) {
            EXPECT_LT(tally.extended_assignments, assignments / 20);
        }
        if (regime.falls_back) {
            EXPECT_GT(tally.extended_assignments, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Regimes, CorrectionKernel, testing::ValuesIn(REGIMES),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
