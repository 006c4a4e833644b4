#pragma once

// Which root a pixel of the basins' picture shows, told from its colour alone.

#include <cstddef>
#include <vector>

#include "explain/root_colours.h"

namespace newton::explain {

inline constexpr int MARK_PIXEL = -2;
inline constexpr int UNKNOWN_PIXEL = -3;
inline constexpr int OVERFLOW_PIXEL = -4;
inline constexpr int UNDERFLOW_PIXEL = -5;

// Whether `pixel` is `full` darkened (or `full` a darker shade of `pixel`), up to rounding.
inline bool shade_of(Rgb pixel, Rgb full) {
    const double dot = double(pixel.r) * full.r + double(pixel.g) * full.g + double(pixel.b) * full.b;
    const double norm = double(full.r) * full.r + double(full.g) * full.g + double(full.b) * full.b;
    const double share = dot / norm;
    const double dr = pixel.r - share * full.r;
    const double dg = pixel.g - share * full.g;
    const double db = pixel.b - share * full.b;
    return share > 0.2 && share < 5 && dr * dr + dg * dg + db * db < 4;
}

// The root whose colour `pixel` is a shade of, NO_ROOT (or OVERFLOW_PIXEL, UNDERFLOW_PIXEL) for
// the colours of no root, MARK_PIXEL for a mark's colour (a letter's too) and UNKNOWN_PIXEL for any
// other or for a shade of more than one root's colour.
inline int root_of_pixel(Rgb pixel, const std::vector<Rgb>& colours) {
    if (pixel == MARK_LIGHT || pixel == MARK_DARK || pixel == LETTER_RIM) {
        return MARK_PIXEL;
    }
    if (pixel == NO_ROOT_COLOUR) {
        return NO_ROOT;
    }
    if (pixel == OVERFLOW_COLOUR) {
        return OVERFLOW_PIXEL;
    }
    if (pixel == UNDERFLOW_COLOUR) {
        return UNDERFLOW_PIXEL;
    }
    int found = UNKNOWN_PIXEL;
    for (std::size_t j = 0; j < colours.size(); ++j) {
        if (shade_of(pixel, colours[j])) {
            if (found != UNKNOWN_PIXEL) {
                return UNKNOWN_PIXEL;
            }
            found = static_cast<int>(j);
        }
    }
    return found;
}

}  // namespace newton::explain
