#pragma once

// The picture of the basins as pixels: one colour per root, darker the more steps its search took,
// the roots and the start point marked, and a legend strip below without words (each root's
// colour, letter, value and report lines). Plain data: a PNG file or a browser's canvas is made
// from it.

#include <cstdint>
#include <vector>

#include "explain/start_point_map.h"

namespace newton::explain {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour of a cell that reaches no root; of one whose search went beyond the single range
// (|p'(z)|^2 or a value too large) or below it (|p'(z)|^2 too small); and of the marks.
inline constexpr Rgb NO_ROOT_COLOUR{48, 48, 48};
inline constexpr Rgb OVERFLOW_COLOUR{16, 16, 96};
inline constexpr Rgb UNDERFLOW_COLOUR{96, 16, 16};
inline constexpr Rgb MARK_LIGHT{255, 255, 255};
inline constexpr Rgb MARK_DARK{0, 0, 0};

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row from the top

    [[nodiscard]] const Rgb& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The colour of a cell that reaches no root, by how its search ended.
Rgb no_root_colour(SearchEnd end);

// The full colour of root `index`, before shading; never a mark's colour.
Rgb root_colour(int index);

// Root `index`'s colour shaded for a search of `steps` steps under a cap of `step_cap`.
Rgb shaded_colour(int index, int steps, int step_cap);

// The colour of a map's cell: its root's, shaded by its steps, or how its search ended.
Rgb cell_colour(const MapCell& cell, int step_cap);

// One pixel per cell of `map`, then the legend strip below; `start_re`, `start_im` for the legend.
Raster draw_basins(const StartPointMap& map, single start_re, single start_im);

}  // namespace newton::explain
