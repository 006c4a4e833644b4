#pragma once

// A 5 x 9 bitmap font of the characters a picture writes: digits, the signs of a number in the
// report's format, the letters of the roots, the root lines' "x", and the words of its title and
// legend in lower-case Cyrillic (Windows-1251 bytes, as the companion's texts). Seven rows stand
// on the line, the capitals' height; two below it hold the descenders (р, у, д, ц, щ).

#include <cstdint>

namespace newton::explain {

inline constexpr int GLYPH_WIDTH = 5;
inline constexpr int GLYPH_HEIGHT = 7;   // above the line
inline constexpr int GLYPH_DESCENT = 2;  // below it
inline constexpr int GLYPH_ROWS = GLYPH_HEIGHT + GLYPH_DESCENT;

// Nine rows from the top, the leftmost pixel in bit 4; a blank for a character it lacks.
struct Glyph {
    std::uint8_t rows[GLYPH_ROWS];
};

Glyph glyph_of(char character);

}  // namespace newton::explain
