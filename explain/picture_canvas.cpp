/*
 * Paints shapes, pixel font text and marks into a raster that starts all light. Discs, rings,
 * boxes and copied rasters go pixel by pixel through Canvas::set, and text goes through boxes, so
 * whatever crosses an edge is clipped there. Later painting replaces earlier, so the order of
 * calls matters.
 */
#include "explain/picture_canvas.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "explain/pixel_font.h"

namespace newton::explain {

int char_width(int scale) { return (GLYPH_WIDTH + 1) * scale; }
int line_height(int scale) { return (GLYPH_ROWS + 1) * scale; }
// Counts bytes, one a character in Windows-1251, and includes the blank column after the last one.
int text_width(const std::string& text, int scale) { return static_cast<int>(text.size()) * char_width(scale); }

Canvas::Canvas(int width, int height) {
    raster.width = width;
    raster.height = height;
    raster.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), MARK_LIGHT);
}

// Both coordinates are tested before the index is formed: x equal to the width would otherwise
// land on the next row.
void Canvas::set(int x, int y, Rgb colour) {
    if (x >= 0 && y >= 0 && x < raster.width && y < raster.height) {
        raster.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(raster.width) +
                      static_cast<std::size_t>(x)] = colour;
    }
}

void Canvas::disc(int cx, int cy, int radius, Rgb colour) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy <= radius * radius) {
                set(cx + dx, cy + dy, colour);
            }
        }
    }
}

void Canvas::ring(int cx, int cy, int inner, int outer, Rgb colour) {
    for (int dy = -outer; dy <= outer; ++dy) {
        for (int dx = -outer; dx <= outer; ++dx) {
            const int distance = dx * dx + dy * dy;
            // The inner bound is strict, so a ring meets a disc of radius `inner` without overlap
            // or gap.
            if (distance <= outer * outer && distance > inner * inner) {
                set(cx + dx, cy + dy, colour);
            }
        }
    }
}

void Canvas::box(int x, int y, int width, int height, Rgb colour) {
    for (int dy = 0; dy < height; ++dy) {
        for (int dx = 0; dx < width; ++dx) {
            set(x + dx, y + dy, colour);
        }
    }
}

void Canvas::text(int x, int y, const std::string& characters, int scale, Rgb colour) {
    for (const char character : characters) {
        const Glyph glyph = glyph_of(character);
        for (int row = 0; row < GLYPH_ROWS; ++row) {
            for (int column = 0; column < GLYPH_WIDTH; ++column) {
                // The leftmost dot is the highest of the row's GLYPH_WIDTH low bits; clear bits
                // paint nothing, leaving the background.
                if ((glyph.rows[row] >> (GLYPH_WIDTH - 1 - column) & 1U) != 0) {
                    box(x + column * scale, y + row * scale, scale, scale, colour);
                }
            }
        }
        x += char_width(scale);
    }
}

void Canvas::blit(int x, int y, const Raster& other) {
    for (int row = 0; row < other.height; ++row) {
        for (int column = 0; column < other.width; ++column) {
            set(x + column, y + row, other.at(column, row));
        }
    }
}

// 800x800 gives 5; with a shorter side below 480 the radius is 2.
int mark_radius(int width, int height) { return std::max(2, std::min(width, height) / 160); }
void root_mark(Canvas& canvas, int x, int y, int radius) {
    canvas.disc(x, y, radius + 1, MARK_DARK);
    canvas.disc(x, y, radius, MARK_LIGHT);
}
// At radius 5 the dark ring covers distances beyond 10 up to 16, and the light one, painted after
// it, beyond 11 up to 15, leaving a rim on both sides. Nothing within 10 is touched, so a root
// mark at the same point stays visible.
void start_mark(Canvas& canvas, int x, int y, int radius) {
    canvas.ring(x, y, 2 * radius, 3 * radius + 1, MARK_DARK);
    canvas.ring(x, y, 2 * radius + 1, 3 * radius, MARK_LIGHT);
}

}  // namespace newton::explain
