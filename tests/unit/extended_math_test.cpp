// The roots the verdict's judgements take in the extended type: exact where the root is a power of
// two, and an answer for every argument, the infinite and the undefined ones included.

#include "solver/extended_math.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using newton::extended;
using newton::nth_root;
using newton::to_single;
using newton::widen;

struct RootCase {
    const char* name;
    float value;
    int root;
    float expected;
};

TEST(NthRoot, GivesTheRootOrTheArgumentItself) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    const RootCase cases[] = {
        {"cube root of 8", 8.0F, 3, 2.0F},
        {"ninth root of 2^-45", 0x1p-45F, 9, 0x1p-5F},
        {"fifth root of 2^100", 0x1p100F, 5, 0x1p20F},
        {"first root", 3.0F, 1, 3.0F},
        {"zero", 0.0F, 4, 0.0F},
        {"negative", -8.0F, 3, -8.0F},
        {"plus infinity", INF, 3, INF},
        {"minus infinity", -INF, 2, -INF},
    };
    for (const RootCase& c : cases) {
        EXPECT_EQ(to_single(nth_root(widen(c.value), c.root)), c.expected) << c.name;
    }
}

TEST(NthRoot, OfNaNIsNaN) {
    const extended root = nth_root(widen(std::numeric_limits<float>::quiet_NaN()), 2);
    EXPECT_FALSE(root == root);
}

}  // namespace
