#include "explain/basin_picture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogue/number_format.h"
#include "explain/pixel_font.h"
#include "explain/report_writing.h"

namespace newton::explain {
namespace {

// Twelve hues far apart, none of them black or white, so that a mark is never a basin.
constexpr Rgb PALETTE[] = {{230, 60, 50},   {60, 180, 75},   {255, 200, 40}, {50, 110, 230},
                           {170, 70, 200},  {40, 200, 210},  {250, 130, 40}, {150, 210, 60},
                           {240, 100, 180}, {120, 120, 250}, {160, 110, 60}, {0, 150, 130}};
constexpr int PALETTE_SIZE = sizeof PALETTE / sizeof PALETTE[0];
// A search of the cap's length is drawn at this share of its root's colour.
constexpr double DARKEST = 0.3;

constexpr int LEGEND_SCALE_FROM = 400;  // pictures at least this wide get a font twice the size
constexpr int PADDING = 4;

struct Canvas {
    Raster raster;

    void set(int x, int y, Rgb colour) {
        if (x >= 0 && y >= 0 && x < raster.width && y < raster.height) {
            raster.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(raster.width) +
                          static_cast<std::size_t>(x)] = colour;
        }
    }

    void disc(int cx, int cy, int radius, Rgb colour) {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                if (dx * dx + dy * dy <= radius * radius) {
                    set(cx + dx, cy + dy, colour);
                }
            }
        }
    }

    void ring(int cx, int cy, int inner, int outer, Rgb colour) {
        for (int dy = -outer; dy <= outer; ++dy) {
            for (int dx = -outer; dx <= outer; ++dx) {
                const int distance = dx * dx + dy * dy;
                if (distance <= outer * outer && distance > inner * inner) {
                    set(cx + dx, cy + dy, colour);
                }
            }
        }
    }

    void box(int x, int y, int width, int height, Rgb colour) {
        for (int dy = 0; dy < height; ++dy) {
            for (int dx = 0; dx < width; ++dx) {
                set(x + dx, y + dy, colour);
            }
        }
    }

    // Returns the x after the text.
    int text(int x, int y, const std::string& characters, int scale, Rgb colour) {
        for (const char character : characters) {
            const Glyph glyph = glyph_of(character);
            for (int row = 0; row < GLYPH_HEIGHT; ++row) {
                for (int column = 0; column < GLYPH_WIDTH; ++column) {
                    if ((glyph.rows[row] >> (GLYPH_WIDTH - 1 - column) & 1U) != 0) {
                        box(x + column * scale, y + row * scale, scale, scale, colour);
                    }
                }
            }
            x += (GLYPH_WIDTH + 1) * scale;
        }
        return x;
    }
};

// The pixel of a point of the plane, or false where it lies outside the map.
bool pixel_of(const MapGrid& grid, single re, single im, int& x, int& y) {
    const double left = column_re(grid, 0);
    const double right = column_re(grid, grid.columns - 1);
    const double top = row_im(grid, 0);
    const double bottom = row_im(grid, grid.rows - 1);
    const double column = (re - left) / (right - left) * (grid.columns - 1);
    const double row = (top - im) / (top - bottom) * (grid.rows - 1);
    if (!(column > -0.5 && column < grid.columns - 0.5 && row > -0.5 && row < grid.rows - 0.5)) {
        return false;
    }
    x = static_cast<int>(std::lround(column));
    y = static_cast<int>(std::lround(row));
    return true;
}

std::string slots_text(const MapRoot& root) {
    std::string text;
    for (const int slot : root.slots) {
        text += (text.empty() ? "(x" : ",x") + std::string(format_integer(slot).view());
    }
    return text.empty() ? text : text + ")";
}

}  // namespace

Rgb root_colour(int index) { return PALETTE[index % PALETTE_SIZE]; }

Rgb no_root_colour(SearchEnd end) {
    switch (end) {
        case SearchEnd::left_range:
        case SearchEnd::derivative_overflow:
            return OVERFLOW_COLOUR;
        case SearchEnd::derivative_underflow:
            return UNDERFLOW_COLOUR;
        default:
            return NO_ROOT_COLOUR;
    }
}

Rgb shaded_colour(int index, int steps, int step_cap) {
    const double share = std::log1p(static_cast<double>(steps)) / std::log1p(static_cast<double>(step_cap));
    const double factor = 1.0 - (1.0 - DARKEST) * (share > 1 ? 1 : share);
    const Rgb full = root_colour(index);
    const auto shade = [factor](std::uint8_t value) { return static_cast<std::uint8_t>(std::lround(value * factor)); };
    return {shade(full.r), shade(full.g), shade(full.b)};
}

Raster draw_basins(const StartPointMap& map, single start_re, single start_im) {
    const int width = map.grid.columns;
    const int scale = width >= LEGEND_SCALE_FROM ? 2 : 1;
    const int line_height = (GLYPH_HEIGHT + 3) * scale;
    const int legend_lines = static_cast<int>(map.roots.size()) + 4;
    Canvas canvas;
    canvas.raster.width = width;
    canvas.raster.height = map.grid.rows + 2 * PADDING + legend_lines * line_height;
    canvas.raster.pixels.assign(
        static_cast<std::size_t>(canvas.raster.width) * static_cast<std::size_t>(canvas.raster.height), MARK_LIGHT);
    for (int row = 0; row < map.grid.rows; ++row) {
        for (int column = 0; column < width; ++column) {
            const MapCell& cell = map.cell(row, column);
            canvas.set(column, row,
                       cell.root == NO_ROOT ? no_root_colour(cell.end)
                                            : shaded_colour(cell.root, cell.steps, map.grid.step_cap));
        }
    }
    // The marks grow with the picture, and stay a few pixels across in a small one.
    const int radius = std::max(2, std::min(width, map.grid.rows) / 160);
    for (const MapRoot& root : map.roots) {
        int x = 0;
        int y = 0;
        if (pixel_of(map.grid, root.re, root.im, x, y)) {
            canvas.disc(x, y, radius + 1, MARK_DARK);
            canvas.disc(x, y, radius, MARK_LIGHT);
        }
    }
    int start_x = 0;
    int start_y = 0;
    const bool start_shown = pixel_of(map.grid, start_re, start_im, start_x, start_y);
    if (start_shown) {
        canvas.ring(start_x, start_y, 2 * radius, 3 * radius + 1, MARK_DARK);
        canvas.ring(start_x, start_y, 2 * radius + 1, 3 * radius, MARK_LIGHT);
    }

    int y = map.grid.rows + PADDING;
    const int swatch = GLYPH_HEIGHT * scale;
    for (std::size_t j = 0; j < map.roots.size(); ++j, y += line_height) {
        const int index = static_cast<int>(j);
        canvas.box(PADDING, y, swatch, swatch, root_colour(index));
        // A multiple root's cells include those whose search stayed MAP_NOISE_STEPS steps in its
        // noise: "8+" after its lines, as "100+" tells the cells the cap stopped.
        const bool noise_cells = std::any_of(map.cells.begin(), map.cells.end(), [index](const MapCell& cell) {
            return cell.in_noise && cell.root == index;
        });
        const std::string line =
            std::string(1, static_cast<char>('A' + index)) + "  " + point_text(map.roots[j].re, map.roots[j].im) +
            "  " + slots_text(map.roots[j]) +
            (noise_cells ? "  " + std::string(format_integer(MAP_NOISE_STEPS).view()) + "+" : std::string());
        canvas.text(PADDING + swatch + 2 * scale, y, line, scale, MARK_DARK);
    }
    canvas.box(PADDING, y, swatch, swatch, NO_ROOT_COLOUR);
    canvas.text(PADDING + swatch + 2 * scale, y, ".  " + std::string(format_integer(map.grid.step_cap).view()) + "+",
                scale, MARK_DARK);
    y += line_height;
    // As the text map: the marks of searches that left the single range, where there are any.
    for (const auto& [colour, mark] : {std::pair{OVERFLOW_COLOUR, "^"}, std::pair{UNDERFLOW_COLOUR, "_"}}) {
        bool present = false;
        for (const MapCell& cell : map.cells) {
            present = present || (cell.root == NO_ROOT && no_root_colour(cell.end) == colour);
        }
        if (present) {
            canvas.box(PADDING, y, swatch, swatch, colour);
            canvas.text(PADDING + swatch + 2 * scale, y, mark, scale, MARK_DARK);
            y += line_height;
        }
    }
    canvas.ring(PADDING + swatch / 2, y + swatch / 2, swatch / 2 - scale - 1, swatch / 2, MARK_DARK);
    canvas.text(PADDING + swatch + 2 * scale, y, "*  " + point_text(start_re, start_im), scale, MARK_DARK);
    return canvas.raster;
}

}  // namespace newton::explain
