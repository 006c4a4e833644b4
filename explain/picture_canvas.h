#pragma once

// The picture's pixels: a raster, a canvas that paints boxes, discs, rings and the pixel font's
// text on it (clipped at its edges), and the marks of the roots and the start point. Plain data:
// a PNG file or a browser's canvas is made from a raster.

#include <cstddef>
#include <string>
#include <vector>

#include "explain/root_colours.h"

namespace newton::explain {

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row from the top

    [[nodiscard]] const Rgb& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The pixel font's measures at `scale` pixels per dot: a character's advance, a line's height,
// and the width of a text.
int char_width(int scale);
int line_height(int scale);
int text_width(const std::string& text, int scale);

// A raster of width x height pixels, all MARK_LIGHT to begin with.
struct Canvas {
    Raster raster;

    Canvas(int width, int height);
    void set(int x, int y, Rgb colour);
    void disc(int cx, int cy, int radius, Rgb colour);
    void ring(int cx, int cy, int inner, int outer, Rgb colour);  // beyond `inner`, up to `outer`
    void box(int x, int y, int width, int height, Rgb colour);
    void text(int x, int y, const std::string& characters, int scale, Rgb colour);  // Windows-1251
    void blit(int x, int y, const Raster& other);
};

// The marks: a root a light dot in a dark rim, the start point a light ring in a dark one; they
// grow with the picture (their radius for a width x height one) and stay a few pixels across in a
// small one.
int mark_radius(int width, int height);
void root_mark(Canvas& canvas, int x, int y, int radius);
void start_mark(Canvas& canvas, int x, int y, int radius);

}  // namespace newton::explain
