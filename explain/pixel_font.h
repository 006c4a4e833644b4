#pragma once

// A 5 x 7 bitmap font of the characters a picture writes: digits, the signs of a number in the
// report's format, the letters of the roots, the root lines' "x", and the words of its title and
// legend in lower-case Cyrillic (Windows-1251 bytes, as the companion's texts).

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
