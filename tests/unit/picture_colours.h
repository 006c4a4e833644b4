#pragma once

// Which root a pixel of the basins' picture shows, told from its colour alone.

#include <cstddef>

#include "explain/basin_picture.h"

namespace newton::explain {

inline constexpr int MARK_PIXEL = -2;
inline constexpr int UNKNOWN_PIXEL = -3;
inline constexpr int OVERFLOW_PIXEL = -4;
inline constexpr int UNDERFLOW_PIXEL = -5;

// The root whose colour `pixel` is a shade of, NO_ROOT (or OVERFLOW_PIXEL, UNDERFLOW_PIXEL) for
// the colours of no root, MARK_PIXEL for a mark's colour and UNKNOWN_PIXEL for any other.
inline int root_of_pixel(Rgb pixel, std::size_t roots) {
    if (pixel == MARK_LIGHT || pixel == MARK_DARK) {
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
    int best = UNKNOWN_PIXEL;
    double best_error = 0;
    for (std::size_t j = 0; j < roots; ++j) {
        const Rgb full = root_colour(static_cast<int>(j));
        const double dot = double(pixel.r) * full.r + double(pixel.g) * full.g + double(pixel.b) * full.b;
        const double norm = double(full.r) * full.r + double(full.g) * full.g + double(full.b) * full.b;
        const double share = dot / norm;
        const double dr = pixel.r - share * full.r;
        const double dg = pixel.g - share * full.g;
        const double db = pixel.b - share * full.b;
        const double error = dr * dr + dg * dg + db * db;
        if (share > 0.25 && share < 1.01 && (best == UNKNOWN_PIXEL || error < best_error)) {
            best = static_cast<int>(j);
            best_error = error;
        }
    }
    return best_error < 4 ? best : UNKNOWN_PIXEL;
}

}  // namespace newton::explain
