// The map of start points: its square, its axes, the cell of 1 + 1i and the legend of roots.

#include "explain/start_point_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "tests/case_names.h"
#include "tests/unit/map_fixture.h"

namespace {

using newton::explain::ReportedRoot;

constexpr int MAP_COLUMNS = 41;
constexpr int MAP_ROWS = 21;

struct LegendEntry {
    float re, im;
    std::vector<int> slots;
};

struct MapCase {
    const char* name;
    std::vector<float> coefficients;
    std::vector<ReportedRoot> reported;  // the report's lines x1, x2, ...
    float half_width;
    int start_row, start_column;
    std::vector<LegendEntry> legend;
};

newton::explain::StartPointMap map_of(const MapCase& c, int threads = 1) {
    const newton::explain::MapProblem problem = map_problem_of(c.coefficients);
    const std::vector<newton::explain::MapRoot> roots = newton::explain::confirmed_roots(problem.typed, c.reported);
    newton::explain::MapGrid grid;
    grid.square = newton::explain::square_around(roots, 1, 1);
    grid.columns = MAP_COLUMNS;
    grid.rows = MAP_ROWS;
    grid.step_cap = 100;
    return newton::explain::build_start_point_map(problem, grid, roots, 0, -1, threads);
}

const std::vector<ReportedRoot> NINTH_POWER_REPORT = {{-2.5392e-10F, -0.00104118F, true},
                                                      {-2.5392e-10F, 0.00104118F, true},
                                                      {0.00104118F, 0, true},
                                                      {-0.000736224F, -0.000736224F, true},
                                                      {-0.000736224F, 0.000736224F, true},
                                                      {-0.00104118F, 0, true},
                                                      {1.26782e-10F, 0, true},
                                                      {0.000736224F, -0.000736224F, true},
                                                      {0.000736224F, 0.000736224F, true}};
const std::vector<ReportedRoot> NINTH_ROOTS_REPORT = {
    {-0.939693F, -0.34202F}, {-0.939693F, 0.34202F},  {1, 0},
    {0.173648F, 0.984808F},  {0.173648F, -0.984808F}, {-0.5F, -0.866025F},
    {-0.5F, 0.866025F},      {0.766044F, -0.642788F}, {0.766044F, 0.642788F}};

bool same_maps(const newton::explain::StartPointMap& a, const newton::explain::StartPointMap& b) {
    bool same = a.cells.size() == b.cells.size() && a.roots.size() == b.roots.size();
    for (std::size_t i = 0; same && i < a.cells.size(); ++i) {
        same = a.cells[i].root == b.cells[i].root && a.cells[i].steps == b.cells[i].steps &&
               a.cells[i].end == b.cells[i].end && a.cells[i].in_noise == b.cells[i].in_noise &&
               a.cells[i].continued == b.cells[i].continued;
    }
    for (std::size_t j = 0; same && j < a.roots.size(); ++j) {
        same = a.roots[j].re == b.roots[j].re && a.roots[j].im == b.roots[j].im && a.roots[j].slots == b.roots[j].slots;
    }
    // What the searches met, for the legends, is the whole map's however it was built.
    same = same && a.facts.overflow == b.facts.overflow && a.facts.underflow == b.facts.underflow &&
           a.facts.linear == b.facts.linear;
    for (std::size_t j = 0; same && j < a.roots.size(); ++j) {
        same = newton::explain::noise_about(a.facts, static_cast<int>(j)) ==
                   newton::explain::noise_about(b.facts, static_cast<int>(j)) &&
               newton::explain::continued_to(a.facts, static_cast<int>(j)) ==
                   newton::explain::continued_to(b.facts, static_cast<int>(j));
    }
    return same;
}

class StartPointMap : public testing::TestWithParam<MapCase> {};

// A map's grid of the default size and cap over the square of `half_width` about centre_re.
newton::explain::MapGrid grid_about(float centre_re, float half_width) {
    newton::explain::MapGrid grid;
    grid.square.centre_re = centre_re;
    grid.square.half_width = half_width;
    grid.columns = MAP_COLUMNS;
    grid.rows = MAP_ROWS;
    grid.step_cap = 100;
    return grid;
}

TEST_P(StartPointMap, HoldsTheRootsAndTheStartPointAndNamesEachRoot) {
    const MapCase& c = GetParam();
    const newton::explain::StartPointMap map = map_of(c);
    EXPECT_EQ(map.grid.square.half_width, c.half_width);
    EXPECT_EQ(newton::explain::column_re(map.grid, 0), -c.half_width);
    EXPECT_EQ(newton::explain::column_re(map.grid, MAP_COLUMNS - 1), c.half_width);
    EXPECT_EQ(newton::explain::row_im(map.grid, 0), c.half_width);
    EXPECT_EQ(newton::explain::row_im(map.grid, MAP_ROWS - 1), -c.half_width);
    EXPECT_EQ(newton::explain::column_re(map.grid, map.start_column), 1);
    EXPECT_EQ(newton::explain::row_im(map.grid, map.start_row), 1);
    EXPECT_EQ(map.start_row, c.start_row);
    EXPECT_EQ(map.start_column, c.start_column);
    ASSERT_EQ(map.roots.size(), c.legend.size());
    for (std::size_t j = 0; j < c.legend.size(); ++j) {
        EXPECT_NEAR(map.roots[j].re, c.legend[j].re, 1e-6) << j;
        EXPECT_NEAR(map.roots[j].im, c.legend[j].im, 1e-6) << j;
        EXPECT_EQ(map.roots[j].slots, c.legend[j].slots) << j;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartPointMap,
    testing::Values(MapCase{"TwoSimpleRoots", {1, -3, 2}, {{2, 0}, {1, 0}}, 2.5F, 6, 28, {{2, 0, {1}}, {1, 0, {2}}}},
                    // Both lines of a double root show one root.
                    MapCase{"DoubleRootOneLetter",
                            {1, -4, 4},
                            {{2, -4.76837e-07F}, {2, 4.76837e-07F}},
                            2.5F,
                            6,
                            28,
                            {{2, -4.76837e-07F, {1, 2}}}},
                    // Searches that stall near a triple root at the map's cap still reach it; x2 and x3,
                    // 0.15% off it, name it as marked lines (no report line is confirmed), and the
                    // unconfirmed line x1 = 1 + 1i is no root.
                    MapCase{"TripleRootOneLetter",
                            {1, -3, 3, -1},
                            {{1, 1}, {0.998477F, -7.81047e-05F}, {0.998477F, 7.81047e-05F}},
                            2,
                            5,
                            30,
                            {{0.998477F, -7.81047e-05F, {}}}},
                    // The report printed no root at all; the map finds the four, in the order it meets them.
                    MapCase{"RootsTheReportMissed",
                            {1, 0, 0, 0, -1},
                            {{1, -1}, {1, 1}, {15.7896F, -15.7896F}, {15.7896F, 15.7896F}},
                            2,
                            5,
                            30,
                            {{1, 0, {}}, {0, 1, {}}, {-1, 0, {}}, {0, -1, {}}}},
                    // The square grows with the roots; 1 + 1i stays a grid point while it is at most 10 wide.
                    MapCase{"FarRoots", {1, 0, -64}, {{8, 0}, {-8, 0}}, 10, 9, 22, {{8, 0, {1}}, {-8, 0, {2}}}}),
    newton_tests::CaseName());

// The threads share out the rows; the roots the cells meet are named in the order of the cells,
// whichever thread met them first.
TEST(StartPointMap, TheSameForAnyNumberOfThreads) {
    const MapCase cases[] = {
        {.coefficients = {1, 0, 0, 0, -1}, .reported = {{1, -1}, {1, 1}, {15.7896F, -15.7896F}, {15.7896F, 15.7896F}}},
        {.coefficients = {1, -3, 3, -1}, .reported = {{1, 1}, {0.998477F, -7.81047e-05F}, {0.998477F, 7.81047e-05F}}},
        {.coefficients = {1, 0, 0, 0, 0, 0, 0, 0, 0, -1}, .reported = NINTH_ROOTS_REPORT},
    };
    for (const MapCase& c : cases) {
        const newton::explain::StartPointMap alone = map_of(c, 1);
        for (const int threads : {2, 3, 7}) {
            EXPECT_TRUE(same_maps(alone, map_of(c, threads))) << threads << " threads";
        }
    }
}

// A map built a few rows at a time, as the picture is behind its progress line, is the map built
// at once: the roots the first rows meet name the later rows' cells but take no part in their
// searches (a multiple root met so would end them in its noise early).
TEST(StartPointMap, TheSameBuiltInBands) {
    const std::vector<std::vector<float>> polynomials = {{1, -3, 3, -1}, {1, 0, 0, 0, -1}, {1, -2, 1, 0}};
    for (const std::vector<float>& coefficients : polynomials) {
        const newton::explain::MapProblem problem = map_problem_of(coefficients);
        newton::explain::MapGrid grid = grid_about(0, 2);
        grid.square.half_height = 2;
        // No roots known before the map: every root is met by the cells.
        const newton::explain::StartPointMap whole = newton::explain::build_start_point_map(problem, grid, {});
        EXPECT_FALSE(whole.roots.empty());
        // Any number of rows a band, taken up to whole bands of a thread's rows.
        for (const int band_rows : {3, 8}) {
            std::vector<int> done;
            const newton::explain::StartPointMap banded = newton::explain::build_in_bands(
                problem, grid, {}, band_rows, 2, [&done](int rows_done) { done.push_back(rows_done); });
            ASSERT_FALSE(done.empty());
            EXPECT_EQ(done.back(), MAP_ROWS);
            EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
            if (band_rows == 8) {
                EXPECT_EQ(done.size(), 3U);  // a band after every 8 rows of the 21
            }
            EXPECT_TRUE(same_maps(whole, banded)) << "degree " << coefficients.size() - 1 << ", " << band_rows;
        }
    }
}

// Near a triple root the searches wander in the rounding noise: each ends there after the stated
// steps and reaches the triple root, where with the cap alone some would stop anywhere. Near simple
// roots none ends so.
TEST(StartPointMap, SearchesInTheNoiseOfAMultipleRootReachIt) {
    const newton::explain::StartPointMap triple =
        map_of({.coefficients = {1, -3, 3, -1}, .reported = {{0.998477F, -7.81047e-05F}, {0.998477F, 7.81047e-05F}}});
    int in_noise = 0;
    for (const newton::explain::MapCell& cell : triple.cells) {
        if (cell.in_noise) {
            ++in_noise;
            EXPECT_EQ(cell.root, 0);
            EXPECT_LT(cell.steps, 100);
        }
    }
    EXPECT_GT(in_noise, MAP_COLUMNS * MAP_ROWS / 2);
    EXPECT_TRUE(newton::explain::noise_about(triple.facts, 0));
    const newton::explain::StartPointMap simple =
        map_of({.coefficients = {1, 0, 0, -1}, .reported = {{1, 0}, {-0.5F, 0.866025F}, {-0.5F, -0.866025F}}});
    for (const newton::explain::MapCell& cell : simple.cells) {
        EXPECT_FALSE(cell.in_noise);
    }
    EXPECT_FALSE(newton::explain::any_noise(simple.facts));
}

// Of (X - 10)^9, whose searches stop scattered about the ninefold root where singles cannot tell
// it, every end point within the reach of the cluster's judgement stands for that one root, named
// once, however many cells stop apart about it (a cluster is judged once, not once a cell).
TEST(StartPointMap, EndsScatteredAboutAClusterStandForIt) {
    const std::vector<float> ninefold = {1.0F,     -90.0F, 3600.0F, -84000.0F, 1.26e6F,
                                         -1.26e7F, 8.4e7F, -3.6e8F, 9e8F,      -1e9F};
    const newton::explain::MapProblem problem = map_problem_of(ninefold);
    const newton::explain::MapGrid grid = grid_about(10, 1);
    const newton::explain::StartPointMap map = newton::explain::build_start_point_map(problem, grid, {});
    ASSERT_EQ(map.roots.size(), 1U);
    EXPECT_TRUE(map.roots[0].cluster);
    EXPECT_GT(map.roots[0].reach, map.roots[0].radius);
    int reached = 0;
    for (const newton::explain::MapCell& cell : map.cells) {
        reached += cell.root == 0 ? 1 : 0;
    }
    EXPECT_GT(reached, MAP_COLUMNS * MAP_ROWS / 2);
    // With the cluster known before the map, as the picture knows the text map's roots, no cell
    // names another root for it.
    const newton::explain::StartPointMap known = newton::explain::build_start_point_map(problem, grid, map.roots);
    EXPECT_EQ(known.roots.size(), 1U);
}

// The work meter stops a map whose searches cost more than its limit, and only such a map, whatever
// the threads and the bands: the work is counted by its model, not timed.
TEST(StartPointMap, TheWorkMeterStopsAMapBeyondItsLimitAlike) {
    const newton::explain::MapProblem problem = map_problem_of({1, -3, 3, -1});
    const newton::explain::MapGrid grid = grid_about(0, 2);
    newton::explain::WorkMeter counted;
    counted.limit = std::numeric_limits<long long>::max();
    const newton::explain::StartPointMap whole =
        newton::explain::build_start_point_map(problem, grid, {}, 0, -1, 1, -1, &counted);
    const long long units = newton::explain::units_used(counted);
    ASSERT_GT(units, static_cast<long long>(MAP_COLUMNS) * MAP_ROWS * newton::explain::UNITS_PER_CELL);
    for (const int threads : {1, 4}) {
        for (const long long limit : {units, units - 1}) {
#ifdef __EMSCRIPTEN__
            if (limit < units) {
                continue;  // the browser edition is built without catching exceptions (nor meters its maps)
            }
#endif
            newton::explain::WorkMeter meter;
            meter.limit = limit;
            bool stopped = false;
            try {
                const newton::explain::StartPointMap banded = newton::explain::build_in_bands(
                    problem, grid, {}, 5, threads, [](int) {}, &meter);
                EXPECT_TRUE(same_maps(whole, banded));
                EXPECT_EQ(newton::explain::units_used(meter), units);
            } catch (const newton::explain::WorkBeyondLimit& beyond) {
                stopped = true;
                EXPECT_EQ(beyond.limit, limit);
            }
            EXPECT_EQ(stopped, limit < units) << threads << " threads, limit " << limit;
        }
    }
}

// Where a value left the single range on a search's way to a root, the search goes on in the
// extended type from the last point singles held and reaches the root it was closing on: every
// search of X^9, whose |p'(z)|^2 falls below the singles near 0, reaches the ninefold root; of
// X^9 - 1, a search from near 0, whose first step goes far out and whose |p'(z)|^2 overflows on
// the way back, reaches a ninth root of unity (those from nearer 0 need more than the cap).
TEST(StartPointMap, SearchesSinglesStoppedGoOnToTheirRoot) {
    const newton::explain::StartPointMap power =
        map_of({.coefficients = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, .reported = NINTH_POWER_REPORT});
    ASSERT_EQ(power.roots.size(), 1U);
    int continued = 0;
    for (const newton::explain::MapCell& cell : power.cells) {
        EXPECT_EQ(cell.root, 0);
        continued += cell.continued ? 1 : 0;
    }
    EXPECT_GE(continued, MAP_COLUMNS * MAP_ROWS - 1);  // all but the search from 0 itself
    EXPECT_TRUE(newton::explain::continued_to(power.facts, 0));
    EXPECT_FALSE(power.facts.underflow);

    const newton::explain::StartPointMap roots_of_one =
        map_of({.coefficients = {1, 0, 0, 0, 0, 0, 0, 0, 0, -1}, .reported = NINTH_ROOTS_REPORT});
    ASSERT_EQ(roots_of_one.roots.size(), 9U);
    const int middle_row = MAP_ROWS / 2;
    for (const int column : {17, 23}) {  // -0.3 and 0.3
        const newton::explain::MapCell& cell = roots_of_one.cell(middle_row, column);
        EXPECT_TRUE(cell.continued) << column;
        ASSERT_NE(cell.root, newton::explain::NO_ROOT) << column;
        const newton::explain::MapRoot& root = roots_of_one.roots[static_cast<std::size_t>(cell.root)];
        EXPECT_NEAR(std::hypot(root.re, root.im), 1, 1e-5) << column;
        EXPECT_GT(cell.steps, 30) << column;  // in linearly from far out
        EXPECT_LE(cell.steps, 100) << column;
    }
    const newton::explain::MapCell& centre = roots_of_one.cell(middle_row, MAP_COLUMNS / 2);
    EXPECT_EQ(centre.root, newton::explain::NO_ROOT);  // p'(0) = 0: the step off goes farther than the cap returns
    // The searches from outside the disc never leave the singles.
    EXPECT_FALSE(roots_of_one.cell(middle_row, 35).continued);
}

// The method alone, in the extended type: X^9's searches close on 0 linearly, by 8/9 a step, and
// from 1 + 1i need about 102 steps; within the cap of 100 most reach no root, and the map says why.
// Towards the simple roots of X^3 - 1 it shows the basins the singles show.
TEST(StartPointMap, TheMethodAloneReachesARootOnlyByItsTolerance) {
    newton::explain::MapProblem problem = map_problem_of({1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    problem.method_alone = true;
    const std::vector<newton::explain::MapRoot> roots =
        newton::explain::confirmed_roots(problem.typed, NINTH_POWER_REPORT);
    newton::explain::MapGrid grid;
    grid.square = newton::explain::square_around(roots, 1, 1);
    grid.columns = MAP_COLUMNS;
    grid.rows = MAP_ROWS;
    grid.step_cap = 100;
    const newton::explain::StartPointMap capped = newton::explain::build_start_point_map(problem, grid, roots);
    int reached = 0;
    for (const newton::explain::MapCell& cell : capped.cells) {
        reached += cell.root != newton::explain::NO_ROOT ? 1 : 0;
        EXPECT_FALSE(cell.continued);
    }
    EXPECT_LT(reached, MAP_COLUMNS * MAP_ROWS / 4);  // only those from within about 0.94 of 0
    EXPECT_TRUE(capped.facts.linear);
    EXPECT_TRUE(capped.method_alone);
    const newton::explain::MapCell& start = capped.cell(capped.start_row, capped.start_column);
    EXPECT_EQ(start.root, newton::explain::NO_ROOT);
    grid.step_cap = 200;
    const newton::explain::StartPointMap longer = newton::explain::build_start_point_map(problem, grid, roots);
    const newton::explain::MapCell& from_start = longer.cell(longer.start_row, longer.start_column);
    EXPECT_EQ(from_start.root, 0);
    EXPECT_GE(from_start.steps, 100);
    EXPECT_LE(from_start.steps, 105);

    newton::explain::MapProblem cube = map_problem_of({1, 0, 0, -1});
    const std::vector<ReportedRoot> report = {{-0.5F, -0.866025F}, {-0.5F, 0.866025F}, {1, 0}};
    const std::vector<newton::explain::MapRoot> cube_roots = newton::explain::confirmed_roots(cube.typed, report);
    grid.square = newton::explain::square_around(cube_roots, 1, 1);
    grid.step_cap = 100;
    const newton::explain::StartPointMap singles = newton::explain::build_start_point_map(cube, grid, cube_roots);
    cube.method_alone = true;
    const newton::explain::StartPointMap alone = newton::explain::build_start_point_map(cube, grid, cube_roots);
    int same = 0;
    for (std::size_t i = 0; i < alone.cells.size(); ++i) {
        same += alone.cells[i].root == singles.cells[i].root ? 1 : 0;
    }
    EXPECT_GT(same, MAP_COLUMNS * MAP_ROWS * 9 / 10);
    EXPECT_FALSE(alone.facts.linear);
}

TEST(StartPointMap, TheDiagonalOfTheFourthRootsOfUnityLeadsNowhere) {
    const newton::explain::StartPointMap map =
        map_of({.coefficients = {1, 0, 0, 0, -1}, .reported = {{1, 1}, {1, -1}, {1, 1}, {1, -1}}});
    for (int row = 0; row < MAP_ROWS; ++row) {
        for (int column = 0; column < MAP_COLUMNS; ++column) {
            const float re = newton::explain::column_re(map.grid, column);
            const float im = newton::explain::row_im(map.grid, row);
            if (re == im || re == -im) {
                EXPECT_EQ(map.cell(row, column).root, newton::explain::NO_ROOT) << re << " " << im;
            } else if (re != 0 || im != 0) {
                EXPECT_NE(map.cell(row, column).root, newton::explain::NO_ROOT) << re << " " << im;
            }
        }
    }
    // Towards the corners the searches along the diagonals run off until |p'(z)|^2 overflows; taken
    // on in the extended type they stay on the diagonal, and reach no root there either.
    bool continued = false;
    for (const newton::explain::MapCell& cell : map.cells) {
        continued = continued || (cell.continued && cell.root == newton::explain::NO_ROOT);
    }
    EXPECT_TRUE(continued);
    EXPECT_FALSE(map.facts.overflow);
    EXPECT_FALSE(map.facts.underflow);
}

struct LineCase {
    const char* name;
    float value, first, last;
    int count;
    int expected;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const LineCase& c) { return stream << c.name; }

class NearestLine : public testing::TestWithParam<LineCase> {};

// The text map's start cell and the picture's marks: the nearest grid line, either way up.
TEST_P(NearestLine, IsTheLineNearestThePoint) {
    const LineCase& c = GetParam();
    EXPECT_EQ(newton::explain::nearest_line(c.value, c.first, c.last, c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestLine,
    testing::Values(LineCase{"OnALine", 1, -2, 2, 5, 3}, LineCase{"DownwardAxis", 1, 2, -2, 5, 1},
                    // Halfway between two lines: the one further from line 0.
                    LineCase{"Halfway", 0, -1, 1, 4, 2}, LineCase{"HalfwayDownward", -0.25F, 1, -1, 5, 3},
                    // 20.4999992 lines from the left edge: its nearest single is 20.5, the line 20.
                    LineCase{"JustShortOfHalfway", 0.0624999F, -2.5F, 2.5F, 41, 20},
                    LineCase{"WithinHalfASpacingOfTheEdge", 2.56F, -2.5F, 2.5F, 41, 40},
                    LineCase{"HalfASpacingBeyondTheEdge", -2.5625F, -2.5F, 2.5F, 41, -1},
                    LineCase{"Beyond", 2.57F, -2.5F, 2.5F, 41, -1},
                    LineCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), -2.5F, 2.5F, 41, -1}),
    [](const auto& test) { return test.param.name; });

}  // namespace
