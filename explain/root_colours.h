#pragma once

// The colours of the basins, shared by the picture, the text map and a browser's canvas: a root's
// colour comes from where it lies alone, so that it keeps its colour from one picture to the next.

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
// The light rim about a root's letter in the picture: apart from the marks' white, so that a
// letter beside a mark leaves the mark's outline whole.
inline constexpr Rgb LETTER_RIM{232, 232, 232};

// The full colour of a root at re + i im, before shading, from its position alone: its hue from
// its argument (the positive reals red, i yellow-green, the negative reals cyan, -i violet), its
// lightness and saturation from the band of half an octave of |z| it lies in, four in turn (vivid,
// light, dark, pale), so that of two roots on one ray, one twice as far out as the other differs
// from it. Roots close together get close colours; the picture names each basin by its letter.
// Never a mark's colour, and never a shade of another root's.
Rgb root_colour(single re, single im);
std::vector<Rgb> root_colours(const std::vector<MapRoot>& roots);

// A cell whose search singles stopped and the extended type took on to its root is hatched: a light
// diagonal line every HATCH_PERIOD pixels over the root's colour, where on_hatch says, in the
// root's colour made lighter, apart from the shades that tell the steps.
inline constexpr int HATCH_PERIOD = 8;
inline constexpr int HATCH_WIDTH = 2;
inline constexpr double HATCH_LIGHTER = 0.6;
bool on_hatch(int x, int y);
Rgb hatch_colour(Rgb full);

// The colour of a cell that reaches no root, by how its search ended.
Rgb no_root_colour(SearchEnd end);

// A root's full colour shaded for a search of `steps` steps under a cap of `step_cap`: darker the
// longer the search.
Rgb shaded_colour(Rgb full, int steps, int step_cap);

// A cell's colour: its root's, shaded, or the colour of how its search failed.
Rgb cell_colour(const MapCell& cell, const std::vector<Rgb>& colours, int step_cap);

// The pixel at x, y of a picture (counted from the basins' top left corner) for `cell`: its
// cell_colour, or on a hatched cell's lines the hatch.
Rgb cell_pixel(const MapCell& cell, const std::vector<Rgb>& colours, int step_cap, int x, int y);

// The terminal's foreground colour (an SGR code) nearest to `colour` among the text map's twelve:
// red to cyan and their bright forms.
const char* terminal_colour(Rgb colour);

}  // namespace newton::explain
