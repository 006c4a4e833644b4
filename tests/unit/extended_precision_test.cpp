// The x87 control word, or for the software type the doubles' rounding, as a host or a foreign
// runtime may leave it: without the pin the digits change, with it (and in the dialogue, which
// pins it itself) they are the recorded ones. And the whole environment at its most hostile
// (every unit rounding downward, flush-to-zero and denormals-are-zero), on every CPU.

#include "arithmetic/extended_precision.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/number_format.h"
#include "solver/root_extraction.h"
#include "tests/case_names.h"
#include "tests/unit/hostile_fp_environment.h"
#include "tests/unit/solver_fixture.h"

namespace {

using newton::SolverState;

// (X - 1)^3 from 1 + 1i: the search creeps toward the triple root for 10000 steps, so every
// rounding on the way shows in the last digits.
const std::vector<float> TRIPLE_ROOT = {1, -3, 3, -1};
const std::string TRIPLE_ROOT_TYPED = "3\n1 -3 3 -1\n";
const std::string RECORDED_ROOTS = "1 1, 0.998477 -7.81047e-05, 0.998477 7.81047e-05, total 10000";

std::string roots_as_printed(const SolverState& state, int degree) {
    std::string text;
    for (int slot = 1; slot <= degree; ++slot) {
        text += std::string(newton::format_single(state.root_re[slot]).view()) + " " +
                std::string(newton::format_single(state.root_im[slot]).view()) + ", ";
    }
    return text + "total " + std::string(newton::format_integer(state.iteration_total).view());
}

std::string solved_as_printed(const std::vector<float>& coefficients) {
    SolverState state = state_of(coefficients);
    const int degree = state.degree;
    newton::extract_roots(state);
    return roots_as_printed(state, degree);
}

// The dialogue in process on typed input; the roots as printed.
std::string dialogue_as_printed(const std::string& typed = TRIPLE_ROOT_TYPED) {
    std::FILE* input = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (input == nullptr || out == nullptr || err == nullptr) {
        return "no temporary files";
    }
    std::fputs(typed.c_str(), input);
    std::rewind(input);
    newton::DialogueRecord record;
    newton::run_dialogue(input, {out, err, false}, &record);
    std::fclose(input);
    std::fclose(out);
    std::fclose(err);
    return roots_as_printed(record.state, record.typed.degree);
}

struct ForeignRounding {
    const char* name;
    int mode;
};

void PrintTo(const ForeignRounding& rounding, std::ostream* os) { *os << rounding.name; }

// Each test starts the doubles in a directed rounding and gives the caller's back at the end.
class DoubleRounding : public testing::TestWithParam<ForeignRounding> {
protected:
    void SetUp() override {
        if constexpr (std::is_same_v<newton::extended, long double>) {
            GTEST_SKIP() << "the software extended type's doubles in a directed rounding: run by its builds "
                            "(-DNEWTON_ROOTS_SOFT_EXTENDED=ON); X87Precision checks this x87 type";
        } else {
            saved_ = std::fegetround();
            // Software floating point keeps to nearest whatever the mode says.
            const bool set = std::fesetround(GetParam().mode) == 0;
            const volatile double unit = 1.0;
            const volatile double below_half_ulp = 0x1p-60;
            const volatile double up = unit + below_half_ulp;
            const volatile double down = unit - below_half_ulp;
            if (!set || (up == 1.0 && down == 1.0)) {
                GTEST_SKIP() << "the doubles round only to nearest here (software floating point)";
            }
        }
    }
    void TearDown() override { std::fesetround(saved_); }

private:
    int saved_ = FE_TONEAREST;
};

TEST_P(DoubleRounding, ChangesTheDigitsUnpinned) { EXPECT_NE(solved_as_printed(TRIPLE_ROOT), RECORDED_ROOTS); }

TEST_P(DoubleRounding, PinnedGivesTheRecordedDigits) {
    newton::pin_extended_precision();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(solved_as_printed(TRIPLE_ROOT), RECORDED_ROOTS);
}

TEST_P(DoubleRounding, TheDialoguePinsItBeforeItSolves) { EXPECT_EQ(dialogue_as_printed(), RECORDED_ROOTS); }

INSTANTIATE_TEST_SUITE_P(Table, DoubleRounding,
                         testing::Values(ForeignRounding{"Upward", FE_UPWARD}, ForeignRounding{"Downward", FE_DOWNWARD},
                                         ForeignRounding{"TowardZero", FE_TOWARDZERO}),
                         newton_tests::CaseName());

#ifdef NEWTON_ROOTS_X87_CONTROL_WORD
struct ForeignControl {
    const char* name;
    std::uint16_t precision_and_rounding;  // bits 8-11 of the control word
};

void PrintTo(const ForeignControl& control, std::ostream* os) { *os << control.name; }

// Each test starts from a foreign control word and gives the caller's back at the end.
class X87Precision : public testing::TestWithParam<ForeignControl> {
protected:
    void SetUp() override {
        if constexpr (!newton::EXTENDED_IS_X87) {
            GTEST_SKIP() << "the extended type is the software one";
        } else {
            saved_ = newton::x87_control_word();
            newton::set_x87_control_word(
                static_cast<std::uint16_t>((saved_ & ~0x0F00U) | GetParam().precision_and_rounding));
        }
    }
    void TearDown() override {
        if constexpr (newton::EXTENDED_IS_X87) {
            newton::set_x87_control_word(saved_);
        }
    }

private:
    std::uint16_t saved_ = 0;
};

TEST_P(X87Precision, ChangesTheDigitsUnpinned) { EXPECT_NE(solved_as_printed(TRIPLE_ROOT), RECORDED_ROOTS); }

TEST_P(X87Precision, PinnedGivesTheRecordedDigits) {
    newton::pin_extended_precision();
    EXPECT_EQ(solved_as_printed(TRIPLE_ROOT), RECORDED_ROOTS);
}

TEST_P(X87Precision, TheDialoguePinsItBeforeItSolves) { EXPECT_EQ(dialogue_as_printed(), RECORDED_ROOTS); }

INSTANTIATE_TEST_SUITE_P(Table, X87Precision,
                         testing::Values(ForeignControl{"SignificandOf53Bits", 0x0200U},
                                         ForeignControl{"SignificandOf24Bits", 0x0000U},
                                         ForeignControl{"RoundingUpward", 0x0B00U},
                                         ForeignControl{"RoundingTowardZero", 0x0F00U}),
                         newton_tests::CaseName());

#endif

// Each test starts from the hostile environment; the pin gives the process its usual one back.
class HostileEnvironment : public testing::Test {
protected:
    void SetUp() override { newton::test::make_fp_environment_hostile(); }
    void TearDown() override { newton::pin_extended_precision(); }
};

// Volatile, so that the compiler folds nothing.
volatile float least_normal_single = FLT_MIN;
volatile float least_single = FLT_TRUE_MIN;
volatile double least_normal_double = DBL_MIN;
volatile double one = 1.0;
volatile double tiny = 0x1p-60;

TEST_F(HostileEnvironment, PinnedKeepsSubnormalsAndRoundsToNearest) {
    newton::pin_extended_precision();
    // Stored, so that a value kept in a wider x87 register is rounded as a single or a double.
    const volatile float half_least_normal = least_normal_single * 0.5F;
    EXPECT_NE(half_least_normal, 0.0F) << "flush-to-zero";
    const volatile float least_again = least_single * 1.0F;
    EXPECT_NE(least_again, 0.0F) << "denormals-are-zero";
    const volatile double half_double = least_normal_double * 0.5;
    EXPECT_NE(half_double, 0.0) << "flush-to-zero in doubles";
    const volatile double below_one = one - tiny;
    EXPECT_EQ(below_one, 1.0) << "rounding";
    const newton::single stored = newton::to_single((newton::widen(1.0F) - newton::widen(0x1p-40F)) * 1.0F);
    EXPECT_EQ(stored, 1.0F) << "the extended type's rounding";
}

struct HostileCase {
    const char* name;
    std::string typed;
    std::string roots;  // as printed by roots_as_printed
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileStart : public HostileEnvironment, public testing::WithParamInterface<HostileCase> {};

// The dialogue pins the environment itself before it solves.
TEST_P(HostileStart, TheDialogueGivesTheRecordedDigits) {
    EXPECT_EQ(dialogue_as_printed(GetParam().typed), GetParam().roots);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileStart,
    testing::Values(HostileCase{"TripleRoot", TRIPLE_ROOT_TYPED, RECORDED_ROOTS},
                    // Rounding downward in SSE's single operations moves the root near zero.
                    HostileCase{"RootNearZero", "5\n1 -3 -2 -3 -6 0\n",
                                "3.83264 0, 0.122027 -1.19962, 0.122027 1.19962, -9.2493e-08 0, -1.07669 0, total 22"},
                    // Flush-to-zero makes the subnormal root zero.
                    HostileCase{"SubnormalRoot", "1\n-2 -6.201053990299466998593107e-40\n", "-3.10053e-40 0, total 1"}),
    newton_tests::CaseName());

}  // namespace
