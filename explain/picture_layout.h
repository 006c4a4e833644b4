#pragma once

// Where everything lies in a picture of the basins of a given size: the basins with square pixels,
// framed by axes with tick values, the polynomial and the window written above, and the legend
// below, each broken into lines that fit the width; where these do not fit, the basins alone.

#include <cstdint>
#include <string>
#include <vector>

#include "explain/map_legend.h"
#include "explain/start_point_map.h"

namespace newton::explain {

// Below this many pixels either way the basins are too small to be worth the axes and the legend.
inline constexpr int LEAST_BASINS = 64;
// The padding around the annotations and the length of a tick, times the font's scale.
inline constexpr int PADDING = 4;
inline constexpr int TICK = 3;

// How much the legend says: every entry whole; the roots by their letters alone (the text map's
// legend gives their values); or every entry by its text map's mark alone, the picture's own
// entries left out. The shorter forms stand where the whole legend would leave the basins less
// than half of the picture.
enum class LegendForm : std::uint8_t { whole, letters, marks };

// The font's scale in a picture of width x height pixels: it grows with the shorter side, a
// dot a pixel below 500 pixels, so that the letters stay a readable share of the picture.
int font_scale(int width, int height);

// Where the basins lie in a picture of width x height pixels and the grid of their pixels: square
// pixels, `window`'s half width that of the shorter side, the longer side widened.
struct PicturePlan {
    int width = 0;
    int height = 0;
    int scale = 1;  // the font's pixels per dot
    LegendForm legend_form = LegendForm::whole;
    int legend_scale = 1;    // the legend's font, the plan's own but where fit_legend made it smaller
    bool annotated = false;  // the axes, the title and the legend fit
    int basins_x = 0;        // the basins' top left corner
    int basins_y = 0;
    MapGrid grid;  // one cell per pixel of the basins
    // Where not annotated, the smallest size of this width or more that holds the annotations.
    int needed_width = 0;
    int needed_height = 0;
    // Not annotated because the frame, narrowing the basins, would widen their longer side beyond
    // the singles (the picture's whole size keeps within them: the options see to that).
    bool frame_beyond_range = false;
};
// The plan for the typed polynomial's basins in `window` with this legend.
PicturePlan plan_picture(const TypedPolynomial& polynomial, const MapGrid& window,
                         const std::vector<LegendEntry>& legend, int width, int height);

// The top of the legend's first line: below the basins, their ticks and the labels along the bottom.
int legend_top(const PicturePlan& plan);

// `legend` laid out anew in the room below the basins that `plan` left, the basins, the axes and
// the title where they are (so that basins searched on `plan.grid` stand): the plan's form and
// font where the legend fits them, else the fallbacks of plan_picture in its order (the roots by
// their letters, a smaller font for the legend, its bare marks). False, the plan as it was, where
// even the bare marks at the smallest font overflow the room.
bool fit_legend(PicturePlan& plan, const std::vector<LegendEntry>& legend);

// The polynomial as the picture writes it, highest power first: "X^3 - 2X + 2".
std::string polynomial_text(const TypedPolynomial& polynomial);

// The ends of the basins of `grid` and the tick values along the bottom and up the left side,
// the least step of 1, 2 or 5 times a power of ten whose ticks (their labels, along the bottom) do
// not crowd at the font's `scale`.
struct Axes {
    single left = 0;
    single right = 0;
    single top = 0;
    single bottom = 0;
    std::vector<double> across;  // tick values along the bottom (Re z)
    std::vector<double> up;      // and up the left side (Im z)
    int label_width = 0;         // the widest label on the left, in pixels
};
Axes axes_of(const MapGrid& grid, int scale);

// The title's lines in a picture `width` wide: the polynomial, then the window.
std::vector<std::string> title_lines(const TypedPolynomial& polynomial, const Axes& axes, int width, int scale);

// The legend's entries placed left to right, a line at a time, each broken at blanks where it is
// wider than a line; x from the left padding, lines from the legend's first.
struct PlacedText {
    int line = 0;
    int x = 0;
    std::string text;
};
struct PlacedEntry {
    LegendEntry entry;
    int line = 0;
    int x = 0;
    std::vector<PlacedText> texts;
};
struct Legend {
    std::vector<PlacedEntry> entries;
    int lines = 0;
};
Legend lay_out_legend(const std::vector<LegendEntry>& entries, int width, int scale,
                      LegendForm form = LegendForm::whole);

}  // namespace newton::explain
