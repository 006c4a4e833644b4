// The picture of the basins: drawn from the same searches as the text map, one colour per root.

#include "explain/basin_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "explain/explain_texts.h"
#include "explain/map_legend.h"
#include "explain/picture_layout.h"
#include "explain/pixel_font.h"
#include "explain/start_point_map.h"
#include "tests/case_names.h"
#include "tests/unit/map_fixture.h"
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

class BasinPicture : public testing::TestWithParam<PictureCase> {};

// A picture of the text map's size shows, in every cell that no mark covers, the root of that cell.
TEST_P(BasinPicture, AtTheTextMapsSizeShowsItsRootInEveryCell) {
    const PictureCase& c = GetParam();
    const newton::explain::MapProblem problem = map_problem_of(c.coefficients);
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
    ASSERT_EQ(raster.height, grid.rows);
    const std::vector<Rgb> colours = newton::explain::root_colours(map.roots);
    int covered = 0;
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const int shown = root_of_pixel(raster.at(column, row), colours);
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
    newton_tests::CaseName());

// The legend of the text map, the picture and the page: each root with its report lines, the
// picture's marks, and only the failures the searches met.
// A frame narrows the basins, and with them the shorter side, so that the longer side widens
// further than in the whole picture: where that leaves the singles, the basins fill the picture,
// every pixel a finite point, rather than show a window beyond the range.
TEST(PicturePlan, LeavesOutAFrameThatWouldWidenTheBasinsBeyondTheSingles) {
    const newton::explain::MapProblem problem = map_problem_of({1, 0, -1});
    for (const float half_width : {1.0F, 1.6e38F}) {
        newton::explain::MapGrid window;
        window.square = {.centre_re = 0, .centre_im = 0, .half_width = half_width, .half_height = 0};
        window.columns = 41;
        window.rows = 21;
        window.step_cap = 100;
        const newton::explain::PicturePlan plan = newton::explain::plan_picture(problem.typed, window, {}, 400, 200);
        const bool beyond = half_width > 1;
        EXPECT_EQ(plan.annotated, !beyond) << half_width;
        EXPECT_EQ(plan.frame_beyond_range, beyond) << half_width;
        EXPECT_TRUE(std::isfinite(newton::explain::column_re(plan.grid, 0))) << half_width;
        EXPECT_TRUE(std::isfinite(newton::explain::column_re(plan.grid, plan.grid.columns - 1))) << half_width;
    }
}

TEST(MapLegend, NamesTheRootsAndWhatTheSearchesMet) {
    namespace texts = newton::explain::texts;
    using newton::explain::LegendKind;
    std::vector<newton::explain::MapRoot> roots(3);
    roots[0] = {.re = 1, .im = 0, .slots = {1, 2}};
    roots[1] = {.re = -1, .im = 0, .marked_slots = {3}};
    roots[2] = {.re = 0, .im = 1};
    newton::explain::MapFacts facts{.overflow = true, .noise = {true}};
    const std::vector<newton::explain::LegendEntry> entries = newton::explain::legend_entries(roots, facts, 100, 1, 1);
    const std::vector<LegendKind> kinds = {LegendKind::root,      LegendKind::root,  LegendKind::root,
                                           LegendKind::root_mark, LegendKind::noise, LegendKind::no_root,
                                           LegendKind::overflow,  LegendKind::start, LegendKind::shading};
    ASSERT_EQ(entries.size(), kinds.size());
    const std::string marks = "ABC  .^* ";
    const std::vector<Rgb> colours = newton::explain::root_colours(roots);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        EXPECT_EQ(entries[k].kind, kinds[k]) << k;
        EXPECT_EQ(entries[k].mark, marks[k]) << k;
        EXPECT_EQ(entries[k].noise, k == 0) << k;
        if (k < roots.size()) {
            EXPECT_EQ(entries[k].colour, colours[k]) << k;
        }
    }
    EXPECT_EQ(newton::explain::picture_text(entries[0]), "A 1 0i (x1, x2)");
    EXPECT_EQ(newton::explain::picture_text(entries[1]),
              std::string("B -1 0i (x3") + texts::PICTURE_MARKED.c_str() + ")");
    EXPECT_EQ(newton::explain::picture_text(entries[2]), std::string("C 0 1i ") + texts::PICTURE_NOT_IN_REPORT.c_str());
    EXPECT_EQ(newton::explain::picture_text(entries[5]),
              std::string(". ") + texts::LEGEND_NONE.c_str() + "100" + texts::ITERATIONS.c_str());
    EXPECT_EQ(newton::explain::picture_text(entries[7]), std::string("* ") + texts::LEGEND_START.c_str() + "1 1i");
    EXPECT_EQ(entries[6].colour, newton::explain::OVERFLOW_COLOUR);
    EXPECT_EQ(entries[8].colour, colours[0]);  // the shades of the first root's colour

    facts = {.underflow = true};
    std::vector<LegendKind> met;
    for (const newton::explain::LegendEntry& entry : newton::explain::legend_entries(roots, facts, 100, 1, 1)) {
        met.push_back(entry.kind);
    }
    EXPECT_EQ(met, (std::vector<LegendKind>{LegendKind::root, LegendKind::root, LegendKind::root, LegendKind::root_mark,
                                            LegendKind::no_root, LegendKind::underflow, LegendKind::start,
                                            LegendKind::shading}));
}

// A failed search is told alike in the text map and the picture: the mark of its cell and the
// colour of its pixel are those of one legend entry.
TEST(MapLegend, AFailedSearchsMarkAndColourAreOneEntrys) {
    using newton::SearchEnd;
    const newton::explain::MapFacts facts{.overflow = true, .underflow = true};
    const std::vector<newton::explain::LegendEntry> entries = newton::explain::legend_entries({}, facts, 100, 1, 1);
    for (const SearchEnd end :
         {SearchEnd::converged, SearchEnd::cap_reached, SearchEnd::left_range, SearchEnd::cap_already_used,
          SearchEnd::settled, SearchEnd::derivative_overflow, SearchEnd::derivative_underflow}) {
        const char mark = newton::explain::no_root_mark(end);
        int found = 0;
        for (const newton::explain::LegendEntry& entry : entries) {
            if (entry.mark == mark) {
                ++found;
                EXPECT_EQ(entry.colour, newton::explain::no_root_colour(end)) << static_cast<int>(end);
            }
        }
        EXPECT_EQ(found, 1) << static_cast<int>(end);
    }
}

// Roots on the unit circle, on one ray, at 0 and far off: every colour and its shades apart from
// the others' and from the marks and the colours of failed searches.
TEST(RootColours, DistinctShadedDarkerAndNeverAMarksColour) {
    std::vector<newton::explain::MapRoot> roots;
    roots.reserve(16);
    for (int k = 0; k < 9; ++k) {
        roots.push_back({.re = std::cos(0.7F * static_cast<float>(k)), .im = std::sin(0.7F * static_cast<float>(k))});
    }
    for (const float r : {0.0F, 2.0F, 3.0F, 4.0F, 5.0F, 6.0F, 1e30F}) {
        roots.push_back({.re = r, .im = 0});
    }
    const std::vector<Rgb> colours = newton::explain::root_colours(roots);
    ASSERT_EQ(colours.size(), roots.size());
    for (std::size_t j = 0; j < colours.size(); ++j) {
        const Rgb quick = newton::explain::shaded_colour(colours[j], 1, 100);
        const Rgb slow = newton::explain::shaded_colour(colours[j], 100, 100);
        EXPECT_GT(quick.r + quick.g + quick.b, slow.r + slow.g + slow.b) << j;
        for (const Rgb colour : {quick, slow, colours[j]}) {
            EXPECT_EQ(newton::explain::root_of_pixel(colour, colours), static_cast<int>(j)) << j;
            for (const Rgb other :
                 {newton::explain::MARK_LIGHT, newton::explain::MARK_DARK, newton::explain::NO_ROOT_COLOUR,
                  newton::explain::OVERFLOW_COLOUR, newton::explain::UNDERFLOW_COLOUR}) {
                EXPECT_NE(colour, other) << j;
            }
        }
    }
}

// A root's colour is its position's: the same whichever roots come before it, where they look
// nothing like it; its hue turns with its argument, and it is lighter further out.
TEST(RootColours, FollowTheRootsPosition) {
    const newton::explain::MapRoot one{.re = 1, .im = 0};
    const newton::explain::MapRoot minus_i{.re = 0, .im = -1};
    const std::vector<Rgb> alone = newton::explain::root_colours({one, minus_i});
    const std::vector<Rgb> after = newton::explain::root_colours({{.re = -1, .im = 0}, minus_i, one});
    EXPECT_EQ(alone[0], after[2]);
    EXPECT_EQ(alone[1], after[1]);
    EXPECT_GT(alone[0].r, alone[0].b);  // the positive reals red
    EXPECT_GT(alone[1].b, alone[1].g);  // -i blue
    const Rgb near = newton::explain::root_colours({{.re = 0, .im = -0.01F}})[0];
    const Rgb far = newton::explain::root_colours({{.re = 0, .im = -100}})[0];
    EXPECT_GT(far.r + far.g + far.b, near.r + near.g + near.b);
}

// The text map's letters take the terminal colour nearest the picture's.
TEST(RootColours, TheTextMapTakesTheNearestTerminalColour) {
    EXPECT_STREQ(newton::explain::terminal_colour({230, 40, 40}), "31");
    EXPECT_STREQ(newton::explain::terminal_colour({250, 160, 160}), "91");
    EXPECT_STREQ(newton::explain::terminal_colour({40, 200, 60}), "32");
    EXPECT_STREQ(newton::explain::terminal_colour({60, 60, 230}), "34");
    EXPECT_STREQ(newton::explain::terminal_colour({140, 240, 245}), "96");
}

}  // namespace

namespace {

// Every character the picture writes has a glyph: the digits and signs of a number, the letters
// of the roots, the marks of the text map, and each word of its title and legend.
TEST(PixelFont, HasEveryCharacterThePictureWrites) {
    namespace texts = newton::explain::texts;
    std::string written = "0123456789.,-+*=<>?()eix^_ABCDEFGHIJKLMNOPQRSTUVWXYZp";
    for (const char* text :
         {texts::PICTURE_RE_FROM.c_str(), texts::PICTURE_IM_FROM.c_str(), texts::PICTURE_TO.c_str(),
          texts::PICTURE_NOT_IN_REPORT.c_str(), texts::PICTURE_MARKED.c_str(), texts::PICTURE_ROOT_MARK.c_str(),
          texts::PICTURE_SHADING.c_str(), texts::LEGEND_NONE.c_str(), texts::LEGEND_OVERFLOW.c_str(),
          texts::LEGEND_UNDERFLOW.c_str(), texts::LEGEND_START.c_str(), texts::ITERATION_ACCUSATIVE.c_str(),
          texts::ITERATIONS_FEW.c_str(), texts::ITERATIONS.c_str()}) {
        written += text;
    }
    for (const char character : written) {
        const newton::explain::Glyph glyph = newton::explain::glyph_of(character);
        bool lit = false;
        for (const unsigned row : glyph.rows) {
            lit = lit || row != 0;
        }
        EXPECT_TRUE(lit || character == ' ') << static_cast<int>(static_cast<unsigned char>(character));
    }
}

// A lower-case letter keeps to the height of the others (from the third row down), but the few
// that rise above it: a letter as tall as a capital reads as one ("д" drawn so reads as "A").
TEST(PixelFont, LowerCaseCyrillicKeepsToTheLetterHeight) {
    const std::string rising = "\xE1\xB8\xE9\xF4";  // б, ё, й, ф
    for (int code = 0xE0; code <= 0xFF; ++code) {
        const char letter = static_cast<char>(code);
        if (rising.find(letter) != std::string::npos) {
            continue;
        }
        const newton::explain::Glyph glyph = newton::explain::glyph_of(letter);
        EXPECT_EQ(glyph.rows[0] | glyph.rows[1], 0) << "letter 0x" << std::hex << code;
    }
}

// The letters that go below the line in print do so in the font's two lower rows, and no other
// does; а is not э, and д with its feet below the line is not A.
TEST(PixelFont, DescendersBelowTheLineAndLettersApart) {
    const std::string descending = "\xE4\xF0\xF3\xF4\xF6\xF9p";  // д, р, у, ф, ц, щ, p
    std::string letters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZeix";
    for (int code = 0xE0; code <= 0xFF; ++code) {
        letters += static_cast<char>(code);
    }
    for (const char letter : letters + "p") {
        const newton::explain::Glyph glyph = newton::explain::glyph_of(letter);
        const unsigned below =
            glyph.rows[newton::explain::GLYPH_HEIGHT] | glyph.rows[newton::explain::GLYPH_HEIGHT + 1];
        EXPECT_EQ(below != 0, descending.find(letter) != std::string::npos)
            << "letter 0x" << std::hex << static_cast<int>(static_cast<unsigned char>(letter));
    }
    const auto differ = [](char one, char other) {
        const newton::explain::Glyph a = newton::explain::glyph_of(one);
        const newton::explain::Glyph b = newton::explain::glyph_of(other);
        int rows = 0;
        for (int row = 0; row < newton::explain::GLYPH_ROWS; ++row) {
            rows += a.rows[row] != b.rows[row] ? 1 : 0;
        }
        return rows;
    };
    EXPECT_GE(differ('\xE0', '\xFD'), 2);  // а, э
    EXPECT_GE(differ('\xE0', '\xEE'), 2);  // а, о
    EXPECT_GE(differ('\xE4', 'A'), 4);     // д, A
}

}  // namespace
