// The verdict on a printed root against the polynomial as typed.

#include "solver/verdict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

namespace {

newton::TypedPolynomial typed_of(const std::vector<float>& coefficients) {
    newton::TypedPolynomial polynomial;
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        polynomial.coef[i] = coefficients[i];
    }
    polynomial.degree = static_cast<int>(coefficients.size()) - 1;
    return polynomial;
}

struct VerdictCase {
    const char* name;
    std::vector<float> coefficients;
    float re, im;
    bool confirmed;
};

// Names the case in test listings instead of dumping its bytes.
[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const VerdictCase& c) { return stream << c.name; }

class Verdict : public testing::TestWithParam<VerdictCase> {};

TEST_P(Verdict, ConfirmsOnlyWhatSinglePrecisionCanCallARoot) {
    const VerdictCase& c = GetParam();
    EXPECT_EQ(newton::is_confirmed_root(typed_of(c.coefficients), c.re, c.im), c.confirmed);
}

// The numbers a reader is shown are the ones the mark compares.
TEST_P(Verdict, MeasuresAgreeWithTheMark) {
    const VerdictCase& c = GetParam();
    const newton::RootMeasures measures = newton::root_measures(typed_of(c.coefficients), c.re, c.im);
    EXPECT_EQ(measures.backward_error <= 1e-4F || measures.inclusion_radius <= 1e-4F, c.confirmed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Verdict,
    testing::Values(VerdictCase{"ExactRoot", {1, -3, 2}, 1, 0, true},
                    VerdictCase{"ExactComplexRoot", {1, -2, 2}, 1, 1, true},
                    VerdictCase{"RoundedCubeRootOfUnity", {1, 0, 0, -1}, -0.5F, 0.866025F, true},
                    // The approximations of a multiple root are as good as single precision allows.
                    VerdictCase{"DoubleRootApproximation", {1, -4, 4}, 2, 4.76837e-07F, true},
                    VerdictCase{"TripleRootApproximation", {1, -3, 3, -1}, 0.998477F, 7.81047e-05F, true},
                    // A root at 0 printed as 3e-08: the zero constant term makes the backward error useless,
                    // the inclusion radius still accepts it.
                    VerdictCase{"RootAtZeroPrintedAsTiny", {1, -1, 0}, 3e-08F, 0, true},
                    VerdictCase{"StartPointLeftAfterTheCap", {1, -3, 3, -1}, 1, 1, false},
                    VerdictCase{"PointWhereTheCapStopped", {1, 0, 0, 0, -1}, 15.7896F, 15.7896F, false},
                    VerdictCase{"NearButNotARoot", {1, -3, 2}, 1.01F, 0, false},
                    VerdictCase{"HugeCoefficientsStayInRange", {3e38F, 3e38F}, -1, 0, true},
                    VerdictCase{"HugePointStaysInRange", {1, -3e38F}, 3e38F, 0, true}),
    [](const auto& test) { return test.param.name; });

struct ReportCase {
    const char* name;
    std::vector<float> coefficients;
    std::vector<std::pair<float, float>> roots;  // slots 1 to N
    bool confirmed;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const ReportCase& c) { return stream << c.name; }

class ReportVerdict : public testing::TestWithParam<ReportCase> {};

TEST_P(ReportVerdict, ConfirmsOnlyRootsThatTogetherMakeThePolynomial) {
    const ReportCase& c = GetParam();
    newton::SolverState state;
    for (std::size_t i = 0; i < c.roots.size(); ++i) {
        state.root_re[i + 1] = c.roots[i].first;
        state.root_im[i + 1] = c.roots[i].second;
    }
    EXPECT_EQ(newton::is_confirmed_report(typed_of(c.coefficients), state), c.confirmed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportVerdict,
    testing::Values(ReportCase{"ExactRoots", {1, -3, 2}, {{2, 0}, {1, 0}}, true},
                    ReportCase{"ConjugatePair", {2, 0, 2}, {{0, -1}, {0, 1}}, true},
                    ReportCase{"NoRoots", {5}, {}, true},
                    ReportCase{"DoubleRootPair", {1, -4, 4}, {{2, -4.76837e-07F}, {2, 4.76837e-07F}}, true},
                    // As the program prints them: a cluster at -1 and one at 0.5, each as good as a single allows.
                    ReportCase{"Clusters",
                               {1, 5, 4.25F, -8.5F, -8.5F, 5, 3.25F, -1.5F},
                               {{-3, 0},
                                {-2, 0},
                                {1, 0},
                                {-1, 0.00143773F},
                                {-1, -0.00143773F},
                                {0.500001F, 4.07815e-07F},
                                {0.500001F, -4.07815e-07F}},
                               true},
                    // A root at 0 found as -6e-13: its error counts against 1, not against its own size.
                    ReportCase{"RootNearZero", {1, 0.2F, 0}, {{-0.2F, 0}, {-6.25278e-13F, 0}}, true},
                    ReportCase{"HugeRoot", {1, -3e38F}, {{3e38F, 0}}, true},
                    // Every line alone is a root, but one root stands in for a lost one.
                    ReportCase{"RootAtZeroTwiceForZeroAndMinusOneFifth",
                               {1, 0.2F, 0},
                               {{-6.25278e-13F, 1.64846e-12F}, {-6.25278e-13F, -1.64846e-12F}},
                               false},
                    ReportCase{
                        "CloseRootTwice", {1, -2.5F, 1.56F}, {{1.2F, -2.72848e-12F}, {1.2F, 2.72848e-12F}}, false},
                    ReportCase{"TinyRootTwice",
                               {-8427, 40.35F, 0.134F},
                               {{0.00704521F, -1.21148e-11F}, {0.00704521F, 1.21148e-11F}},
                               false},
                    ReportCase{"WrongRoot", {1, -3, 2}, {{2, 0}, {1.01F, 0}}, false},
                    ReportCase{"UnpairedComplexRoot", {1, -2}, {{1, 1}}, false}),
    [](const auto& test) { return test.param.name; });

struct MeasuresCase {
    const char* name;
    std::vector<float> coefficients;
    float re, im;
    float backward_error, inclusion_radius;
    bool zero_derivative;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const MeasuresCase& c) { return stream << c.name; }

class Measures : public testing::TestWithParam<MeasuresCase> {};

TEST_P(Measures, AreRelativeBackwardErrorAndInclusionRadius) {
    const MeasuresCase& c = GetParam();
    const newton::RootMeasures measures = newton::root_measures(typed_of(c.coefficients), c.re, c.im);
    EXPECT_NEAR(measures.backward_error, c.backward_error, c.backward_error * 1e-5F);
    if (std::isinf(c.inclusion_radius)) {
        EXPECT_EQ(measures.inclusion_radius, c.inclusion_radius);
    } else {
        EXPECT_NEAR(measures.inclusion_radius, c.inclusion_radius, c.inclusion_radius * 1e-5F);
    }
    EXPECT_EQ(measures.zero_derivative, c.zero_derivative);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Measures,
    testing::Values(
        MeasuresCase{"ExactRoot", {1, -3, 2}, 1, 0, 0, 0, false},
        // p(1.01) = -0.0099 against 1.01^2 + 3 * 1.01 + 2; the radius 2 |p / p'| with p' = -0.98.
        MeasuresCase{"NearARoot", {1, -3, 2}, 1.01F, 0, 0.0099F / 6.0501F, 0.0198F / 0.98F / 1.01F, false},
        // p'(0) = 0 for X^2 + 1: no disk from Newton's step.
        MeasuresCase{"ZeroDerivative", {1, 0, 1}, 0, 0, 1, std::numeric_limits<float>::infinity(), true},
        // A radius beyond the single range is infinite too, though p' is not zero.
        MeasuresCase{
            "RadiusBeyondTheRange", {1e-20F, 0, 1e30F}, 1, 1, 1, std::numeric_limits<float>::infinity(), false}),
    [](const auto& test) { return test.param.name; });

}  // namespace
