// The Newton step, the search for one root and both deflations, on small polynomials whose
// results are known exactly.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "solver/deflation.h"
#include "solver/extended_search.h"
#include "solver/newton.h"
#include "solver/range_mend.h"
#include "solver/root_decision.h"
#include "solver/root_extraction.h"
#include "solver/side_by_side_searches.h"
#include "tests/case_names.h"
#include "tests/unit/solver_fixture.h"

namespace {

// A root as the report prints it: both parts to six significant digits.
std::string printed(float re, float im) {
    char text[64];
    std::snprintf(text, sizeof text, "%g %g", static_cast<double>(re), static_cast<double>(im));
    return text;
}

using newton::SolverState;

TEST(Tolerance, IsSquaredOnceToTheSingleNearestTheProduct) {
    SolverState state;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(state.tolerance), 0x358637BDU);
    newton::square_tolerance(state);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(state.tolerance), 0x2B8CBCCCU);
}

struct CorrectionCase {
    const char* name;
    std::vector<float> coefficients;
    float x, y;
    float value_re, value_im, corr_re, corr_im;
    newton::DerivativeKind derivative;
};

class NewtonCorrection : public testing::TestWithParam<CorrectionCase> {};

TEST_P(NewtonCorrection, GivesValueAndCorrection) {
    const CorrectionCase& c = GetParam();
    const newton::Correction got = newton::newton_correction(state_of(c.coefficients), c.x, c.y);
    EXPECT_EQ(got.value_re, c.value_re);
    EXPECT_EQ(got.value_im, c.value_im);
    EXPECT_EQ(got.corr_re, c.corr_re);
    EXPECT_EQ(got.corr_im, c.corr_im);
    EXPECT_EQ(got.derivative, c.derivative);
}

constexpr auto ORDINARY = newton::DerivativeKind::ordinary;
constexpr auto ZERO = newton::DerivativeKind::zero;

INSTANTIATE_TEST_SUITE_P(
    Examples, NewtonCorrection,
    testing::Values(
        CorrectionCase{"LinearFromStart", {1, -2}, 1, 1, -1, 1, -1, 1, ORDINARY},
        CorrectionCase{"StartIsRoot", {1, -2, 2}, 1, 1, 0, 0, 0, 0, ORDINARY},
        CorrectionCase{"Quadratic", {1, -3, 2}, 1, 1, -1, -1, -0.2F, 0.6F, ORDINARY},
        CorrectionCase{"ConstantHasZeroDerivative", {5}, 1, 1, 5, 0, newton::STEP_OFF, newton::STEP_OFF, ZERO},
        // p'(1 + i) = 0 but p(1 + i) = 10 - 2i: the search steps off the point.
        CorrectionCase{"ZeroDerivativeOffRoot", {1, -3, 6, 5}, 1, 1, 9, 2, newton::STEP_OFF, newton::STEP_OFF, ZERO},
        // (X - 1)^2 at 1: value and derivative both zero, so the point is a root.
        CorrectionCase{"ZeroDerivativeAtRoot", {1, -2, 1}, 1, 0, 0, 0, 0, 0, ZERO},
        // |p'|^2 = 2e38^2 is beyond the single range: no correction rather than a false 0 of the division.
        CorrectionCase{"DerivativeSquareOverflows",
                       {2e19F, -4e19F},
                       1,
                       1,
                       -2e19F,
                       2e19F,
                       0,
                       0,
                       newton::DerivativeKind::square_overflow},
        CorrectionCase{"DerivativeSquareUnderflows",
                       {1e-30F, -3e-30F, 2e-30F},
                       1,
                       1,
                       -1e-30F,
                       -1e-30F,
                       0,
                       0,
                       newton::DerivativeKind::square_underflow}),
    newton_tests::CaseName());

struct SearchCase {
    const char* name;
    std::vector<float> coefficients;
    const char* root;
    int total;
};

class FindRoot : public testing::TestWithParam<SearchCase> {};

TEST_P(FindRoot, StoresRootInSlotOfDegreeAndCountsSteps) {
    const SearchCase& c = GetParam();
    SolverState state = state_of(c.coefficients);
    newton::store_next_root(state);
    EXPECT_EQ(printed(state.root_re[state.degree], state.root_im[state.degree]), c.root);
    EXPECT_EQ(state.iteration_total, c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FindRoot,
    testing::Values(SearchCase{"Linear", {1, -2}, "2 0", 1}, SearchCase{"StartIsRoot", {1, -2, 2}, "1 1", 0},
                    SearchCase{"FirstRootOfQuadratic", {1, -3, 2}, "1 0", 6},
                    SearchCase{"DoubleRootConvergesLinearly", {1, -4, 4}, "2 4.76837e-07", 20},
                    SearchCase{"DiagonalWithoutRootUsesTheCap", {1, 0, 0, 0, -1}, "15.7896 15.7896", 10000},
                    SearchCase{"TripleRootRunsIntoTheCap", {1, -3, 3, -1}, "0.998477 7.81047e-05", 10000}),
    newton_tests::CaseName());

TEST(FindRoot, AfterTheCapStoresTheStartPointWithoutAStep) {
    SolverState state = state_of({1, -2});
    state.iteration_total = newton::ITERATION_CAP;
    newton::store_next_root(state);
    EXPECT_EQ(state.root_re[1], 1);
    EXPECT_EQ(state.root_im[1], 1);
    EXPECT_EQ(state.iteration_total, newton::ITERATION_CAP);
}

TEST(FindRoot, StepsOffAZeroDerivativeAndCountsTheMove) {
    // p'(1 + i) = 0: without the move the first division has no result.
    SolverState state = state_of({1, -3, 6, 5});
    newton::store_next_root(state);
    const float x = state.root_re[3];
    const float y = state.root_im[3];
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    EXPECT_GE(state.iteration_total, 1);
    // A root of X^3 - 3X^2 + 6X + 5: 1.80485 +- 2.22336i or -0.609695.
    const double value_re = ((x - 3.0) * x + 6.0) * x + 5.0 - (3.0 * x - 3.0) * y * y;
    EXPECT_NEAR(value_re, 0.0, 1e-3);
}

TEST(FindRoot, EndsAtTheLastFinitePointWhenValuesLeaveTheSingleRange) {
    for (const auto& coefficients : std::vector<std::vector<float>>{
             {1, 3e38F, -3e38F}, {3e38F, 3e38F, 3e38F, 3e38F}, {1e-30F, 0, 0, 0, 0, 0, 0, 0, 0, 3e38F}}) {
        SolverState state = state_of(coefficients);
        newton::extract_roots(state);
        for (std::size_t slot = 1; slot < coefficients.size(); ++slot) {
            EXPECT_TRUE(std::isfinite(state.root_re[slot]) && std::isfinite(state.root_im[slot]))
                << "slot " << slot << " of the polynomial with a0 = " << coefficients[0];
        }
    }
}

// The map's searches run side by side, lanes taking the next start point as theirs end: each must
// end exactly as the search alone from its start point, whatever its neighbours do and however
// the start points share out among the lanes (their number is no multiple of the lanes').
TEST(SideBySideSearches, EachEndsAsTheSearchAlone) {
    const newton::NoiseDisc around_one[] = {
        {.centre_re = 1, .centre_im = 0, .radius_squared = newton::widen(0.1F) * 0.1F}};
    const newton::NoiseStop noise{.discs = around_one, .steps = 8};
    const std::vector<std::vector<float>> polynomials = {
        {1, 0, 0, 0, 0, 0, 0, 0, 0, -1},                   // converges, or settles, everywhere
        {1, -3, 3, -1},                                    // a triple root: the noise stop
        {1, -28, 322, -1960, 6769, -13132, 13068, -5040},  // ill-conditioned: settles at the spacing
        {1, -3, 6, 5},                                     // p'(1 + i) = 0
        {1e-30F, 0, 0, 0, 0, 0, 0, 0, 0, 3e38F},           // leaves the single range
        {1e18F, 0, 0, 1},                                  // |p'|^2 overflows beyond |z| = 4.4 only
    };
    std::vector<newton::SearchStart> starts;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 8; ++column) {
            starts.push_back({.x = -4.0F + static_cast<float>(column) * 1.125F, .y = 4.0F - static_cast<float>(row)});
        }
    }
    starts.push_back({.x = 1, .y = 1});
    for (const std::vector<float>& coefficients : polynomials) {
        for (const std::int32_t limit : {0, 1, 5, 99}) {
            for (const newton::NoiseStop* stop : {static_cast<const newton::NoiseStop*>(nullptr), &noise}) {
                const SolverState state = state_of(coefficients);
                std::vector<newton::SearchOutcome> outcomes(starts.size());
                newton::newton_searches(state, starts, limit, stop, outcomes);
                for (std::size_t i = 0; i < starts.size(); ++i) {
                    SolverState alone = state;
                    std::int32_t counted = 0;
                    const newton::SearchResult expected =
                        newton::newton_search(alone, starts[i].x, starts[i].y, counted, limit, nullptr, stop);
                    const newton::SearchOutcome& got = outcomes[i];
                    EXPECT_TRUE(
                        got.result.end == expected.end && got.counted == counted &&
                        std::bit_cast<std::uint32_t>(got.result.x) == std::bit_cast<std::uint32_t>(expected.x) &&
                        std::bit_cast<std::uint32_t>(got.result.y) == std::bit_cast<std::uint32_t>(expected.y) &&
                        got.result.noise_disc == expected.noise_disc)
                        << "degree " << coefficients.size() - 1 << ", limit " << limit << ", noise "
                        << (stop != nullptr) << ", start " << starts[i].x << " " << starts[i].y;
                }
            }
        }
    }
}

struct DeflationCase {
    const char* name;
    std::vector<float> coefficients;
    bool quadratic;
    float x, y;
    int degree_after;
    std::vector<float> coefficients_after;  // all ten entries that are compared, from coef[0]
};

class Deflation : public testing::TestWithParam<DeflationCase> {};

TEST_P(Deflation, RewritesCoefficientsInPlaceAndLowersDegree) {
    const DeflationCase& c = GetParam();
    SolverState state = state_of(c.coefficients);
    if (c.quadratic) {
        newton::deflate_quadratic(state, c.x, c.y);
    } else {
        newton::deflate_linear(state, c.x);
    }
    EXPECT_EQ(state.degree, c.degree_after);
    for (std::size_t i = 0; i < c.coefficients_after.size(); ++i) {
        EXPECT_EQ(state.coef[i], c.coefficients_after[i]) << "coef[" << i << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Deflation,
    testing::Values(
        DeflationCase{"LinearDropsZeroRemainder", {1, -3, 2}, false, 1, 0, 1, {1, -2, 2}},
        DeflationCase{"LinearDropsNonZeroRemainder", {1, -3, 5}, false, 1, 0, 1, {1, -2, 5}},
        DeflationCase{"LinearAtDegreeOneCopiesNothing", {2, 4}, false, -2, 0, 0, {2, 4}},
        // (X^2 + 1)(X - 3) = X^3 - 3X^2 + X - 3 divided by the pair +-i.
        DeflationCase{"QuadraticLeavesLinearFactor", {1, -3, 1, -3}, true, 0, 1, 1, {1, -3, 1, -3}},
        // (X^2 - 2X + 2)(X^2 + 1) = X^4 - 2X^3 + 3X^2 - 2X + 2 divided by 1 +- i.
        DeflationCase{"QuadraticSignOfImaginaryPartIsIrrelevant", {1, -2, 3, -2, 2}, true, 1, -1, 2, {1, 0, 1, -2, 2}},
        DeflationCase{"QuadraticAtDegreeTwoCopiesNothing", {1, 0, 1}, true, 0, 1, 0, {1, 0, 1}},
        DeflationCase{"QuadraticAtDegreeOneLeavesMinusOne", {1, -2}, true, 1, 1, -1, {1, -2}}),
    newton_tests::CaseName());

struct ScalingCase {
    const char* name;
    std::vector<float> coefficients;
    bool overflowed;
    std::vector<int> exponents;
};

class Scaling : public testing::TestWithParam<ScalingCase> {};

// After a run that left the single range: the power that brings the largest |a_k| into [1, 2)
// first, then further the way the run left the range, never 0.
TEST_P(Scaling, TriesTheLargestCoefficientIntoOneToTwoFirst) {
    const ScalingCase& c = GetParam();
    int exponents[newton::SCALING_CANDIDATES] = {};
    const int count = newton::scaling_candidates(state_of(c.coefficients), c.overflowed, exponents);
    EXPECT_EQ(std::vector<int>(exponents, exponents + count), c.exponents);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Scaling,
    testing::Values(ScalingCase{"Large", {2e19F, -4e19F}, true, {-65, -97, -129, -33}},
                    ScalingCase{"Tiny", {1e-30F, -3e-30F, 2e-30F}, false, {99, 131, 163, 67}},
                    // The largest magnitude need not lead, nor be positive.
                    ScalingCase{"LargestInTheMiddle", {1, -0x1.8p70F, 0x1p60F}, true, {-70, -102, -134, -38}},
                    ScalingCase{"AlreadyInOneToTwo", {1.5F, 7, 1000}, true, {-9, -41, -73, 23}},
                    ScalingCase{"ZeroSkipped", {1, 0.5F}, true, {-32, -64, 32}}),
    newton_tests::CaseName());

TEST(Scaling, MultipliesOnlyWhereEveryCoefficientStaysExact) {
    SolverState state = state_of({0x1.8p-140F, 0x1p-149F});
    ASSERT_TRUE(newton::scale_coefficients(state, 140));
    EXPECT_EQ(state.coef[0], 1.5F);
    EXPECT_EQ(state.coef[1], 0x1p-9F);
    // Into the subnormals a coefficient would lose bits, beyond the range it would be lost.
    SolverState low = state_of({1, 0x1.000002p-120F});
    EXPECT_FALSE(newton::scale_coefficients(low, -10));
    EXPECT_EQ(low.coef[1], 0x1.000002p-120F);
    SolverState high = state_of({0x1p100F, 1});
    EXPECT_FALSE(newton::scale_coefficients(high, 30));
    EXPECT_EQ(high.coef[0], 0x1p100F);
}

struct DecisionCase {
    const char* name;
    std::vector<float> coefficients;
    float x, y;  // the root in slot `degree`, as the search leaves it
    bool real;
};

class RootDecision : public testing::TestWithParam<DecisionCase> {};

TEST_P(RootDecision, TakesAPairAsRealOnlyWhereItsQuadraticIsNoFactor) {
    const DecisionCase& c = GetParam();
    SolverState state = state_of(c.coefficients);
    state.root_re[state.degree] = c.x;
    state.root_im[state.degree] = c.y;
    EXPECT_EQ(newton::is_taken_as_real(state), c.real);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RootDecision,
    testing::Values(
        DecisionCase{"ImaginaryPartBelowTheTolerance", {1, 5.4F, 8.09F, 2.436F}, -0x1.99999ap-2F, -0x1p-52F, true},
        // Simple real roots found with an imaginary part just above the squared tolerance: dividing
        // out the pair would take the other real root with it.
        DecisionCase{"SimpleRootAtZero", {1, 0.2F, 0}, -0x1.6p-41F, -0x1.dp-40F, true},
        DecisionCase{"SimpleRootNearAnother", {1, -2.5F, 1.56F}, 0x1.33332ap+0F, 0x1.8p-39F, true},
        DecisionCase{"SimpleNegativeRoot", {1, 5, 6.09F}, -0x1.0ccccep+1F, 0x1.5p-40F, true},
        // Multiple roots: the real part alone is as good a root as the pair, but the pair is a
        // factor, so it stays a pair.
        DecisionCase{"DoubleRoot", {1, -4, 4}, 0x1.fffff8p+0F, 0x1p-21F, false},
        DecisionCase{"DoubleRootBesideASimpleOne", {1, -5, 7, -3}, 0x1.000002p+0F, -0x1.c59eep-34F, false},
        DecisionCase{"DoubleRootBelowOne", {1, -0.2F, 0.01F}, 0x1.99b18cp-4F, 0x1.9a4cp-33F, false},
        DecisionCase{"TripleRootCluster", {1, -3, 3, -1}, 0x1.ff385p-1F, 0x1.47984ep-14F, false},
        DecisionCase{"GenuinePair", {1, 4.8F, 8.64F}, -0x1.333334p+1F, 0x1.b27248p+0F, false},
        // The start point left after the cap: no pair divides a line, but 1 is a root only of the second.
        DecisionCase{"StartPointOnALineWithoutRootThere", {1, -2}, 1, 1, false},
        DecisionCase{"StartPointOnALineWithRootThere", {1, -1}, 1, 1, true}),
    newton_tests::CaseName());

struct ExtractionCase {
    const char* name;
    std::vector<float> coefficients;
    std::vector<std::string> roots;  // slots 1 to N, as printed
    int total;
};

class ExtractRoots : public testing::TestWithParam<ExtractionCase> {};

TEST_P(ExtractRoots, FillsSlotsOneToDegree) {
    const ExtractionCase& c = GetParam();
    SolverState state = state_of(c.coefficients);
    newton::extract_roots(state);
    EXPECT_LE(state.degree, 0);
    for (std::size_t i = 0; i < c.roots.size(); ++i) {
        EXPECT_EQ(printed(state.root_re[i + 1], state.root_im[i + 1]), c.roots[i]) << "x" << i + 1;
    }
    EXPECT_EQ(state.iteration_total, c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExtractRoots,
    testing::Values(
        ExtractionCase{"TwoRealRoots", {1, -3, 2}, {"2 0", "1 0"}, 7},
        ExtractionCase{"ConjugatePair", {1, 0, 1}, {"0 -1", "0 1"}, 5}, ExtractionCase{"Linear", {2, 4}, {"-2 0"}, 1},
        ExtractionCase{"CubeRootsOfUnity", {1, 0, 0, -1}, {"-0.5 -0.866025", "-0.5 0.866025", "1 0"}, 12},
        ExtractionCase{"DoubleRootTakenAsComplex", {1, -4, 4}, {"2 -4.76837e-07", "2 4.76837e-07"}, 20},
        // The first root comes back with an imaginary part just above the squared tolerance; taken
        // as real, the other root is found next.
        ExtractionCase{"RootAtZeroTakenAsReal", {1, 0.2F, 0}, {"-0.2 0", "-6.25278e-13 0"}, 8},
        ExtractionCase{"CloseRootsBothFound", {1, -2.5F, 1.56F}, {"1.3 0", "1.2 0"}, 10},
        ExtractionCase{"NegativeRootsBothFound", {1, 5, 6.09F}, {"-2.9 0", "-2.1 0"}, 7},
        ExtractionCase{"CubicRootsAllFound", {1, 5.4F, 8.09F, 2.436F}, {"-2.9 0", "-2.1 0", "-0.4 0"}, 13},
        // |p'|^2 would leave the single range without the scaling.
        // |p'|^2 leaves the single range unscaled, so the run is made on scaled coefficients.
        ExtractionCase{"LargeCoefficientsScaled", {2e19F, -4e19F}, {"2 0"}, 1},
        ExtractionCase{"LargeQuadraticScaled", {9e18F, -2.7e19F, 1.8e19F}, {"2 0", "1 0"}, 7},
        ExtractionCase{"TinyCoefficientsScaled", {1e-30F, -3e-30F, 2e-30F}, {"2 0", "1 0"}, 7},
        // Runs that stay in the range are not scaled, however large or tiny the coefficients.
        ExtractionCase{"LargeRootUnscaled", {1, -1e23F}, {"1e+23 0"}, 1},
        ExtractionCase{"TinyCoefficientsUnscaled", {7.559e-22F, -4.33e-23F}, {"0.0572827 0"}, 2},
        // |p'|^2 overflows far from the roots: a false zero correction must not end the search.
        ExtractionCase{
            "DerivativeSquareOverflowMended",
            {7, -15.75F, 18, 0, 0, 0, 0, 0, 0, 1000},
            {"-1.50375 0", "1.78285 -0.675561", "1.78285 0.675561", "-0.0132783 1.67729", "-0.0132783 -1.67729",
             "-1.0862 -1.09174", "-1.0862 1.09174", "1.1935 1.57869", "1.1935 -1.57869"},
            91},
        // Above 8 a single's spacing is near the tolerance: a search that settles between two
        // neighbouring singles ends there instead of running into the cap.
        ExtractionCase{"LargeRootsSettle", {1, -100, 2000}, {"72.3607 0", "27.6393 0"}, 13},
        ExtractionCase{"SquareRootOfAMillionMillion", {1, 0, -1e12F}, {"-1e+06 0", "1e+06 0"}, 27},
        ExtractionCase{"FourRootsAboveEight",
                       {1, -2.37554975F, -322.499259F, 221.255662F, 23370.5387F},
                       {"15.9646 0", "-13.1514 0", "-10.7715 0", "10.3339 0"},
                       32},
        // Small real roots: the pair is judged at the polynomial's root scale, not against 1.
        ExtractionCase{"SmallRealRoots", {1, -0.003F, 0.000002F}, {"0.001 0", "0.002 0"}, 15},
        // The cap is used up by the first search; the one at degree 1 stores 1 + 1i and
        // writes its conjugate to slot 0, leaving degree -1.
        ExtractionCase{
            "TripleRootAfterTheCap", {1, -3, 3, -1}, {"1 1", "0.998477 -7.81047e-05", "0.998477 7.81047e-05"}, 10000}),
    newton_tests::CaseName());

TEST(ExtractRoots, NinthRootsOfUnity) {
    SolverState state = state_of({1, 0, 0, 0, 0, 0, 0, 0, 0, -1});
    newton::extract_roots(state);
    EXPECT_EQ(state.iteration_total, 42);
    EXPECT_EQ(printed(state.root_re[5], state.root_im[5]), "0.173648 -0.984808");
    EXPECT_EQ(printed(state.root_re[4], state.root_im[4]), "0.173648 0.984808");
    for (int slot = 1; slot <= 9; ++slot) {
        EXPECT_NEAR(std::hypot(state.root_re[slot], state.root_im[slot]), 1.0, 1e-6) << "x" << slot;
    }
}

}  // namespace

namespace {

// The extended search from far out: the shortcut that skips it claims only searches that the cap
// indeed stops far from every root, and never one that comes back to a root within the cap.
TEST(ExtendedSearch, SkipsOnlySearchesTooFarOutToComeBack) {
    struct Far {
        std::vector<float> coefficients;
        float start;
        bool beyond;
    };
    for (const Far& c : {Far{{1, 0, 0, -1}, 1e15F, false}, Far{{1, 0, 0, -1}, 1e30F, true},
                         Far{{1, 0, 0, 0, 0, 0, 0, 0, 0, -1}, 1e11F, true}, Far{{1, -3, 2}, 1e30F, false},
                         Far{{1, -2}, 1e30F, false}}) {
        SolverState state = state_of(c.coefficients);
        newton::square_tolerance(state);
        const bool beyond = newton::beyond_return(state, c.start, c.start, 99);
        EXPECT_EQ(beyond, c.beyond) << c.start;
        const newton::ExtendedSearch search =
            newton::extended_newton_search(state, newton::widen(c.start), newton::widen(c.start), 99);
        if (beyond) {
            EXPECT_EQ(search.end, newton::SearchEnd::cap_reached) << c.start;
            EXPECT_GT(std::fabs(newton::to_single(search.x)), 8.0F) << c.start;
        }
    }
}

}  // namespace
