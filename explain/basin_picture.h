#pragma once

// The picture of the basins as pixels, exactly the size asked for: the basins with square pixels,
// framed by axes with tick values, the polynomial and the window written above, and a legend below
// that wraps to the width (each root's colour, letter, value and report lines, the marks and the
// colours of searches that failed). Where these do not fit, the basins alone. Plain data: a PNG
// file or a browser's canvas is made from it.

#include <cstdint>
#include <string>
#include <vector>

#include "explain/root_colours.h"
#include "explain/start_point_map.h"

namespace newton::explain {

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row from the top

    [[nodiscard]] const Rgb& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// Below this many pixels either way the basins are too small to be worth the axes and the legend.
inline constexpr int LEAST_BASINS = 64;

// What the legend tells beyond the roots: which failures the basins show.
struct LegendFacts {
    bool overflow = false;   // a search went beyond the single range
    bool underflow = false;  // |p'(z)|^2 fell below it
    bool noise = false;      // a search stayed MAP_NOISE_STEPS steps in a multiple root's rounding noise
};
LegendFacts legend_facts(const StartPointMap& basins);

// Where the basins lie in a picture of width x height pixels and the grid of their pixels: square
// pixels, `window`'s half width that of the shorter side, the longer side widened.
struct PicturePlan {
    int width = 0;
    int height = 0;
    int scale = 1;           // the font's pixels per dot
    bool annotated = false;  // the axes, the title and the legend fit
    int basins_x = 0;        // the basins' top left corner
    int basins_y = 0;
    MapGrid grid;  // one cell per pixel of the basins
    // Where not annotated, the smallest size of this width or more that holds the annotations.
    int needed_width = 0;
    int needed_height = 0;
};
// The legend's items in order: each root (its colour, letter, value and report lines), the marks
// and the colours of the searches that failed, and the shading; the text in Windows-1251.
enum class Swatch : std::uint8_t { colour, shading, root, start };
struct LegendItem {
    Swatch swatch = Swatch::colour;
    Rgb colour;
    std::string text;
};
std::vector<LegendItem> legend_items(const std::vector<MapRoot>& roots, const LegendFacts& facts, int step_cap,
                                     single start_re, single start_im);

// What the picture is of: the typed polynomial and the searches' start point.
struct PictureSubject {
    TypedPolynomial polynomial;
    single start_re = START_POINT.re;
    single start_im = START_POINT.im;
};
PicturePlan plan_picture(const PictureSubject& subject, const MapGrid& window, const std::vector<MapRoot>& roots,
                         const LegendFacts& facts, int width, int height);

// The polynomial as the picture writes it, highest power first: "X^3 - 2X + 2".
std::string polynomial_text(const TypedPolynomial& polynomial);

// The basins alone, one pixel per cell of `map`, the roots and the start point marked.
Raster draw_basins(const StartPointMap& map, single start_re, single start_im);

// The whole picture of `plan`, its basins searched on `plan.grid`.
Raster draw_picture(const PicturePlan& plan, const StartPointMap& basins, const PictureSubject& subject);

}  // namespace newton::explain
