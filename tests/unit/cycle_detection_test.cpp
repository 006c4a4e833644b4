// Exact cycles among a search's iterates.

#include "explain/cycle_detection.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/case_names.h"

namespace {

using newton::explain::Iterate;

struct CycleCase {
    const char* name;
    std::vector<Iterate> iterates;
    bool found;
    // Indices from 0 into iterates: the earlier occurrence and the one that equals it.
    std::size_t first, repeat;
};

class CycleDetection : public testing::TestWithParam<CycleCase> {};

TEST_P(CycleDetection, FindsTheEarliestExactRepetition) {
    const CycleCase& c = GetParam();
    const newton::explain::Cycle cycle = newton::explain::find_cycle(c.iterates);
    EXPECT_EQ(cycle.found, c.found);
    // Without a cycle the indices are not compared, so the zeros in those rows demand nothing of
    // find_cycle.
    if (c.found) {
        EXPECT_EQ(cycle.first, c.first);
        EXPECT_EQ(cycle.repeat, c.repeat);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CycleDetection,
    testing::Values(CycleCase{"NoIterates", {}, false, 0, 0},
                    CycleCase{"AllDifferent", {{1, 1}, {0.5F, 1}, {1, 0.5F}}, false, 0, 0},
                    CycleCase{"FixedPoint", {{1, 1}, {2, 0}, {2, 0}}, true, 1, 2},
                    CycleCase{"PeriodTwoAfterAPrefix", {{5, 5}, {1, 0}, {0, 1}, {1, 0}, {0, 1}}, true, 1, 3},
                    // Only the real part or only the imaginary part coming back is no cycle.
                    CycleCase{"OnePartRepeats", {{1, 2}, {1, 3}, {4, 3}}, false, 0, 0},
                    // Bit for bit: the two zeros are different iterates.
                    CycleCase{"SignedZerosDiffer", {{0.0F, 1}, {-0.0F, 1}}, false, 0, 0},
                    CycleCase{"CloseIsNotEqual", {{1, 1}, {1.0000001F, 1}}, false, 0, 0}),
    newton_tests::CaseName());

}  // namespace
