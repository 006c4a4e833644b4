#include "explain/basin_picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "explain/pixel_font.h"
#include "explain/report_writing.h"

namespace newton::explain {
namespace {

// The pixel of a point of the plane, or false where it lies outside the map.
bool pixel_of(const MapGrid& grid, single re, single im, int& x, int& y) {
    x = nearest_line(re, column_re(grid, 0), column_re(grid, grid.columns - 1), grid.columns);
    y = nearest_line(im, row_im(grid, 0), row_im(grid, grid.rows - 1), grid.rows);
    return x >= 0 && y >= 0;
}

}  // namespace

Raster draw_basins(const StartPointMap& map, single start_re, single start_im) {
    const std::vector<Rgb> colours = root_colours(map.roots);
    Canvas canvas(map.grid.columns, map.grid.rows);
    for (int row = 0; row < map.grid.rows; ++row) {
        for (int column = 0; column < map.grid.columns; ++column) {
            canvas.set(column, row, cell_colour(map.cell(row, column), colours, map.grid.step_cap));
        }
    }
    mark_basins(canvas, map.grid, map.roots, start_re, start_im);
    return canvas.raster;
}

void mark_basins(Canvas& canvas, const MapGrid& grid, const std::vector<MapRoot>& roots, single start_re,
                 single start_im) {
    const int radius = mark_radius(grid.columns, grid.rows);
    for (const MapRoot& root : roots) {
        int x = 0;
        int y = 0;
        if (pixel_of(grid, root.re, root.im, x, y)) {
            root_mark(canvas, x, y, radius);
        }
    }
    int x = 0;
    int y = 0;
    if (pixel_of(grid, start_re, start_im, x, y)) {
        start_mark(canvas, x, y, radius);
    }
}

Raster draw_picture(const PicturePlan& plan, const StartPointMap& basins, const PictureSubject& subject) {
    return frame_picture(
        plan, draw_basins(basins, subject.start_re, subject.start_im),
        legend_entries(basins.roots, basins.facts, basins.grid.step_cap, subject.start_re, subject.start_im), subject);
}

Raster frame_picture(const PicturePlan& plan, const Raster& inner, const std::vector<LegendEntry>& entries,
                     const PictureSubject& subject) {
    const TypedPolynomial& polynomial = subject.polynomial;
    const int step_cap = plan.grid.step_cap;
    Canvas canvas(plan.width, plan.height);
    if (!plan.annotated) {
        canvas.blit(0, 0, inner);
        return canvas.raster;
    }
    const int scale = plan.scale;
    const int x0 = plan.basins_x;
    const int y0 = plan.basins_y;
    canvas.blit(x0, y0, inner);
    // A frame just outside the basins, the ticks outside it.
    canvas.box(x0 - 1, y0 - 1, inner.width + 2, 1, MARK_DARK);
    canvas.box(x0 - 1, y0 + inner.height, inner.width + 2, 1, MARK_DARK);
    canvas.box(x0 - 1, y0 - 1, 1, inner.height + 2, MARK_DARK);
    canvas.box(x0 + inner.width, y0 - 1, 1, inner.height + 2, MARK_DARK);
    const Axes axes = axes_of(plan.grid, scale);
    const double per_unit = (inner.width - 1) / (double(axes.right) - axes.left);
    for (const double value : axes.across) {
        const int x = x0 + static_cast<int>(std::lround((value - axes.left) * per_unit));
        canvas.box(x, y0 + inner.height + 1, scale, TICK * scale, MARK_DARK);
        const std::string label = number_text(static_cast<single>(value));
        const int from = std::clamp(x - text_width(label, scale) / 2, 0, plan.width - text_width(label, scale));
        canvas.text(from, y0 + inner.height + (TICK + 2) * scale, label, scale, MARK_DARK);
    }
    for (const double value : axes.up) {
        const int y = y0 + static_cast<int>(std::lround((double(axes.top) - value) * per_unit));
        canvas.box(x0 - 1 - TICK * scale, y, TICK * scale, scale, MARK_DARK);
        const std::string label = number_text(static_cast<single>(value));
        canvas.text(x0 - (TICK + 2) * scale - text_width(label, scale), y - GLYPH_HEIGHT * scale / 2, label, scale,
                    MARK_DARK);
    }
    int y = PADDING * scale;
    for (const std::string& line : title_lines(polynomial, axes, plan.width, scale)) {
        canvas.text(PADDING * scale, y, line, scale, MARK_DARK);
        y += line_height(scale);
    }
    const int legend_top = y0 + inner.height + (TICK + 2) * scale + line_height(scale) + PADDING * scale;
    const Legend legend = lay_out_legend(entries, plan.width, scale, plan.legend_form);
    const int swatch = GLYPH_HEIGHT * scale;
    for (const PlacedEntry& placed : legend.entries) {
        const int x = PADDING * scale + placed.x;
        const int top = legend_top + placed.line * line_height(scale);
        switch (placed.entry.swatch) {
            case Swatch::colour:
                canvas.box(x, top, swatch, swatch, placed.entry.colour);
                break;
            case Swatch::shading:
                // From a search of one step to one of the cap's length.
                canvas.box(x, top, swatch / 2, swatch, shaded_colour(placed.entry.colour, 1, step_cap));
                canvas.box(x + swatch / 2, top, swatch - swatch / 2, swatch,
                           shaded_colour(placed.entry.colour, step_cap, step_cap));
                break;
            case Swatch::root:
                root_mark(canvas, x + swatch / 2, top + swatch / 2, swatch / 2 - 1);
                break;
            case Swatch::start:
                start_mark(canvas, x + swatch / 2, top + swatch / 2, std::max(1, swatch / 6));
                break;
        }
        for (const PlacedText& text : placed.texts) {
            canvas.text(PADDING * scale + text.x, legend_top + text.line * line_height(scale), text.text, scale,
                        MARK_DARK);
        }
    }
    return canvas.raster;
}

}  // namespace newton::explain
