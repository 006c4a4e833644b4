// The verdict on printed roots against the polynomial as typed: each line against the accuracy
// single precision can attain for it, and the lines together against every root.

#include "solver/verdict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "solver/root_decision.h"
#include "tests/unit/solver_fixture.h"

namespace {

newton::TypedPolynomial typed_of(const std::vector<float>& coefficients) {
    newton::TypedPolynomial polynomial;
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        polynomial.coef[i] = coefficients[i];
    }
    polynomial.degree = static_cast<int>(coefficients.size()) - 1;
    return polynomial;
}

using Basis = newton::RootBasis;

struct RootCase {
    const char* name;
    std::vector<float> coefficients;
    float re, im;
    bool confirmed;
    Basis basis;
    int multiplicity;
};

// Names the case in test listings instead of dumping its bytes.
[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const RootCase& c) { return stream << c.name; }

class RootVerdict : public testing::TestWithParam<RootCase> {};

TEST_P(RootVerdict, ConfirmsWhatIsWithinTenTimesTheAttainableAccuracy) {
    const RootCase& c = GetParam();
    const newton::RootJudgement judgement = newton::judge_root(typed_of(c.coefficients), c.re, c.im);
    EXPECT_EQ(judgement.confirmed, c.confirmed);
    EXPECT_EQ(judgement.basis, c.basis);
    if (c.confirmed) {
        EXPECT_EQ(judgement.multiplicity, c.multiplicity);
        // The figures shown are the ones compared.
        EXPECT_LE(judgement.error_bound, newton::ACCURACY_FACTOR * judgement.attainable);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RootVerdict,
    testing::Values(
        RootCase{"ExactRoot", {1, -3, 2}, 1, 0, true, Basis::simple, 1},
        RootCase{"ExactComplexRoot", {1, -2, 2}, 1, 1, true, Basis::simple, 1},
        RootCase{"RoundedCubeRootOfUnity", {1, 0, 0, -1}, -0.5F, 0.866025388F, true, Basis::simple, 1},
        // The approximations of a multiple root are as good as single precision allows.
        RootCase{"DoubleRootApproximation", {1, -4, 4}, 2, 4.76837e-07F, true, Basis::cluster, 2},
        RootCase{"TripleRootApproximation", {1, -3, 3, -1}, 0.998477F, 7.81047e-05F, true, Basis::cluster, 3},
        // (X - 1.5)^3 (X - 3)^2 as the search leaves it: 1.6% and 0.25% are what singles attain.
        RootCase{"TripleOfFive", {1, -10.5F, 42.75F, -84.375F, 81, -30.375F}, 1.4855895F, 0, true, Basis::cluster, 3},
        RootCase{"DoubleOfFive", {1, -10.5F, 42.75F, -84.375F, 81, -30.375F}, 2.98744607F, 0, true, Basis::cluster, 2},
        // The root 0 that trailing zeros make is judged against the polynomial's scale.
        RootCase{"RootZeroPrintedAsTiny", {1, 0.2F, 0}, -6.25278e-13F, 0, true, Basis::zero_root, 1},
        RootCase{"DoubleRootZero", {1, -4, 0, 0}, 4.8e-07F, 4.8e-07F, true, Basis::zero_root, 2},
        // A small root beside large ones has a small attainable accuracy of its own.
        RootCase{"SmallRootFarOff",
                 {280.2617F, 936.5907F, -0.0004F, -0.0009F, 0.9438F, 514.5985F, 0.0002F},
                 -5.58481e-07F,
                 0,
                 false,
                 Basis::none,
                 1},
        // A simple root beside multiple ones: -1.5 can be had to about 1.1e-3, -1.57499 cannot pass.
        RootCase{"SimpleRootBesideClusters",
                 {1, 28, 330, 2147.75F, 8511.6875F, 21317.0625F, 33754.1875F, 32594.6875F, 17428.125F, 3937.5F},
                 -1.57499301F,
                 0,
                 false,
                 Basis::none,
                 1},
        RootCase{"PairStandingForTinyRoots", {1, 0, 1e-26F}, 4.76837158e-07F, 4.76837158e-07F, false, Basis::none, 1},
        RootCase{"StartPointLeftAfterTheCap", {1, -3, 3, -1}, 1, 1, false, Basis::none, 1},
        RootCase{"PointWhereTheCapStopped", {1, 0, 0, 0, -1}, 15.7896F, 15.7896F, false, Basis::none, 1},
        RootCase{"NearButNotARoot", {1, -3, 2}, 1.0001F, 0, false, Basis::none, 1},
        RootCase{"HugeCoefficientsStayInRange", {3e38F, 3e38F}, -1, 0, true, Basis::simple, 1},
        RootCase{"HugePointStaysInRange", {1, -3e38F}, 3e38F, 0, true, Basis::simple, 1}),
    [](const auto& test) { return test.param.name; });

struct ReportCase {
    const char* name;
    std::vector<float> coefficients;
    std::vector<std::pair<float, float>> roots;  // slots 1 to N
    bool report_confirmed;
    bool all_confirmed;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const ReportCase& c) { return stream << c.name; }

newton::ReportJudgement judge(const ReportCase& c) {
    float re[newton::MAX_COEFFICIENTS] = {};
    float im[newton::MAX_COEFFICIENTS] = {};
    for (std::size_t i = 0; i < c.roots.size(); ++i) {
        re[i + 1] = c.roots[i].first;
        im[i + 1] = c.roots[i].second;
    }
    return newton::judge_report(typed_of(c.coefficients), re, im);
}

class ReportVerdict : public testing::TestWithParam<ReportCase> {};

TEST_P(ReportVerdict, AccountsForEveryRootOrMarks) {
    const ReportCase& c = GetParam();
    const newton::ReportJudgement judgement = judge(c);
    EXPECT_EQ(judgement.report_confirmed, c.report_confirmed);
    EXPECT_EQ(judgement.all_confirmed, c.all_confirmed);
    for (int i = 1; i <= judgement.degree; ++i) {
        // A report that does not hold every root marks every line; otherwise each stands alone.
        EXPECT_EQ(judgement.marked[i], !judgement.report_confirmed || !judgement.roots[i].confirmed) << "x" << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportVerdict,
    testing::Values(
        ReportCase{"ExactRoots", {1, -3, 2}, {{2, 0}, {1, 0}}, true, true},
        ReportCase{"ConjugatePair", {2, 0, 2}, {{0, -1}, {0, 1}}, true, true},
        ReportCase{"NoRoots", {5}, {}, true, true},
        ReportCase{"DoubleRootPair", {1, -4, 4}, {{2, -4.76837e-07F}, {2, 4.76837e-07F}}, true, true},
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
                   true,
                   true},
        // (X - 1.5)^3 (X - 3)^2: each true root has its multiplicity of lines near it.
        ReportCase{"TripleAndDouble",
                   {1, -10.5F, 42.75F, -84.375F, 81, -30.375F},
                   {{2.98744607F, 1.96678229e-11F},
                    {2.98744607F, -1.96678229e-11F},
                    {1.4855895F, 0},
                    {1.50730979F, 1.8964208e-10F},
                    {1.50730979F, -1.8964208e-10F}},
                   true,
                   true},
        // Two close roots that singles cannot tell apart, each line alone near the nearer of them.
        ReportCase{"UnresolvedPairOfClose",
                   {1, 4.23359677F, 2.89299712F, -3.62016166F},
                   {{-2.42425704F, 1.80904181e-10F}, {-2.42425704F, -1.80904181e-10F}, {0.615769267F, 0}},
                   true,
                   true},
        ReportCase{"RootZeroAndMinusOneFifth", {1, 0.2F, 0}, {{-0.2F, 0}, {-6.25278e-13F, 0}}, true, true},
        ReportCase{"HugeRoot", {1, -3e38F}, {{3e38F, 0}}, true, true},
        // Every line alone is a root, but one root stands in for a lost one.
        ReportCase{"RootZeroTwiceForZeroAndMinusOneFifth",
                   {1, 0.2F, 0},
                   {{-6.25278e-13F, 1.64846e-12F}, {-6.25278e-13F, -1.64846e-12F}},
                   false,
                   false},
        ReportCase{"CloseRootTwice", {1, -2.5F, 1.56F}, {{1.2F, -2.72848e-12F}, {1.2F, 2.72848e-12F}}, false, false},
        ReportCase{"TinyRootTwice",
                   {-8427, 40.35F, 0.134F},
                   {{0.00704521F, -1.21148e-11F}, {0.00704521F, 1.21148e-11F}},
                   false,
                   false},
        ReportCase{"SmallRootsAsAPair",
                   {1, -0.003F, 0.000002F},
                   {{0.002F, 4.94822e-11F}, {0.002F, -4.94822e-11F}},
                   false,
                   false},
        // A double root printed once, the simple root beside it twice.
        ReportCase{"DoubleRootOnce", {1, -9, 24, -20}, {{2, 0}, {5, 0}, {5, 0}}, false, false},
        // Within ten times a double root's accuracy, both lines stand for it.
        ReportCase{"DoubleRootSpread", {1, -4, 4}, {{2, 0}, {2.001F, 0}}, true, true},
        // A line that fails alone marks the report by itself; the other lines stand.
        ReportCase{"WrongRoot", {1, -3, 2}, {{2, 0}, {1.01F, 0}}, true, false},
        ReportCase{"UnpairedComplexRoot", {1, -2}, {{1, 1}}, true, false}),
    [](const auto& test) { return test.param.name; });

// Multiplying the variable by 2^j scales every root by 2^j exactly; no judgement may notice.
TEST(VerdictAtEveryScale, ScalingTheVariableByAPowerOfTwoChangesNoDecisionAndNoMark) {
    std::mt19937 random(20261220U);
    std::uniform_real_distribution<float> part(-3, 3);
    std::uniform_int_distribution<int> degrees(1, 6);
    std::uniform_real_distribution<float> noise(-1e-5F, 1e-5F);
    const int exponents[] = {-40, -9, -1, 1, 3, 17};
    for (int trial = 0; trial < 300; ++trial) {
        // A polynomial from known roots (some repeated), and its roots perturbed as a search leaves them.
        const int degree = degrees(random);
        std::vector<float> coefficients = {1};
        float re[newton::MAX_COEFFICIENTS] = {};
        float im[newton::MAX_COEFFICIENTS] = {};
        for (int k = 1; k <= degree; ++k) {
            const float root = trial % 3 == 0 && k > 1 ? re[k - 1] : part(random);
            coefficients.push_back(0);
            for (int i = k; i >= 1; --i) {
                coefficients[static_cast<std::size_t>(i)] -= root * coefficients[static_cast<std::size_t>(i) - 1];
            }
            re[k] = root + noise(random) * (trial % 2 == 0 ? 1.0F : 1000.0F);
            im[k] = noise(random);
        }
        const newton::TypedPolynomial typed = typed_of(coefficients);
        const newton::ReportJudgement plain = newton::judge_report(typed, re, im);
        for (const int j : exponents) {
            newton::TypedPolynomial scaled = typed;
            float scaled_re[newton::MAX_COEFFICIENTS] = {};
            float scaled_im[newton::MAX_COEFFICIENTS] = {};
            bool exact = true;  // a scaling that leaves the normal singles is no exact scaling
            const auto scale = [&exact](float value, int exponent) {
                const float result = std::ldexp(value, exponent);
                exact = exact && (value == 0 || std::fabs(result) >= std::numeric_limits<float>::min()) &&
                        std::isfinite(result);
                return result;
            };
            for (int k = 0; k <= degree; ++k) {
                scaled.coef[k] = scale(typed.coef[k], j * k);
                scaled_re[k] = scale(re[k], j);
                scaled_im[k] = scale(im[k], j);
            }
            if (!exact) {
                continue;
            }
            const newton::ReportJudgement judged = newton::judge_report(scaled, scaled_re, scaled_im);
            EXPECT_EQ(judged.report_confirmed, plain.report_confirmed) << "trial " << trial << ", 2^" << j;
            for (int k = 1; k <= degree; ++k) {
                EXPECT_EQ(judged.marked[k], plain.marked[k]) << "trial " << trial << ", 2^" << j << ", x" << k;
                EXPECT_EQ(judged.roots[k].basis, plain.roots[k].basis);
                EXPECT_EQ(judged.roots[k].multiplicity, plain.roots[k].multiplicity);
                EXPECT_EQ(judged.roots[k].attainable, std::ldexp(plain.roots[k].attainable, j));
            }
            // The real-or-pair decision on the same point, as the extraction would meet it.
            newton::SolverState state = state_of(std::vector<float>(scaled.coef, scaled.coef + degree + 1));
            newton::SolverState unscaled = state_of(coefficients);
            state.root_re[degree] = scaled_re[1];
            state.root_im[degree] = scaled_im[1];
            unscaled.root_re[degree] = re[1];
            unscaled.root_im[degree] = im[1];
            EXPECT_EQ(newton::is_taken_as_real(state), newton::is_taken_as_real(unscaled))
                << "trial " << trial << ", 2^" << j;
        }
    }
}

}  // namespace
