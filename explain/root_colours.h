#pragma once

// The colours of the basins, shared by the picture, the text map and a browser's canvas: a root's
// colour comes from where it lies, so that it keeps its colour from one picture to the next.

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

// The full colour of each root, before shading: its hue from the root's argument (the positive
// reals red), its lightness from its modulus (lighter further out), turned on in hue where it
// would look like an earlier root's. Never a mark's colour, and never a shade of another root's.
std::vector<Rgb> root_colours(const std::vector<MapRoot>& roots);

// The colour of a cell that reaches no root, by how its search ended.
Rgb no_root_colour(SearchEnd end);

// A root's full colour shaded for a search of `steps` steps under a cap of `step_cap`: darker the
// longer the search.
Rgb shaded_colour(Rgb full, int steps, int step_cap);

// A cell's colour: its root's, shaded, or the colour of how its search failed.
Rgb cell_colour(const MapCell& cell, const std::vector<Rgb>& colours, int step_cap);

// The terminal's foreground colour (an SGR code) nearest to `colour` among the text map's twelve:
// red to cyan and their bright forms.
const char* terminal_colour(Rgb colour);

}  // namespace newton::explain
