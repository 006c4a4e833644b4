// The verdict on printed roots against the polynomial as typed: each line against the accuracy
// single precision can attain for it, and the lines together against every root.

#include "solver/verdict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "solver/root_decision.h"
#include "solver/root_extraction.h"
#include "tests/case_names.h"
#include "tests/unit/solver_fixture.h"

namespace {

using Basis = newton::RootBasis;

// Every line's search ran and ended at a root.
const newton::SearchEnd SEARCHED[newton::MAX_COEFFICIENTS] = {};

struct RootCase {
    const char* name;
    std::vector<float> coefficients;
    float re, im;
    bool confirmed;
    Basis basis;
    int multiplicity;
};

class RootVerdict : public testing::TestWithParam<RootCase> {};

TEST_P(RootVerdict, ConfirmsWhatIsWithinTheAllowedBound) {
    const RootCase& c = GetParam();
    const newton::RootJudgement judgement = newton::judge_root(typed_of(c.coefficients), c.re, c.im);
    EXPECT_EQ(judgement.confirmed, c.confirmed);
    // Unconfirmed, the basis is the way a root was found within what singles attain, if any.
    EXPECT_EQ(judgement.basis, c.basis);
    EXPECT_EQ(judgement.multiplicity, c.multiplicity);
    if (c.confirmed) {
        // The figures shown are the ones compared.
        EXPECT_LE(judgement.error_bound, judgement.allowed);
    } else {
        EXPECT_TRUE(judgement.error_bound > judgement.allowed || std::isinf(judgement.attainable));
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
        RootCase{"TripleRootWithinItsCeiling", {1, -3, 3, -1}, 0.9996F, 0.0002F, true, Basis::cluster, 3},
        // Within what singles attain for a triple root, but 0.15% off: beyond what a user reads.
        RootCase{"TripleRootBeyondTheCeiling", {1, -3, 3, -1}, 0.998477F, 7.81047e-05F, false, Basis::cluster, 3},
        // (X - 1.5)^3 (X - 3)^2 as the search leaves it, 1% and 0.4% off.
        RootCase{"TripleOfFive", {1, -10.5F, 42.75F, -84.375F, 81, -30.375F}, 1.4855895F, 0, false, Basis::cluster, 3},
        RootCase{"DoubleOfFive", {1, -10.5F, 42.75F, -84.375F, 81, -30.375F}, 2.98744607F, 0, false, Basis::cluster, 2},
        // a X^n has no root scale: a nonzero line is weighed against its own |z|, which it is never
        // within a thousandth of from the root 0, whatever the leading coefficient; within what the
        // range of singles lets a search reach, it keeps the root 0 as its basis. Only 0 itself passes.
        RootCase{"NinthRootZero", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.00104118F, 0, false, Basis::zero_root, 9},
        RootCase{"NinthRootZeroOfNine", {9, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.00104118F, 0, false, Basis::zero_root, 9},
        RootCase{"EighthRootZeroOfATiny", {1e-10F, 0, 0, 0, 0, 0, 0, 0, 0}, 0.00104118F, 0, false, Basis::zero_root, 8},
        RootCase{"NinthRootZeroExactly", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, true, Basis::zero_root, 9},
        RootCase{"RootOfATenthTimesX", {0.1F, 0}, 3.55271e-15F, 0, false, Basis::none, 1},
        // A small simple root beside 0 is judged as itself, never swallowed by the root 0.
        RootCase{"SmallRootBesideZero", {1, 100, -0.001F, 0}, 1.0000e-05F, 0, true, Basis::simple, 1},
        RootCase{
            "PointBetweenZeroAndASmallRoot", {1, 100, -0.001F, 0}, 1.00294e-05F, 5.08941e-08F, false, Basis::none, 1},
        RootCase{"RootZeroExactly", {1, 100, -0.001F, 0}, 0, 0, true, Basis::zero_root, 1},
        // As good as singles give: at most 2 n u backward, and a Newton inclusion disc within 1e-4 of
        // the scale; these were marked by a measure that left out Horner's own rounding.
        RootCase{"OrdinarySextic",
                 {6.211F, -5.59F, 6.43F, 9.742F, 5.78F, 6.0F, 2.3F},
                 -0.553786F,
                 -0.0941281F,
                 true,
                 Basis::simple,
                 1},
        RootCase{"OrdinarySexticOther", {1, -2, -5, 8, 1, 6, 7}, 0.0902319F, -0.932454F, true, Basis::simple, 1},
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
        // A simple root beside multiple ones: singles attain -1.5 only roughly, and -1.57499, 5% off,
        // is within that but not within what a user reads.
        RootCase{"SimpleRootBesideClusters",
                 {1, 28, 330, 2147.75F, 8511.6875F, 21317.0625F, 33754.1875F, 32594.6875F, 17428.125F, 3937.5F},
                 -1.57499301F,
                 0,
                 false,
                 Basis::simple,
                 1},
        RootCase{"PairStandingForTinyRoots", {1, 0, 1e-26F}, 4.76837158e-07F, 4.76837158e-07F, false, Basis::none, 1},
        RootCase{"StartPointLeftAfterTheCap", {1, -3, 3, -1}, 1, 1, false, Basis::none, 1},
        RootCase{"PointWhereTheCapStopped", {1, 0, 0, 0, -1}, 15.7896F, 15.7896F, false, Basis::none, 1},
        RootCase{"NearButNotARoot", {1, -3, 2}, 1.0001F, 0, false, Basis::none, 1},
        RootCase{"HugeCoefficientsStayInRange", {3e38F, 3e38F}, -1, 0, true, Basis::simple, 1},
        RootCase{"HugePointStaysInRange", {1, -3e38F}, 3e38F, 0, true, Basis::simple, 1}),
    newton_tests::CaseName());

struct ReportCase {
    const char* name;
    std::vector<float> coefficients;
    std::vector<std::pair<float, float>> roots;  // slots 1 to N
    bool report_confirmed;
    const char* marks;  // by line: 'M' marked, '-' not; 'S' marks a line whose search never began
};

// The marks of a report as a string, one character a line.
std::string marks_of(const newton::ReportJudgement& judgement) {
    std::string marks;
    for (int i = 1; i <= judgement.degree; ++i) {
        marks += judgement.marked[i] ? 'M' : '-';
    }
    return marks;
}

newton::ReportJudgement judge(const ReportCase& c) {
    float re[newton::MAX_COEFFICIENTS] = {};
    float im[newton::MAX_COEFFICIENTS] = {};
    newton::SearchEnd ends[newton::MAX_COEFFICIENTS] = {};
    for (std::size_t i = 0; i < c.roots.size(); ++i) {
        re[i + 1] = c.roots[i].first;
        im[i + 1] = c.roots[i].second;
        if (c.marks[i] == 'S') {
            ends[i + 1] = newton::SearchEnd::cap_already_used;
        }
    }
    return newton::judge_report(typed_of(c.coefficients), re, im, ends);
}

class ReportVerdict : public testing::TestWithParam<ReportCase> {};

TEST_P(ReportVerdict, MarksTheLinesThatCanBeBlamed) {
    const ReportCase& c = GetParam();
    const newton::ReportJudgement judgement = judge(c);
    std::string expected = c.marks;
    for (char& mark : expected) {
        mark = mark == 'S' ? 'M' : mark;
    }
    EXPECT_EQ(marks_of(judgement), expected);
    EXPECT_EQ(judgement.report_confirmed, c.report_confirmed);
    EXPECT_EQ(judgement.all_confirmed, expected.find('M') == std::string::npos);
    for (int i = 1; i <= judgement.degree; ++i) {
        // An unmarked line passed alone, whatever else the report holds.
        EXPECT_TRUE(judgement.marked[i] || judgement.roots[i].confirmed) << "x" << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportVerdict,
    testing::Values(
        ReportCase{"ExactRoots", {1, -3, 2}, {{2, 0}, {1, 0}}, true, "--"},
        ReportCase{"ConjugatePair", {2, 0, 2}, {{0, -1}, {0, 1}}, true, "--"}, ReportCase{"NoRoots", {5}, {}, true, ""},
        ReportCase{"DoubleRootPair", {1, -4, 4}, {{2, -4.76837e-07F}, {2, 4.76837e-07F}}, true, "--"},
        // As the program prints them: the double root -1 is 0.14% off, beyond what a user reads; the
        // one at 0.5 is as good as a single allows.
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
                   "---MM--"},
        // (X - 1.5)^3 (X - 3)^2 as printed: every line 0.4% to 1% off.
        ReportCase{"TripleAndDouble",
                   {1, -10.5F, 42.75F, -84.375F, 81, -30.375F},
                   {{2.98744607F, 1.96678229e-11F},
                    {2.98744607F, -1.96678229e-11F},
                    {1.4855895F, 0},
                    {1.50730979F, 1.8964208e-10F},
                    {1.50730979F, -1.8964208e-10F}},
                   true,
                   "MMMMM"},
        // Two close roots that singles cannot tell apart, each line alone near the nearer of them.
        ReportCase{"UnresolvedPairOfClose",
                   {1, 4.23359677F, 2.89299712F, -3.62016166F},
                   {{-2.42425704F, 1.80904181e-10F}, {-2.42425704F, -1.80904181e-10F}, {0.615769267F, 0}},
                   true,
                   "---"},
        ReportCase{"RootZeroAndMinusOneFifth", {1, 0.2F, 0}, {{-0.2F, 0}, {-6.25278e-13F, 0}}, true, "--"},
        ReportCase{"HugeRoot", {1, -3e38F}, {{3e38F, 0}}, true, "-"},
        // Two lines for one root: the group outnumbers its disc's roots, and it is blamed.
        ReportCase{"RootZeroTwiceForZeroAndMinusOneFifth",
                   {1, 0.2F, 0},
                   {{-6.25278e-13F, 1.64846e-12F}, {-6.25278e-13F, -1.64846e-12F}},
                   false,
                   "MM"},
        ReportCase{"CloseRootTwice", {1, -2.5F, 1.56F}, {{1.2F, -2.72848e-12F}, {1.2F, 2.72848e-12F}}, false, "MM"},
        ReportCase{"TinyRootTwice",
                   {-8427, 40.35F, 0.134F},
                   {{0.00704521F, -1.21148e-11F}, {0.00704521F, 1.21148e-11F}},
                   false,
                   "MM"},
        ReportCase{"SmallRootsAsAPair",
                   {1, -0.003F, 0.000002F},
                   {{0.002F, 4.94822e-11F}, {0.002F, -4.94822e-11F}},
                   false,
                   "MM"},
        // A double root printed once, the simple root beside it twice: the pair for 5 is blamed, the
        // line of the double root stands.
        ReportCase{"DoubleRootOnce", {1, -9, 24, -20}, {{2, 0}, {5, 0}, {5, 0}}, false, "-MM"},
        // Within what singles attain for a double root and 0.05% of it, both lines stand for it.
        ReportCase{"DoubleRootSpread", {1, -4, 4}, {{2, 0}, {2.001F, 0}}, true, "--"},
        // A line that fails alone is marked by itself; the other lines stand.
        ReportCase{"WrongRoot", {1, -3, 2}, {{2, 0}, {1.01F, 0}}, true, "-M"},
        ReportCase{"UnpairedComplexRoot", {1, -2}, {{1, 1}}, true, "M"},
        // A start point left where no search ran is marked, even where it happens to be a root; the
        // line of the double root beside it stands, its missing copy told by the marks.
        ReportCase{"StartPointThatIsARoot", {1, -2, 2}, {{1, -1}, {1, 1}}, true, "SS"},
        ReportCase{"DoubleRootBesideStartPoints", {1, 1, -5, 3}, {{1, -1}, {1, 1}, {1.00012F, 0}}, false, "SS-"},
        // Two lines near the double root and one at the simple root count out.
        ReportCase{"DoubleRootTwiceAndSimpleRoot", {1, -9, 24, -20}, {{2, 0}, {5, 0}, {2.0001F, 0}}, true, "---"}),
    newton_tests::CaseName());

// A typed degree of 0 or below leaves no line to judge, however far below 0 it is: the report is
// empty and confirmed, and no figure of the polynomial is taken.
TEST(VerdictOfNoLines, ADegreeOfZeroOrBelowIsAnEmptyConfirmedReport) {
    for (const int degree : {0, -1, -1337375178, std::numeric_limits<int>::min()}) {
        newton::TypedPolynomial typed;
        typed.degree = degree;
        typed.coef[0] = 1990;
        const float none[newton::MAX_COEFFICIENTS] = {};
        const newton::ReportJudgement judgement = newton::judge_report(typed, none, none, SEARCHED);
        EXPECT_TRUE(judgement.all_confirmed) << degree;
        EXPECT_TRUE(judgement.report_confirmed) << degree;
        EXPECT_FALSE(newton::judge_root(typed, 1, 0).confirmed) << degree;
    }
}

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
        const newton::ReportJudgement plain = newton::judge_report(typed, re, im, SEARCHED);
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
            const newton::ReportJudgement judged = newton::judge_report(scaled, scaled_re, scaled_im, SEARCHED);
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

// The report judges a conjugate line by mirroring its pair's judgement and takes the polynomial's
// measures once; each must come out as the line judged alone, figure for figure.
TEST(VerdictOfAReport, JudgesEachLineAsItWouldBeJudgedAlone) {
    std::mt19937 random(20261221U);
    std::uniform_int_distribution<int> digit(-9, 9);
    std::uniform_int_distribution<int> degrees(2, 9);
    std::uniform_int_distribution<int> kinds(0, 2);
    int mirrored = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int degree = degrees(random);
        const int kind = kinds(random);
        std::vector<float> coefficients = {1};
        for (int k = 1; k <= degree; ++k) {
            // Small integers; some with a repeated factor (X - 1)^2, which sends lines to the clusters.
            coefficients.push_back(static_cast<float>(digit(random)));
        }
        if (kind == 1) {
            coefficients = {1, -2, 1};
            for (int k = 3; k <= degree; ++k) {
                const float root = static_cast<float>(digit(random)) / 4;
                coefficients.push_back(0);
                for (int i = k; i >= 1; --i) {
                    coefficients[static_cast<std::size_t>(i)] -= root * coefficients[static_cast<std::size_t>(i) - 1];
                }
            }
        }
        newton::SolverState state = state_of(coefficients);
        newton::SearchEnd ends[newton::MAX_COEFFICIENTS] = {};
        newton::extract_roots(state, nullptr, ends);
        const newton::TypedPolynomial typed = typed_of(coefficients);
        const newton::ReportJudgement report = newton::judge_report(typed, state.root_re, state.root_im, ends);
        for (int k = 1; k <= degree; ++k) {
            if (ends[k] == newton::SearchEnd::cap_already_used) {
                continue;  // judged whatever it is
            }
            const newton::RootJudgement alone =
                newton::judge_root(typed, state.root_re[k], state.root_im[k], {state.root_re, state.root_im});
            const newton::RootJudgement& judged = report.roots[k];
            SCOPED_TRACE("trial " + std::to_string(trial) + ", x" + std::to_string(k));
            EXPECT_EQ(judged.confirmed, alone.confirmed);
            EXPECT_EQ(judged.attained, alone.attained);
            EXPECT_EQ(judged.basis, alone.basis);
            EXPECT_EQ(judged.multiplicity, alone.multiplicity);
            EXPECT_EQ(judged.error_bound, alone.error_bound);
            EXPECT_EQ(judged.attainable, alone.attainable);
            EXPECT_EQ(judged.allowed, alone.allowed);
            EXPECT_TRUE(judged.center_re == alone.center_re);
            EXPECT_TRUE(judged.center_im == alone.center_im);
            EXPECT_TRUE(judged.radius == alone.radius);
            mirrored += state.root_im[k] > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(mirrored, 0);  // the set has conjugate lines to mirror
}

// Lines exactly 0 are the root 0 itself: as many of them as the trailing zeros make pass together,
// with no radius to prove it, and a line beside them off the root 0 is marked.
TEST(ReportVerdict, LinesExactlyZeroStandForTheRootZero) {
    const newton::TypedPolynomial cube = typed_of({2, 0, 0, 0});
    struct Lines {
        float re[newton::MAX_COEFFICIENTS];
        const char* marks;
    };
    for (const Lines& lines : {Lines{{0, 0, 0, 0}, "---"}, Lines{{0, 0, 0, 1e-3F}, "--M"}}) {
        const float im[newton::MAX_COEFFICIENTS] = {};
        const newton::ReportJudgement judgement = newton::judge_report(cube, lines.re, im, SEARCHED);
        EXPECT_EQ(marks_of(judgement), lines.marks);
    }
}

}  // namespace

namespace {

struct RunCase {
    const char* name;
    std::vector<float> coefficients;
    const char* marks;  // by line as printed, x1 first: 'M' marked, '-' not
};

class VerdictOfARun : public testing::TestWithParam<RunCase> {};

// The whole run as the dialogue makes it: the extraction, then the verdict on its report with how
// each search ended.
TEST_P(VerdictOfARun, MarksWhatAUserMustNotTrust) {
    const RunCase& c = GetParam();
    newton::SolverState state = state_of(c.coefficients);
    const newton::TypedPolynomial typed = typed_of(c.coefficients);
    newton::SearchEnd ends[newton::MAX_COEFFICIENTS] = {};
    newton::extract_roots(state, nullptr, ends);
    const newton::ReportJudgement judgement = newton::judge_report(typed, state.root_re, state.root_im, ends);
    EXPECT_EQ(marks_of(judgement), c.marks);
    EXPECT_EQ(judgement.all_confirmed, std::string(c.marks).find('M') == std::string::npos);
    // The cheaper way may say yes only where the whole verdict does.
    if (newton::report_confirmed_at_once(typed, state.root_re, state.root_im, ends)) {
        EXPECT_TRUE(judgement.all_confirmed);
    }
}

// Over runs of random polynomials from known roots, some close, some repeated, at many scales: the
// cheaper way says yes only where the whole verdict marks nothing, and says it for most of the runs
// that are plainly right.
TEST(VerdictAtOnce, SaysYesOnlyWhereTheWholeVerdictDoes) {
    std::mt19937 random(20270104U);
    std::uniform_int_distribution<int> degrees(1, 9);
    std::uniform_real_distribution<float> part(-4, 4);
    std::uniform_int_distribution<int> exponent(-20, 20);
    int yes = 0;
    int confirmed = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const int degree = degrees(random);
        const int scale = exponent(random);
        std::vector<float> coefficients = {1};
        float previous = 0;
        for (int k = 1; k <= degree; ++k) {
            const float root =
                std::ldexp(trial % 5 == 0 && k > 1 ? previous * (trial % 2 == 0 ? 1.0F : 1.001F) : part(random), scale);
            previous = root;
            coefficients.push_back(0);
            for (int i = k; i >= 1; --i) {
                coefficients[static_cast<std::size_t>(i)] -= root * coefficients[static_cast<std::size_t>(i) - 1];
            }
        }
        newton::SolverState state = state_of(coefficients);
        const newton::TypedPolynomial typed = typed_of(coefficients);
        newton::SearchEnd ends[newton::MAX_COEFFICIENTS] = {};
        newton::extract_roots(state, nullptr, ends);
        const bool at_once = newton::report_confirmed_at_once(typed, state.root_re, state.root_im, ends);
        const bool whole = newton::judge_report(typed, state.root_re, state.root_im, ends).all_confirmed;
        EXPECT_TRUE(!at_once || whole) << "trial " << trial;
        yes += at_once ? 1 : 0;
        confirmed += whole ? 1 : 0;
    }
    EXPECT_GT(yes, confirmed / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerdictOfARun,
    testing::Values(
        // Start points kept after the cap, where no search ran, and lines of a cluster far off it.
        RunCase{"FifthPowerOfXMinus2", {1, -10, 40, -80, 80, -32}, "MMMMM"},
        RunCase{"SixthPowerOfXMinus1", {1, -6, 15, -20, 15, -6, 1}, "MMMMMM"},
        RunCase{"SixthPowerOfXMinus2", {1, -12, 60, -160, 240, -192, 64}, "MMMMMM"},
        RunCase{"EighthPowerOfXMinus1", {1, -8, 28, -56, 70, -56, 28, -8, 1}, "MMMMMMMM"},
        RunCase{"NinthPowerOfXMinus1", {1, -9, 36, -84, 126, -126, 84, -36, 9, -1}, "MMMMMMMMM"},
        RunCase{
            "EighthPowerOfXMinusOneHalf", {1, -4, 7, -7, 4.375F, -1.75F, 0.4375F, -0.0625F, 0.00390625F}, "MMMMMMMM"},
        RunCase{"TripleAndQuadrupleBesideSimple",
                {1, -15, 50, 338, -2907, 5101, 19032, -100224, 169344, -103680},
                "MMMMMMM--"},
        // a X^n: every root 0 and no scale, so no nonzero line is near enough to it, whatever a.
        RunCase{"NinthPowerOfX", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "MMMMMMMMM"},
        RunCase{"EighthPowerOfX", {1, 0, 0, 0, 0, 0, 0, 0, 0}, "MMMMMMMM"},
        RunCase{"NineTimesNinthPowerOfX", {9, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "MMMMMMMMM"},
        RunCase{"TinyTimesEighthPowerOfX", {1e-10F, 0, 0, 0, 0, 0, 0, 0, 0}, "MMMMMMMM"},
        RunCase{"TinyTimesNinthPowerOfX", {1.1251073e-19F, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "MMMMMMMMM"},
        RunCase{"NegativeTinyTimesEighthPowerOfX", {-1.1664507e-19F, 0, 0, 0, 0, 0, 0, 0, 0}, "MMMMMMMM"},
        RunCase{"ATenthTimesX", {0.1F, 0}, "M"},
        // Two lines each within its bound of one root, the other root of the pair farther than a
        // thousandth of the scale from both: their discs meet, which proves one root, not two.
        RunCase{"CloseSmallPairAsOneRoot", {-0.91763717F, -0.0010801757F, -3.178759e-07F}, "MM"},
        RunCase{"CloseSmallerPairAsOneRoot", {-0.0012082254F, -0.0000014195276F, -4.1694573e-10F}, "MM"},
        RunCase{"CloseSmallPairBesideARoot", {0.0017740856F, 2.826862e-08F, -1.7122569e-09F, -6.5664173e-13F}, "MM-"},
        RunCase{"CloseSmallPairBesideOthers",
                {-0.4814295F, -0.00048039577F, -4.1411067e-08F, 3.9460966e-11F, -3.2639212e-15F, -1.7389293e-19F},
                "MM---"},
        RunCase{"RealPairPrintedAsOneNearerPair", {-0.0040304311F, 8.0319667e-06F, -4.00158709e-09F}, "MM"},
        // A pair standing for 0 and a small root beside it: never the root 0 twice.
        RunCase{"ZeroAndSmallRootAsAPair", {1, 100, -0.001F, 0}, "-MM"},
        RunCase{"ZeroAndSmallerRootAsAPair", {1, 1000, 0.001F, 0}, "-MM"},
        RunCase{"ZeroAndMillionthAsAPair", {1, -1000000, 1, 0}, "-MM"},
        RunCase{"DoubleZeroAndSmallRoot", {1, 100, -0.001F, 0, 0}, "-MMM"},
        // A small simple root beside 0 is judged as itself: here 187 times what singles attain off.
        RunCase{"SmallRootBesideZeroJudgedAsItself", {1, 167.096191F, -199.494751F, -0.0480363928F, 0}, "-M--"},
        RunCase{"SmallRootTwiceBesideZero", {1, 381.499237F, -1730.21741F, 0.0706671029F, 0}, "-MMM"},
        // Lines 0.4% to 13% off a multiple root are beyond what a user reads.
        RunCase{"TripleRootBesideOthers",
                {1, 28, 330, 2147.75F, 8511.6875F, 21317.0625F, 33754.1875F, 32594.6875F, 17428.125F, 3937.5F},
                "--MMMMMM-"},
        RunCase{"TripleAndDouble", {1, -10.5F, 42.75F, -84.375F, 81, -30.375F}, "MMMMM"},
        RunCase{"TwoDoubleRoots", {1, 1, -0.75F, -0.5F, 0.25F}, "MM--"}, RunCase{"DoubleRoot", {1, -4, 4}, "--"},
        RunCase{"DoubleRootBesideSimple", {1, -1, -1, 1}, "---"}, RunCase{"DoubleRootZero", {-9, 0, 0}, "MM"},
        RunCase{"RootZeroBesideMinusOneFifth", {1, 0.2F, 0}, "--"},
        // Simple roots as good as singles give them.
        RunCase{"OrdinarySextic", {6.211F, -5.59F, 6.43F, 9.742F, 5.78F, 6.0F, 2.3F}, "------"},
        RunCase{"OrdinarySexticOther", {1, -2, -5, 8, 1, 6, 7}, "------"},
        RunCase{"OrdinaryOctic", {-2, -6, -3, 8, -7, 4, 6, -9, 8}, "--------"},
        // One root printed twice while another is lost: the pair is blamed.
        RunCase{"FourSmallRoots", {1, -0.0556064658F, 0.00108222768F, -8.59697957e-06F, 2.29462866e-08F}, "MMMM"},
        RunCase{"CloseRootsAsAPair", {1, 8.28838062F, 17.1651878F, -0.034064088F}, "MM-"},
        // The start points are marked, the line of the double root beside them stands.
        RunCase{"DoubleRootBesideStartPoints", {1, 1, -5, 3}, "MM-"},
        RunCase{"TinyRootsFoundNowhere", {94.6528F, 0.0091F, -0.0F}, "MM"},
        RunCase{"PairOfTinyRoots", {1, 0, 1e-26F}, "MM"},
        // The first search ends at once at a root: no start point left after the cap.
        RunCase{"StartPointIsARoot", {1, -2, 2}, "--"},
        // Taylor coefficients whose ratio leaves the extended range: the verdict still ends.
        RunCase{"TaylorRatioBeyondTheRange", {1e-29F, 0, 0, 0, 0, 0, 0, 1, 3e9F, 1e-35F}, "MMMMMMMMM"}),
    newton_tests::CaseName());

}  // namespace
