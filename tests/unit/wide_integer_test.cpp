// The 128-bit integers of the software extended type. The halves form is what 32-bit CPUs use:
// on every CPU its divisions are checked by their own identity (quotient times divisor plus
// remainder, with the remainder below the divisor) over edge and random operands, and where the
// compiler has unsigned __int128 every operation is compared with it, bit for bit.

#include "arithmetic/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using newton::HalvesWide;
constexpr std::uint64_t ALL = ~std::uint64_t{0};
constexpr std::uint64_t TOP = std::uint64_t{1} << 63U;

// Operands that find carries, borrows and the corrections of the long division's digits: the
// ends of each half, single bits and runs of ones at the 32-bit digit boundary.
std::vector<std::uint64_t> edge_values() {
    return {0,
            1,
            2,
            0xFFFFFFFFU,
            std::uint64_t{1} << 32U,
            0x1FFFFFFFFU,
            TOP,
            TOP + 1,
            TOP - 1,
            ALL,
            ALL - 1,
            0x8000000080000000U,
            0xFFFFFFFF00000000U,
            0x80000000FFFFFFFFU,
            0x7FFFFFFF80000000U,
            0xC000000000000001U};
}

std::vector<std::uint64_t> random_values(std::size_t count) {
    std::mt19937_64 random(20261230);
    std::vector<std::uint64_t> values;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t bits = random();
        values.push_back(bits >> (random() % 64));  // every length, so that divisors need every shift
    }
    return values;
}

// quotient * divisor + remainder == dividend, in the halves' own arithmetic.
void expect_division_identity(HalvesWide dividend, std::uint64_t divisor) {
    const newton::NarrowQuotient narrow = dividend.divided_narrow(divisor);
    EXPECT_LT(narrow.remainder, divisor);
    EXPECT_TRUE(HalvesWide::product(narrow.quotient, divisor) + narrow.remainder == dividend)
        << dividend.high() << ":" << dividend.low() << " / " << divisor;
}

TEST(HalvesWide, NarrowDivisionKeepsItsIdentity) {
    std::vector<std::uint64_t> values = edge_values();
    const std::vector<std::uint64_t> more = random_values(300);
    values.insert(values.end(), more.begin(), more.end());
    for (const std::uint64_t divisor : values) {
        if (divisor == 0) {
            continue;
        }
        for (const std::uint64_t high : values) {
            for (const std::uint64_t low :
                 {std::uint64_t{0}, ALL, values[static_cast<std::size_t>(high % values.size())]}) {
                expect_division_identity(HalvesWide::of(high % divisor, low), divisor);
            }
        }
    }
}

TEST(HalvesWide, ProductsAndShiftsAtTheEdges) {
    EXPECT_TRUE(HalvesWide::product(ALL, ALL) == HalvesWide::of(ALL - 1, 1));
    EXPECT_TRUE(HalvesWide::product(TOP, 2) == HalvesWide::of(1, 0));
    EXPECT_TRUE(HalvesWide::product(0xFFFFFFFFU, 0xFFFFFFFFU) == HalvesWide(0xFFFFFFFE00000001U));
    EXPECT_TRUE(HalvesWide(ALL) + HalvesWide(1) == HalvesWide::of(1, 0));
    EXPECT_TRUE(HalvesWide::of(1, 0) - HalvesWide(1) == HalvesWide(ALL));
    EXPECT_TRUE((HalvesWide(1) << 127U) == HalvesWide::of(TOP, 0));
    EXPECT_TRUE((HalvesWide::of(TOP, 0) >> 127U) == HalvesWide(1));
    EXPECT_TRUE((HalvesWide::of(3, 5) << 0U) == HalvesWide::of(3, 5));
    EXPECT_TRUE((HalvesWide::of(1, 0) >> 1U) == HalvesWide(TOP));
    EXPECT_TRUE(HalvesWide::of(1, 0).divided(3) == HalvesWide(0x5555555555555555U));
    EXPECT_TRUE(HalvesWide::of(ALL, ALL).divided(1) == HalvesWide::of(ALL, ALL));
    EXPECT_TRUE(HalvesWide::of(0, ALL) < HalvesWide::of(1, 0));
    EXPECT_FALSE(HalvesWide::of(1, 0) < HalvesWide::of(0, ALL));
    EXPECT_EQ(HalvesWide::of(1, 0).to_double(), 0x1p64);
}

#if defined(NEWTON_ROOTS_HAS_NATIVE_WIDE)
using newton::NativeWide;

bool same(HalvesWide halves, NativeWide native) {
    return halves.high() == native.high() && halves.low() == native.low();
}

TEST(HalvesWide, AgreesWithTheCompilersInteger) {
    std::vector<std::uint64_t> values = edge_values();
    const std::vector<std::uint64_t> more = random_values(400);
    values.insert(values.end(), more.begin(), more.end());
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t j = 0; j < values.size(); ++j) {
            const std::uint64_t a = values[i];
            const std::uint64_t b = values[j];
            const std::uint64_t c = values[(i * 7 + j) % values.size()];
            ASSERT_TRUE(same(HalvesWide::product(a, b), NativeWide::product(a, b))) << a << " * " << b;
            const HalvesWide x = HalvesWide::of(a, c);
            const HalvesWide y = HalvesWide::of(b, a);
            const NativeWide nx = NativeWide::of(a, c);
            const NativeWide ny = NativeWide::of(b, a);
            ASSERT_TRUE(same(x + y, nx + ny));
            ASSERT_TRUE(same(x - y, nx - ny));
            ASSERT_EQ(x < y, nx < ny);
            ASSERT_EQ(x == y, nx == ny);
            const auto shift = static_cast<unsigned>(b % 128);
            ASSERT_TRUE(same(x << shift, nx << shift)) << shift;
            ASSERT_TRUE(same(x >> shift, nx >> shift)) << shift;
            if (b != 0) {
                ASSERT_TRUE(same(x.divided(b), nx.divided(b))) << a << ":" << c << " / " << b;
                const HalvesWide narrow_dividend = HalvesWide::of(a % b, c);
                const newton::NarrowQuotient halves = narrow_dividend.divided_narrow(b);
                const newton::NarrowQuotient native = NativeWide::of(a % b, c).divided_narrow(b);
                ASSERT_EQ(halves.quotient, native.quotient) << a % b << ":" << c << " / " << b;
                ASSERT_EQ(halves.remainder, native.remainder);
            }
        }
    }
}
#endif

TEST(Wide, TheBuildsChoice) {
#if defined(NEWTON_ROOTS_SOFT_EXTENDED_HALVES) || !defined(NEWTON_ROOTS_HAS_NATIVE_WIDE) || defined(__wasm32__)
    EXPECT_TRUE(newton::WIDE_IS_HALVES);
#else
    EXPECT_FALSE(newton::WIDE_IS_HALVES);
#endif
}

}  // namespace
