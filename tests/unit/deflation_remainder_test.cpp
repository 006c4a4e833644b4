// What a deflation drops, and whether a typed coefficient reads back from memory as typed.

#include "explain/deflation_remainder.h"

#include <gtest/gtest.h>

#include <string>

#include "explain/typed_digits.h"
#include "solver/deflation.h"
#include "tests/case_names.h"

namespace {

struct RemainderCase {
    const char* name;
    int degree;
    float coef[4];
    bool real;
    float x;
    float y;
    float last_but_one;  // the remainder c[n-1] (X - 2x) + c[n], or b[n] alone in `last` for X - r
    float last;
};

class DeflationRemainder : public testing::TestWithParam<RemainderCase> {};

// Small integers, so that the singles are exact and p = divisor * quotient + remainder can be
// checked whole: the remainder is what the quotient the solver keeps leaves out.
TEST_P(DeflationRemainder, IsWhatTheQuotientLeavesOut) {
    const RemainderCase& c = GetParam();
    newton::SearchStartEvent before{.degree = c.degree};
    newton::SolverState state;
    state.degree = c.degree;
    for (int k = 0; k <= c.degree; ++k) {
        before.coef[k] = state.coef[k] = c.coef[k];
    }
    const newton::DeflationEvent deflation{.real = c.real, .root_re = c.x, .root_im = c.y};
    const newton::explain::DeflationRemainder remainder = newton::explain::deflation_remainder(before, deflation);
    if (c.real) {
        newton::deflate_linear(state, c.x);
        EXPECT_EQ(remainder.value, c.last);
        // (X - r) q + b[n], term by term.
        for (int k = 0; k <= c.degree; ++k) {
            const double q_k = k < c.degree ? state.coef[k] : 0;
            const double q_before = k > 0 ? state.coef[k - 1] : 0;
            const double rebuilt = q_k - c.x * q_before + (k == c.degree ? remainder.value : 0);
            EXPECT_EQ(rebuilt, c.coef[k]) << k;
        }
        return;
    }
    newton::deflate_quadratic(state, c.x, c.y);
    EXPECT_EQ(remainder.last_but_one, c.last_but_one);
    EXPECT_EQ(remainder.last, c.last);
    if (c.degree < 2) {
        // Nothing divides: the whole polynomial is the remainder, c[0] (X - 2x) + c[1].
        EXPECT_EQ(state.degree, -1);
        EXPECT_EQ(remainder.last_but_one, c.coef[0]);
        EXPECT_EQ(remainder.last - 2 * c.x * remainder.last_but_one, c.coef[1]);
        return;
    }
    // (X^2 - 2xX + x^2 + y^2) q + c[n-1] (X - 2x) + c[n], term by term.
    const double s = -2.0 * c.x;
    const double t = double{c.x} * c.x + double{c.y} * c.y;
    for (int k = 0; k <= c.degree; ++k) {
        const auto q = [&](int i) { return i >= 0 && i <= c.degree - 2 ? double{state.coef[i]} : 0.0; };
        double rebuilt = q(k) + s * q(k - 1) + t * q(k - 2);
        rebuilt += k == c.degree - 1 ? remainder.last_but_one : 0;
        rebuilt += k == c.degree ? remainder.last + s * remainder.last_but_one : 0;
        EXPECT_EQ(rebuilt, c.coef[k]) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeflationRemainder,
                         testing::Values(RemainderCase{"ExactRoot", 2, {1, -3, 2}, true, 2, 0, 0, 0},
                                         // From the start point 0, X^3 - 2X + 2 is divided by X - 0: the 2 is dropped.
                                         RemainderCase{"StartPointZeroOfTheCycle", 3, {1, 0, -2, 2}, true, 0, 0, 0, 2},
                                         RemainderCase{"InexactRealRoot", 3, {1, 0, -2, 2}, true, 1, 0, 0, 1},
                                         RemainderCase{"ExactPair", 2, {1, 0, 1}, false, 0, 1, 0, 0},
                                         RemainderCase{"InexactPair", 3, {1, 0, -2, 2}, false, 1, 1, 0, -2},
                                         RemainderCase{"PairWithBothValues", 3, {1, 0, 0, 1}, false, 1, 1, 2, 1},
                                         RemainderCase{"PairAtDegreeOne", 1, {1, -1}, false, 1, 1, 1, 1}),
                         newton_tests::CaseName());

struct TypedCase {
    const char* name;
    const char* typed;
    float held;
    bool differs;
};

class TypedDigits : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedDigits, ReadBackToTheDigitsTyped) {
    const TypedCase& c = GetParam();
    EXPECT_EQ(newton::explain::differs_from_typed(c.typed, c.held), c.differs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedDigits,
    testing::Values(TypedCase{"OneTenth", "0.1", 0.1F, false},
                    TypedCase{"LostInTheSpacing", "-10000.0001", -10000.0001F, true},
                    TypedCase{"TrailingZerosTyped", "1.500", 1.5F, false},
                    TypedCase{"Integer", "10000", 10000.0F, false},
                    TypedCase{"IntegerBeyondTheSignificand", "16777217", 16777217.0F, true},
                    TypedCase{"Exponent", "2.5e-3", 2.5e-3F, false},
                    TypedCase{"ManyDigitsOfTheSingle", "0.100000001490116119384765625", 0.1F, false},
                    TypedCase{"ManyDigitsOfAnother", "0.1000000000000000000001", 0.1F, true},
                    TypedCase{"Zero", "-0.000", -0.0F, false}, TypedCase{"Underflowed", "1e-50", 0.0F, true},
                    TypedCase{"PlusSignAndLeadingPoint", "+.25", 0.25F, false}),
    newton_tests::CaseName());

}  // namespace
