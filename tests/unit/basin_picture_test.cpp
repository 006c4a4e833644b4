// The picture of the basins: drawn from the same searches as the text map, one colour per root.

#include "explain/basin_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "explain/explain_texts.h"
#include "explain/map_legend.h"
#include "explain/map_section.h"
#include "explain/picture_layout.h"
#include "explain/picture_making.h"
#include "explain/pixel_font.h"
#include "explain/start_point_map.h"
#include "tests/case_names.h"
#include "tests/unit/map_fixture.h"
#include "tests/unit/picture_colours.h"
#include "tests/unit/written_text.h"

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

// The picture's basins are its cost: they are searched once, on the grid planned for the text
// map's roots, also where the searches meet what takes the legend more lines (a multiple root's
// noise, roots the report has not) than that plan left. Such a legend takes the room below the
// basins, within the picture; the basins keep their grid, and a legend that did not grow keeps
// the plan made for it.
TEST(PictureMaking, SearchesTheBasinsOnceAndFitsTheLegendTheyMet) {
    struct Case {
        const char* name;
        std::vector<float> coefficients;
        std::vector<newton::explain::ReportedRoot> reported;
        int width;
        int height;
        bool grows;  // the legend the searches met would move the basins in a new plan
    };
    const Case cases[] = {
        {"triple root, small font", {1, -3, 3, -1}, {{1, 0, true}}, 300, 300, true},
        {"triple root, two-pixel font", {1, -3, 3, -1}, {{1, 0, true}}, 500, 500, true},
        {"fourfold root at -1", {1, 4, 6, 4, 1}, {{-1, 0, true}}, 300, 300, true},
        {"simple real roots", {1, 0, -1}, {{1, 0}, {-1, 0}}, 300, 300, false},
    };
    for (const Case& item : cases) {
        const newton::explain::MapProblem problem = map_problem_of(item.coefficients);
        newton::explain::MapGrid grid;
        const std::vector<newton::explain::MapRoot> roots =
            newton::explain::confirmed_roots(problem.typed, item.reported);
        grid.square = newton::explain::square_around(roots, 1, 1);
        grid.columns = 41;
        grid.rows = 21;
        grid.step_cap = 100;
        const newton::explain::StartPointMap text_map = newton::explain::build_start_point_map(problem, grid, roots);
        int searches = 0;
        const newton::explain::MadePicture made = newton::explain::make_picture(
            problem, text_map, grid.square, item.width, item.height,
            [&](const newton::explain::MapGrid& on, const std::vector<newton::explain::MapRoot>& known) {
                ++searches;
                return newton::explain::build_start_point_map(problem, on, known);
            });
        EXPECT_EQ(searches, 1) << item.name;
        ASSERT_TRUE(made.plan.annotated) << item.name;
        EXPECT_EQ(made.basins.grid.columns, made.plan.grid.columns) << item.name;
        EXPECT_EQ(made.basins.grid.rows, made.plan.grid.rows) << item.name;
        const std::vector<newton::explain::LegendEntry> known =
            newton::explain::legend_entries(text_map.roots, {}, grid.step_cap, 1, 1);
        const std::vector<newton::explain::LegendEntry> met =
            newton::explain::legend_entries(made.basins.roots, made.basins.facts, grid.step_cap, 1, 1);
        const newton::explain::PicturePlan first =
            newton::explain::plan_picture(problem.typed, grid, known, item.width, item.height);
        const newton::explain::PicturePlan again =
            newton::explain::plan_picture(problem.typed, grid, met, item.width, item.height);
        EXPECT_EQ(again.grid.rows != first.grid.rows || again.grid.columns != first.grid.columns, item.grows)
            << item.name;
        EXPECT_EQ(made.plan.grid.rows, (item.grows ? first : again).grid.rows) << item.name;
        if (!item.grows) {
            EXPECT_EQ(made.plan.legend_form, again.legend_form) << item.name;
            EXPECT_EQ(made.plan.legend_scale, again.scale) << item.name;
        }
        const int lines =
            newton::explain::lay_out_legend(met, item.width, made.plan.legend_scale, made.plan.legend_form).lines;
        EXPECT_LE(newton::explain::legend_top(made.plan) + lines * newton::explain::line_height(made.plan.legend_scale),
                  item.height)
            << item.name;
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
// those of the roots of another colour, from the marks and from the colours of failed searches,
// and the hatch apart from them all.
TEST(RootColours, ApartShadedDarkerAndNeverAMarksColour) {
    std::vector<newton::explain::MapRoot> roots;
    roots.reserve(16);
    for (int k = 0; k < 9; ++k) {
        roots.push_back({.re = std::cos(0.7F * static_cast<float>(k)), .im = std::sin(0.7F * static_cast<float>(k))});
    }
    for (const float r : {0.0F, 1.5F, 2.0F, 3.0F, 1e30F}) {
        roots.push_back({.re = r, .im = 0});
    }
    const std::vector<Rgb> colours = newton::explain::root_colours(roots);
    ASSERT_EQ(colours.size(), roots.size());
    for (std::size_t j = 0; j < colours.size(); ++j) {
        // Only roots of one colour share it: 0 and 1e30 take 1's, each in its band.
        std::vector<Rgb> others;
        for (std::size_t k = 0; k < colours.size(); ++k) {
            if (k == j || colours[k] != colours[j]) {
                others.push_back(colours[k]);
            }
        }
        const int own = static_cast<int>(std::find(others.begin(), others.end(), colours[j]) - others.begin());
        const Rgb quick = newton::explain::shaded_colour(colours[j], 1, 100);
        const Rgb slow = newton::explain::shaded_colour(colours[j], 100, 100);
        EXPECT_GT(quick.r + quick.g + quick.b, slow.r + slow.g + slow.b) << j;
        const Rgb hatch = newton::explain::hatch_colour(colours[j]);
        EXPECT_EQ(newton::explain::root_of_pixel(hatch, others), newton::explain::UNKNOWN_PIXEL) << j;
        for (const Rgb colour : {quick, slow, colours[j]}) {
            EXPECT_EQ(newton::explain::root_of_pixel(colour, others), own) << j;
            for (const Rgb other : {newton::explain::MARK_LIGHT, newton::explain::MARK_DARK,
                                    newton::explain::LETTER_RIM, newton::explain::NO_ROOT_COLOUR,
                                    newton::explain::OVERFLOW_COLOUR, newton::explain::UNDERFLOW_COLOUR}) {
                EXPECT_NE(colour, other) << j;
                EXPECT_NE(hatch, other) << j;
            }
        }
    }
}

// A root's colour is its position's alone: the same whichever roots come before it, even one close
// beside it; its hue turns with its argument, and of two roots on one ray, one twice as far out
// (or half as far again) has a colour of its own.
TEST(RootColours, FollowTheRootsPosition) {
    const newton::explain::MapRoot one{.re = 1, .im = 0};
    const newton::explain::MapRoot minus_i{.re = 0, .im = -1};
    const std::vector<Rgb> alone = newton::explain::root_colours({one, minus_i});
    const std::vector<Rgb> after = newton::explain::root_colours({{.re = 1.01F, .im = 0}, minus_i, one});
    EXPECT_EQ(alone[0], after[2]);
    EXPECT_EQ(alone[1], after[1]);
    EXPECT_EQ(after[0], after[2]);      // close roots look alike: their letters tell them apart
    EXPECT_GT(alone[0].r, alone[0].g);  // the positive reals red
    EXPECT_GT(alone[0].r, alone[0].b);
    EXPECT_GT(alone[1].b, alone[1].g);  // -i violet
    for (const float r : {1.0F, 0.3F, 7.0F}) {
        const Rgb here = newton::explain::root_colour(r, 0);
        EXPECT_NE(newton::explain::root_colour(2 * r, 0), here) << r;
        EXPECT_NE(newton::explain::root_colour(1.5F * r, 0), here) << r;
        // The last bit of a root found does not move it to another band.
        EXPECT_EQ(newton::explain::root_colour(std::nextafter(r, 0.0F), 0), here) << r;
        EXPECT_EQ(newton::explain::root_colour(std::nextafter(r, 10.0F), 0), here) << r;
    }
}

// Root 1 keeps its colour from one polynomial's picture to another's, whatever roots lie beside it
// (of X^3 - 1 on the unit circle; of X^2 - 3X + 2 and (X - 1)(X - 2)(X - 3) on its ray, where
// it came out in other hues): its legend swatch, its basin about it in the picture, and its
// letters' colour in the text map.
TEST(RootColours, ARootKeepsItsColourAcrossPictures) {
    struct Picture {
        std::vector<float> coefficients;
        std::vector<newton::explain::ReportedRoot> reported;
    };
    const Picture pictures[] = {{{1, 0, 0, -1}, {{-0.5F, -0.866025F}, {-0.5F, 0.866025F}, {1, 0}}},
                                {{1, -3, 2}, {{2, 0}, {1, 0}}},
                                {{1, -6, 11, -6}, {{3, 0}, {2, 0}, {1, 0}}}};
    Rgb swatch;
    std::string letter_colour;
    bool first = true;
    for (const Picture& picture : pictures) {
        const newton::explain::MapProblem problem = map_problem_of(picture.coefficients);
        const std::vector<newton::explain::MapRoot> roots =
            newton::explain::confirmed_roots(problem.typed, picture.reported);
        newton::explain::MapGrid window;
        window.square = newton::explain::square_around(roots, 1, 1);
        window.columns = 41;
        window.rows = 21;
        window.step_cap = 100;
        const newton::explain::StartPointMap map = newton::explain::build_start_point_map(problem, window, roots);
        int one = -1;
        for (std::size_t j = 0; j < map.roots.size(); ++j) {
            one = map.roots[j].re == 1 && map.roots[j].im == 0 ? static_cast<int>(j) : one;
        }
        ASSERT_GE(one, 0);
        const std::vector<newton::explain::LegendEntry> legend =
            newton::explain::legend_entries(map.roots, map.facts, 100, 1, 1);
        const Rgb full = legend[static_cast<std::size_t>(one)].colour;
        // The text map's letter of root 1 in its terminal colour.
        const std::string text = written([&](std::FILE* out) { newton::explain::write_map(out, map, 1, 1, true); });
        const std::string letter = std::string("m") + newton::explain::root_letter(one) + "\x1b[0m";
        const std::size_t at = text.find(letter);
        ASSERT_NE(at, std::string::npos);
        const std::size_t from = text.rfind("\x1b[", at);
        const std::string code = text.substr(from, at - from);
        // The picture: root 1's basin about its mark in shades of the swatch's colour.
        const newton::explain::PicturePlan plan =
            newton::explain::plan_picture(problem.typed, window, legend, 240, 240);
        ASSERT_TRUE(plan.annotated);
        const newton::explain::StartPointMap basins =
            newton::explain::build_start_point_map(problem, plan.grid, map.roots);
        const newton::explain::Raster raster = newton::explain::draw_picture(plan, basins, {problem.typed, 1, 1});
        const int x = newton::explain::nearest_line(1, newton::explain::column_re(plan.grid, 0),
                                                    newton::explain::column_re(plan.grid, plan.grid.columns - 1),
                                                    plan.grid.columns);
        const int y =
            newton::explain::nearest_line(-0.3F, newton::explain::row_im(plan.grid, 0),
                                          newton::explain::row_im(plan.grid, plan.grid.rows - 1), plan.grid.rows);
        const Rgb below_one = raster.at(plan.basins_x + x, plan.basins_y + y);
        EXPECT_TRUE(newton::explain::shade_of(below_one, full));
        int swatch_pixels = 0;
        for (const Rgb pixel : raster.pixels) {
            swatch_pixels += pixel == full ? 1 : 0;
        }
        EXPECT_GE(swatch_pixels, newton::explain::GLYPH_HEIGHT * newton::explain::GLYPH_HEIGHT);
        if (first) {
            swatch = full;
            letter_colour = code;
            first = false;
        }
        EXPECT_EQ(full, swatch);
        EXPECT_EQ(code, letter_colour);
    }
    EXPECT_EQ(letter_colour, std::string("\x1b[") + newton::explain::terminal_colour(swatch));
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
    for (const char* text : {texts::PICTURE_RE_FROM.c_str(),      texts::PICTURE_IM_FROM.c_str(),
                             texts::PICTURE_TO.c_str(),           texts::PICTURE_NOT_IN_REPORT.c_str(),
                             texts::PICTURE_MARKED.c_str(),       texts::PICTURE_ROOT_MARK.c_str(),
                             texts::PICTURE_SHADING.c_str(),      texts::LEGEND_NONE.c_str(),
                             texts::LEGEND_OVERFLOW.c_str(),      texts::LEGEND_UNDERFLOW.c_str(),
                             texts::LEGEND_START.c_str(),         texts::ITERATION_ACCUSATIVE.c_str(),
                             texts::ITERATIONS_FEW.c_str(),       texts::ITERATIONS.c_str(),
                             texts::PICTURE_HATCH.c_str(),        texts::LEGEND_CONTINUED.c_str(),
                             texts::LEGEND_CONTINUED_END.c_str(), texts::LEGEND_LINEAR.c_str(),
                             texts::LEGEND_LINEAR_END.c_str(),    texts::LEGEND_METHOD.c_str(),
                             texts::LEGEND_METHOD_END.c_str()}) {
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
