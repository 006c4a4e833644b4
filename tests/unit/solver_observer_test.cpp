// What the solver reports to an observer, and that listening changes nothing it computes.

#include "solver/solver_observer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "solver/newton.h"
#include "solver/root_extraction.h"
#include "tests/case_names.h"
#include "tests/unit/solver_fixture.h"

namespace {

// Runs the solver twice from equal states, once alone and once with an observer that copies each
// event into a record, and requires the two final states to agree bit for bit. The record is then
// checked against the expected number of steps, the way the search ended and the values left in
// the state. Single searches are tested from a table of cases, whole extractions with their
// deflations separately.
struct Heard {
    std::vector<newton::SearchStartEvent> starts;
    std::vector<newton::NewtonStepEvent> steps;
    std::vector<newton::SearchEndEvent> ends;
    std::vector<newton::DeflationEvent> deflations;
};

// The observer carries the record's address as an untyped pointer and hands it back to each
// function, since lambdas converted to plain function pointers can capture nothing. The record
// must therefore outlive every solver call that uses the observer.
newton::SolverObserver listening_to(Heard& heard) {
    return {&heard, [](void* h, const newton::SearchStartEvent& e) { static_cast<Heard*>(h)->starts.push_back(e); },
            [](void* h, const newton::NewtonStepEvent& e) { static_cast<Heard*>(h)->steps.push_back(e); },
            [](void* h, const newton::SearchEndEvent& e) { static_cast<Heard*>(h)->ends.push_back(e); },
            [](void* h, const newton::DeflationEvent& e) { static_cast<Heard*>(h)->deflations.push_back(e); }};
}

// Comparing bits tells 0 from -0 and lets a NaN equal itself, neither of which == on floats does.
bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Every field, bit for bit.
bool same_state(const newton::SolverState& a, const newton::SolverState& b) {
    bool same = a.degree == b.degree && a.iteration_total == b.iteration_total && same_bits(a.tolerance, b.tolerance) &&
                same_bits(a.value_re, b.value_re) && same_bits(a.value_im, b.value_im) &&
                same_bits(a.corr_re, b.corr_re) && same_bits(a.corr_im, b.corr_im);
    // All slots are compared, not just those up to the degree, so a stray write into an unused
    // coefficient or root shows as well.
    for (int k = 0; k < newton::MAX_COEFFICIENTS; ++k) {
        same = same && same_bits(a.coef[k], b.coef[k]) && same_bits(a.root_re[k], b.root_re[k]) &&
               same_bits(a.root_im[k], b.root_im[k]);
    }
    return same;
}

struct ObservedCase {
    const char* name;
    std::vector<float> coefficients;
    // The iterations already used when the search begins; the cap applies to the running total, so
    // this decides how many steps are left.
    std::int32_t total_before;
    // Steps heard, including a last one that is not counted. For x - 2 there are 2: the first goes
    // from 1+i to the root 2, the second finds nothing left to correct and ends the search.
    std::size_t steps;
    newton::SearchEnd end;
    bool first_step_off_zero_derivative;
};

class ObservedSearch : public testing::TestWithParam<ObservedCase> {};

TEST_P(ObservedSearch, HearsEveryStepAndHowTheSearchEnded) {
    const ObservedCase& c = GetParam();
    newton::SolverState plain = state_of(c.coefficients);
    plain.iteration_total = c.total_before;
    // Copied only after the total is set, so that both runs start from the same state.
    newton::SolverState observed = plain;
    Heard heard;
    const newton::SolverObserver observer = listening_to(heard);
    newton::store_next_root(plain);
    newton::store_next_root(observed, &observer);
    EXPECT_TRUE(same_state(plain, observed));

    // One start and one end are heard even where the cap is already used and no step is taken.
    ASSERT_EQ(heard.starts.size(), 1U);
    EXPECT_EQ(heard.starts[0].degree, static_cast<int>(c.coefficients.size()) - 1);
    // Must stop the test on a mismatch, since the checks below index the steps by the expected
    // count.
    ASSERT_EQ(heard.steps.size(), c.steps);
    for (std::size_t i = 0; i < heard.steps.size(); ++i) {
        // Each step is counted, in the run's total, except the one that ends the search before the cap.
        const bool ends_before_cap = c.end != newton::SearchEnd::cap_reached;
        EXPECT_EQ(heard.steps[i].counted, !(i + 1 == heard.steps.size() && ends_before_cap)) << i;
        // Numbers go on from the earlier total, and an uncounted last step still takes the next
        // one: with 0 before and 7 steps, they run from 1 to 7 though only 6 are counted.
        EXPECT_EQ(heard.steps[i].number, c.total_before + static_cast<std::int32_t>(i) + 1) << i;
    }
    if (!heard.steps.empty()) {
        EXPECT_EQ(heard.steps[0].derivative == newton::DerivativeKind::zero, c.first_step_off_zero_derivative);
        EXPECT_EQ(heard.steps[0].x, 1);
        EXPECT_EQ(heard.steps[0].y, 1);
        // The state keeps what the last step took, as the listener heard it.
        const newton::NewtonStepEvent& last = heard.steps.back();
        EXPECT_TRUE(same_bits(observed.value_re, last.value_re) && same_bits(observed.value_im, last.value_im) &&
                    same_bits(observed.corr_re, last.corr_re) && same_bits(observed.corr_im, last.corr_im));
    }
    ASSERT_EQ(heard.ends.size(), 1U);
    EXPECT_EQ(heard.ends[0].end, c.end);
    // The root found stands at the index equal to the state's degree.
    EXPECT_EQ(heard.ends[0].root_re, observed.root_re[observed.degree]);
    EXPECT_EQ(heard.ends[0].root_im, observed.root_im[observed.degree]);
}

// The start 1+i decides several cases. For x^3 - 3x^2 + 6x + 5 the derivative there is 6i - 6 - 6i
// + 6 = 0. For x^4 - 1 each correction is a real multiple of 1+i, so the iterate stays on the
// diagonal, where no root lies. With 1e-20 and 1e30 the correction is near 3.5e49, beyond a
// single. In the underflow case the derivative is (-1 + 2i) * 1e-30, whose square of 5e-60 is
// below the smallest single.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObservedSearch,
    testing::Values(
        ObservedCase{"LinearOneStep", {1, -2}, 0, 2, newton::SearchEnd::converged, false},
        ObservedCase{"TwoRealRoots", {1, -3, 2}, 0, 7, newton::SearchEnd::converged, false},
        ObservedCase{"ZeroDerivativeAtTheStart", {1, -3, 6, 5}, 0, 26, newton::SearchEnd::converged, true},
        ObservedCase{"CapReachedOnTheDiagonal", {1, 0, 0, 0, -1}, 0, 10000, newton::SearchEnd::cap_reached, false},
        ObservedCase{
            "CapReachedAfterOneStep", {1, -3, 2}, newton::ITERATION_CAP - 1, 1, newton::SearchEnd::cap_reached, false},
        ObservedCase{
            "CapAlreadyUsed", {1, -3, 2}, newton::ITERATION_CAP, 0, newton::SearchEnd::cap_already_used, false},
        ObservedCase{"LeavesTheSingleRange", {1e-20F, 0, 1e30F}, 0, 1, newton::SearchEnd::left_range, false},
        // Between two neighbouring singles near 72.36 the iterate repeats: the tolerance is out of reach.
        ObservedCase{"SettlesAtTheSpacing", {1, -100, 2000}, 0, 13, newton::SearchEnd::settled, false},
        // |p'|^2 = 4e38 overflows the single: the zero correction it would give is no convergence.
        ObservedCase{"DerivativeSquareOverflows", {2e19F, -4e19F}, 0, 1, newton::SearchEnd::derivative_overflow, false},
        ObservedCase{"DerivativeSquareUnderflows",
                     {1e-30F, -3e-30F, 2e-30F},
                     0,
                     1,
                     newton::SearchEnd::derivative_underflow,
                     false}),
    newton_tests::CaseName());

// The root 1 is found first and x^2 - 3x + 2 divided by x - 1 leaves x - 2, so the second search
// must start from the coefficients 1 and -2 and its deflation ends at degree 0.
TEST(ObservedExtraction, HearsEachDeflationWithItsDecisionAndQuotient) {
    newton::SolverState plain = state_of({1, -3, 2});
    newton::SolverState observed = plain;
    Heard heard;
    const newton::SolverObserver observer = listening_to(heard);
    newton::extract_roots(plain);
    newton::extract_roots(observed, &observer);
    EXPECT_TRUE(same_state(plain, observed));
    ASSERT_EQ(heard.deflations.size(), 2U);
    EXPECT_TRUE(heard.deflations[0].real);
    EXPECT_EQ(heard.deflations[0].root_re, 1);
    EXPECT_EQ(heard.deflations[0].degree, 1);
    EXPECT_EQ(heard.deflations[0].coef[0], 1);
    EXPECT_EQ(heard.deflations[0].coef[1], -2);
    EXPECT_EQ(heard.starts[1].coef[1], -2);
    EXPECT_EQ(heard.deflations[1].degree, 0);

    // After the cap the start point is taken as complex: a quadratic factor at degree 1 leaves -1.
    newton::SolverState capped = state_of({1, -2});
    // With no iterations left the search keeps 1+i, whose imaginary part is not zero, so the
    // degree drops by two, 1 - 2 = -1, and no second deflation follows.
    capped.iteration_total = newton::ITERATION_CAP;
    Heard after_cap;
    const newton::SolverObserver cap_observer = listening_to(after_cap);
    newton::extract_roots(capped, &cap_observer);
    ASSERT_EQ(after_cap.deflations.size(), 1U);
    EXPECT_FALSE(after_cap.deflations[0].real);
    EXPECT_EQ(after_cap.deflations[0].degree, -1);
}

// An observer may be present with none of its functions set, a different case from passing no
// observer. The root i of x^2 + 1, stored at index 2, shows that the extraction still did its
// work.
TEST(ObservedExtraction, AnObserverWithNoFunctionsIsAllowed) {
    newton::SolverState state = state_of({1, 0, 1});
    const newton::SolverObserver silent;
    newton::extract_roots(state, &silent);
    EXPECT_EQ(state.root_im[2], 1);
}

}  // namespace
