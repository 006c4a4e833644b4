// How a search approached its root, from the sizes of its corrections.

#include "explain/convergence_estimate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using newton::explain::Convergence;

struct ConvergenceCase {
    const char* name;
    std::vector<float> corrections;
    bool converged;
    Convergence kind;
    int multiplicity;  // for a linear approach
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const ConvergenceCase& c) { return stream << c.name; }

class ConvergenceEstimate : public testing::TestWithParam<ConvergenceCase> {};

TEST_P(ConvergenceEstimate, NamesTheApproachAndTheMultiplicity) {
    const ConvergenceCase& c = GetParam();
    const newton::explain::ConvergenceEstimate estimate =
        newton::explain::estimate_convergence(c.corrections, c.converged);
    EXPECT_EQ(estimate.kind, c.kind);
    if (c.kind == Convergence::linear || c.kind == Convergence::stalled) {
        EXPECT_EQ(estimate.multiplicity, c.multiplicity);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvergenceEstimate,
    testing::Values(
        ConvergenceCase{"NotConverged", {1, 3, 0.5F, 2, 0.7F, 0.4F}, false, Convergence::none, 0},
        // A triple root: the corrections shrink by 2/3 until rounding errors throw them about.
        ConvergenceCase{"StalledNearATripleRoot",
                        {0.333F, 0.222F, 0.148F, 0.0987F, 0.0658F, 0.0439F, 0.0012F, 0.0102F, 0.0032F, 0.0022F},
                        false,
                        Convergence::stalled,
                        3},
        // Three steady ratios are too few to tell.
        ConvergenceCase{"ShortSteadyRunIsNoStall", {1, 0.5F, 0.25F, 0.125F, 4, 1}, false, Convergence::none, 0},
        ConvergenceCase{"NoStepAtAll", {}, false, Convergence::none, 0},
        // A linear polynomial: one exact step and the zero correction that ends the search.
        ConvergenceCase{"OneExactStep", {1.41421F, 0}, true, Convergence::quadratic, 0},
        ConvergenceCase{
            "SimpleRoot", {0.6F, 0.4F, 0.2F, 0.04F, 1.6e-3F, 2.6e-6F, 6.8e-12F}, true, Convergence::quadratic, 0},
        // The last correction is spoiled by rounding and does not count.
        ConvergenceCase{
            "DoubleRoot", {0.7F, 0.35F, 0.18F, 0.09F, 0.045F, 0.0225F, 1e-9F}, true, Convergence::linear, 2},
        ConvergenceCase{"TripleRoot", {0.81F, 0.54F, 0.36F, 0.24F, 0.16F, 3e-7F}, true, Convergence::linear, 3},
        // A steady ratio near 1 is a stall; no root here has more than nine.
        ConvergenceCase{"RatioNearOne", {1, 0.9999F, 0.9998F, 0.9997F, 0.9996F, 5e-7F}, true, Convergence::linear, 9},
        // One slow ratio among fast ones is not a linear approach.
        ConvergenceCase{"OneSlowStep", {0.5F, 0.3F, 0.2F, 0.02F, 2e-4F, 4e-8F}, true, Convergence::quadratic, 0}),
    [](const auto& test) { return test.param.name; });

}  // namespace
