// How a search approached its root, from the sizes of its corrections, phase by phase.

#include "explain/convergence_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "tests/case_names.h"

namespace {

using newton::explain::StepSize;

struct Expected {
    bool linear;
    int multiplicity;  // for a linear run: 1 / (1 - ratio), rounded
    bool quadratic_end;
    int steps_in_noise;
};

struct ConvergenceCase {
    const char* name;
    std::vector<float> corrections;
    std::size_t floor;  // the steps from this index on are at the rounding floor
    Expected expected;
};

class ConvergenceEstimate : public testing::TestWithParam<ConvergenceCase> {};

TEST_P(ConvergenceEstimate, NamesThePhasesAndTheMultiplicity) {
    const ConvergenceCase& c = GetParam();
    std::vector<StepSize> steps;
    for (std::size_t k = 0; k < c.corrections.size(); ++k) {
        steps.push_back({c.corrections[k], k >= c.floor});
    }
    const newton::explain::ConvergenceEstimate estimate = newton::explain::estimate_convergence(steps);
    EXPECT_EQ(estimate.linear, c.expected.linear);
    if (c.expected.linear) {
        EXPECT_EQ(std::lround(estimate.multiplicity_value), c.expected.multiplicity);
    }
    EXPECT_EQ(estimate.quadratic_end, c.expected.quadratic_end);
    EXPECT_EQ(estimate.steps_in_noise, c.expected.steps_in_noise);
}

constexpr std::size_t NO_FLOOR = 1000;

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvergenceEstimate,
    testing::Values(
        ConvergenceCase{"NotConverged", {1, 3, 0.5F, 2, 0.7F, 0.4F}, NO_FLOOR, {false, 0, false, 5}},
        // A triple root: the corrections shrink by 2/3 until rounding errors throw them about.
        ConvergenceCase{"StalledNearATripleRoot",
                        {0.333F, 0.222F, 0.148F, 0.0987F, 0.0658F, 0.0439F, 0.0012F, 0.0102F, 0.0032F, 0.0022F},
                        6,
                        {true, 3, false, 4}},
        // Three steady ratios are too few to tell.
        ConvergenceCase{"ShortSteadyRunIsNoStall", {1, 0.5F, 0.25F, 0.125F, 4, 1}, NO_FLOOR, {false, 0, false, 5}},
        ConvergenceCase{"NoStepAtAll", {}, NO_FLOOR, {false, 0, false, 0}},
        // A linear polynomial: one exact step and the zero correction that ends the search.
        ConvergenceCase{"OneExactStep", {1.41421F, 0}, 1, {false, 0, true, 0}},
        ConvergenceCase{"SimpleRoot", {0.6F, 0.4F, 0.2F, 0.04F, 1.6e-3F, 2.6e-6F, 6.8e-12F}, 6, {false, 0, true, 0}},
        // The last correction is spoiled by rounding and does not count.
        ConvergenceCase{"DoubleRoot", {0.7F, 0.35F, 0.18F, 0.09F, 0.045F, 0.0225F, 1e-9F}, 6, {true, 2, false, 1}},
        ConvergenceCase{"TripleRoot", {0.81F, 0.54F, 0.36F, 0.24F, 0.16F, 3e-7F}, 5, {true, 3, false, 1}},
        // A steady ratio near 1 stands for the most roots a polynomial here has.
        ConvergenceCase{"RatioNearOne", {1, 0.9999F, 0.9998F, 0.9997F, 0.9996F, 5e-7F}, 5, {true, 9, false, 1}},
        // One slow ratio among fast ones is not a linear approach.
        ConvergenceCase{"OneSlowStep", {0.5F, 0.3F, 0.2F, 0.02F, 2e-4F, 4e-8F}, 5, {false, 0, true, 0}},
        // From far off two roots look like one double root, then the search ends on one of them.
        ConvergenceCase{"LinearThenQuadratic",
                        {5e7F, 2.5e7F, 1.25e7F, 6.25e6F, 3.1e6F, 1.5e6F, 6e5F, 1e5F, 3e3F, 4.0F, 5e-5F},
                        10,
                        {true, 2, true, 0}},
        // A steady ratio in the rounding noise tells nothing: only the run before it counts.
        ConvergenceCase{"SteadyNoiseIsNoMultiplicity",
                        {0.4F, 0.2F, 0.1F, 0.05F, 0.025F, 0.0125F, 1e-4F, 3e-5F, 2.6e-5F, 2.27e-5F, 1.99e-5F, 1.74e-5F,
                         1.52e-5F, 1.32e-5F, 1.16e-5F, 1.01e-5F, 8.9e-7F},
                        6,
                        {true, 2, false, 11}},
        // The tolerance met by chance in the noise is no quadratic end.
        ConvergenceCase{"LuckyStepInTheNoise",
                        {0.4F, 0.2F, 0.1F, 0.05F, 0.025F, 1e-4F, 3e-4F, 2e-4F, 4e-4F, 1e-4F, 3e-4F, 1e-7F},
                        5,
                        {true, 2, false, 7}},
        // A search stopped at a single's spacing: a quadratic end, then corrections that no longer
        // shrink.
        ConvergenceCase{"StoppedAtTheSpacing",
                        {19.4F, 6.36F, 0.87F, 0.017F, 5e-6F, 2.9e-6F, 3.2e-6F, 2.9e-6F},
                        4,
                        {false, 0, true, 3}}),
    newton_tests::CaseName());

}  // namespace

namespace {

using newton::SearchEnd;
using newton::explain::Approach;

struct ApproachCase {
    const char* name;
    bool linear;
    bool quadratic_end;
    SearchEnd end;
    bool confirmed;
    Approach expected;
};

class ApproachOfASearch : public testing::TestWithParam<ApproachCase> {};

// The phases speak only for a search that ended at a root, or by a phase at a confirmed one.
TEST_P(ApproachOfASearch, TellsWhatTheVerdictSays) {
    const ApproachCase& c = GetParam();
    newton::explain::ConvergenceEstimate estimate;
    estimate.linear = c.linear;
    estimate.quadratic_end = c.quadratic_end;
    EXPECT_EQ(newton::explain::approach_of(estimate, c.end, c.confirmed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApproachOfASearch,
    testing::Values(
        ApproachCase{"NoStep", true, true, SearchEnd::cap_already_used, true, Approach::no_convergence},
        ApproachCase{"LeftTheRange", true, true, SearchEnd::left_range, true, Approach::no_convergence},
        ApproachCase{"BelowTheRange", false, true, SearchEnd::derivative_underflow, true, Approach::no_convergence},
        ApproachCase{"CapWithoutPhase", false, false, SearchEnd::cap_reached, true, Approach::no_convergence},
        ApproachCase{"CapUnconfirmed", true, false, SearchEnd::cap_reached, false, Approach::no_convergence},
        ApproachCase{"LinearThenQuadratic", true, true, SearchEnd::converged, false, Approach::linear_then_quadratic},
        ApproachCase{"LinearAtTheCap", true, false, SearchEnd::cap_reached, true, Approach::linear},
        ApproachCase{"QuadraticSettled", false, true, SearchEnd::settled, true, Approach::quadratic},
        ApproachCase{"ConvergedWithoutPhase", false, false, SearchEnd::converged, true, Approach::no_steady_approach}));

}  // namespace
