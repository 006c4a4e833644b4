// The picture of the basins: drawn from the same searches as the text map, one colour per root.

#include "explain/basin_picture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "explain/pixel_font.h"
#include "explain/start_point_map.h"
#include "solver/newton.h"
#include "tests/unit/picture_colours.h"

namespace {

using newton::explain::NO_ROOT;
using newton::explain::Rgb;
using newton::explain::root_of_pixel;

struct PictureCase {
    const char* name;
    std::vector<float> coefficients;
    std::vector<newton::explain::ReportedRoot> reported;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const PictureCase& c) { return stream << c.name; }

class BasinPicture : public testing::TestWithParam<PictureCase> {};

// A picture of the text map's size shows, in every cell that no mark covers, the root of that cell.
TEST_P(BasinPicture, AtTheTextMapsSizeShowsItsRootInEveryCell) {
    const PictureCase& c = GetParam();
    newton::explain::MapProblem problem;
    problem.typed.degree = static_cast<int>(c.coefficients.size()) - 1;
    problem.searched.degree = problem.typed.degree;
    for (std::size_t k = 0; k < c.coefficients.size(); ++k) {
        problem.typed.coef[k] = c.coefficients[k];
        problem.searched.coef[k] = c.coefficients[k];
    }
    newton::square_tolerance(problem.searched);
    const std::vector<newton::explain::MapRoot> roots = newton::explain::confirmed_roots(problem.typed, c.reported);
    newton::explain::MapGrid grid;
    grid.square = newton::explain::square_around(roots, 1, 1);
    grid.columns = 41;
    grid.rows = 21;
    grid.step_cap = 100;
    const newton::explain::StartPointMap map = newton::explain::build_start_point_map(problem, grid, roots);
    const newton::explain::StartPointMap again = newton::explain::build_start_point_map(problem, grid, map.roots);
    const newton::explain::Raster raster = newton::explain::draw_basins(again, 1, 1);
    ASSERT_EQ(raster.width, grid.columns);
    ASSERT_GT(raster.height, grid.rows);  // the legend below
    int covered = 0;
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const int shown = root_of_pixel(raster.at(column, row), map.roots.size());
            ASSERT_NE(shown, newton::explain::UNKNOWN_PIXEL) << row << " " << column;
            if (shown == newton::explain::MARK_PIXEL) {
                ++covered;
                continue;
            }
            const newton::explain::MapCell& cell = map.cell(row, column);
            int expected = cell.root;
            if (cell.root == NO_ROOT && newton::explain::no_root_colour(cell.end) != newton::explain::NO_ROOT_COLOUR) {
                expected = newton::explain::no_root_colour(cell.end) == newton::explain::OVERFLOW_COLOUR
                               ? newton::explain::OVERFLOW_PIXEL
                               : newton::explain::UNDERFLOW_PIXEL;
            }
            EXPECT_EQ(shown, expected) << row << " " << column;
        }
    }
    // The marks of the roots and of the start point cover only a few cells.
    EXPECT_GT(covered, 0);
    EXPECT_LT(covered, grid.rows * grid.columns / 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BasinPicture,
    testing::Values(PictureCase{"CubeRootsOfUnity", {1, 0, 0, -1}, {{-0.5F, -0.866025F}, {-0.5F, 0.866025F}, {1, 0}}},
                    // The report found none of these roots: the picture names them as the map finds them.
                    PictureCase{"FourthRootsOfUnity", {1, 0, 0, 0, -1}, {{1, -1}, {1, 1}}},
                    PictureCase{"DoubleRoot", {1, -4, 4}, {{2, -4.76837e-07F}, {2, 4.76837e-07F}}}),
    [](const auto& test) { return test.param.name; });

TEST(BasinPicture, ShadesDarkerWithMoreStepsAndNeverReachesAMarksColour) {
    for (int root = 0; root < 26; ++root) {
        const Rgb quick = newton::explain::shaded_colour(root, 1, 100);
        const Rgb slow = newton::explain::shaded_colour(root, 100, 100);
        EXPECT_GT(quick.r + quick.g + quick.b, slow.r + slow.g + slow.b) << root;
        for (const Rgb colour : {quick, slow, newton::explain::root_colour(root)}) {
            EXPECT_NE(colour, newton::explain::MARK_LIGHT);
            EXPECT_NE(colour, newton::explain::MARK_DARK);
            EXPECT_NE(colour, newton::explain::NO_ROOT_COLOUR);
        }
    }
}

}  // namespace

namespace {

// Every character a legend writes has a glyph: the digits and signs of a number, the letters of
// the roots, the marks of the text map.
TEST(PixelFont, HasEveryCharacterTheLegendWrites) {
    for (const char character : std::string("0123456789.,-+*=<>?()eix^_ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        const newton::explain::Glyph glyph = newton::explain::glyph_of(character);
        bool lit = false;
        for (const unsigned row : glyph.rows) {
            lit = lit || row != 0;
        }
        EXPECT_TRUE(lit) << character;
    }
}

}  // namespace
