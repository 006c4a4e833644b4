#pragma once

// A 5 x 7 bitmap font of the characters a picture's legend writes: digits, the signs of a number
// in the report's format, the letters of the roots and the root lines' "x".

#include <cstdint>

namespace newton::explain {

inline constexpr int GLYPH_WIDTH = 5;
inline constexpr int GLYPH_HEIGHT = 7;

// Seven rows from the top, the leftmost pixel in bit 4; a blank for a character it lacks.
struct Glyph {
    std::uint8_t rows[GLYPH_HEIGHT];
};

Glyph glyph_of(char character);

}  // namespace newton::explain
