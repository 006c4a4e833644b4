/*
 * Turns a searched map of start points into pixels and, where the plan asks for it, sets them in a
 * picture with axes, title and legend. draw_basins colours the cells and then has mark_basins put
 * the roots, their letters and the start point on top; frame_picture copies such a raster to the
 * place its plan gives and draws the rest round it. draw_picture joins the two. Later drawing
 * covers earlier, so the order of the calls decides what stays visible.
 */
#include "explain/basin_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "explain/pixel_font.h"
#include "explain/report_writing.h"

namespace newton::explain {
namespace {

// The pixel of a point of the plane, or false where it lies outside the map.
bool pixel_of(const MapGrid& grid, single re, single im, int& x, int& y) {
    // A negative index stands for a value outside the map. Both outputs are overwritten even when
    // the answer is false, so a caller may use them only after true.
    x = nearest_line(re, column_re(grid, 0), column_re(grid, grid.columns - 1), grid.columns);
    y = nearest_line(im, row_im(grid, 0), row_im(grid, grid.rows - 1), grid.rows);
    return x >= 0 && y >= 0;
}

// The letter of each root in the picture, beside its mark and inside its basin where the cells
// around it are its own: basins of close colours are told apart by it.
int letter_scale(int radius) { return radius >= 4 ? 2 : 1; }

// Samples the box instead of reading each cell. The bounds are tested first, since the loops read
// map cells at these coordinates.
bool letter_fits(const StartPointMap& map, int root, int left, int top, int width, int height) {
    if (left < 0 || top < 0 || left + width > map.grid.columns || top + height > map.grid.rows) {
        return false;
    }
    // The step is a third of the side: a height of 9 samples offsets 0, 3 and 6. A side under 3
    // would give a step of 0 and an endless loop, hence the minimum of 1.
    for (int y = top; y < top + height; y += std::max(1, height / 3)) {
        for (int x = left; x < left + width; x += std::max(1, width / 3)) {
            if (map.cell(y, x).root != root) {
                return false;
            }
        }
    }
    return true;
}

void root_letter_mark(Canvas& canvas, const StartPointMap& map, int root, int x, int y, int radius) {
    const int scale = letter_scale(radius);
    const std::string letter(1, root_letter(root));
    const int width = text_width(letter, scale);
    const int height = GLYPH_HEIGHT * scale;
    // The distance grows with the mark: radius 4 gives scale 2 and a gap of 8 pixels, radius 3
    // gives scale 1 and a gap of 6.
    const int gap = radius + 2 + scale;
    // Right of the mark, then left, above and below; where none lies inside the basin, the right.
    const int places[][2] = {{x + gap, y - height / 2},
                             {x - gap - width, y - height / 2},
                             {x - width / 2, y - gap - height},
                             {x - width / 2, y + gap}};
    int left = places[0][0];
    int top = places[0][1];
    for (const auto& place : places) {
        // The box tested is one pixel larger on each side than the letter, because the rim below
        // reaches that far at either scale. The first place that fits wins.
        if (letter_fits(map, root, place[0] - 1, place[1] - 1, width + 2, height + 2)) {
            left = place[0];
            top = place[1];
            break;
        }
    }
    // A light rim about a dark letter: it reads on every colour.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            canvas.text(left + dx, top + dy, letter, scale, LETTER_RIM);
        }
    }
    // Drawn last, as one of the rim's nine copies lies at this very spot and would cover the
    // letter.
    canvas.text(left, top, letter, scale, MARK_DARK);
}

}  // namespace

Raster draw_basins(const StartPointMap& map, single start_re, single start_im, bool letters) {
    const std::vector<Rgb> colours = root_colours(map.roots);
    Canvas canvas(map.grid.columns, map.grid.rows);
    for (int row = 0; row < map.grid.rows; ++row) {
        for (int column = 0; column < map.grid.columns; ++column) {
            canvas.set(column, row, cell_pixel(map.cell(row, column), colours, map.grid.step_cap, column, row));
        }
    }
    // The marks follow the cells, as the loop above sets each pixel and would wipe them out.
    mark_basins(canvas, map, start_re, start_im, letters);
    return canvas.raster;
}

void mark_basins(Canvas& canvas, const StartPointMap& map, single start_re, single start_im, bool letters) {
    const MapGrid& grid = map.grid;
    const int radius = mark_radius(grid.columns, grid.rows);
    // The index j is also the number the cells carry for this root, which letter_fits compares, so
    // map.roots must keep the order the search used.
    for (std::size_t j = 0; j < map.roots.size(); ++j) {
        int x = 0;
        int y = 0;
        if (pixel_of(grid, map.roots[j].re, map.roots[j].im, x, y)) {
            root_mark(canvas, x, y, radius);
            if (letters) {
                root_letter_mark(canvas, map, static_cast<int>(j), x, y, radius);
            }
        }
    }
    int x = 0;
    int y = 0;
    if (pixel_of(grid, start_re, start_im, x, y)) {
        start_mark(canvas, x, y, radius);
    }
}

Raster draw_picture(const PicturePlan& plan, const StartPointMap& basins, const PictureSubject& subject) {
    return frame_picture(plan, draw_basins(basins, subject.start_re, subject.start_im, plan.annotated),
                         legend_entries(basins.roots, basins.facts, basins.grid.step_cap, subject.start_re,
                                        subject.start_im, basins.method_alone),
                         subject);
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
    // Pixels per unit of the plane. The first and last columns stand on the axis ends, so there is
    // one interval fewer than pixels: 401 columns over -2 to 2 give 400 / 4 = 100, and the value
    // 0.5 lands on column 250. The rows share this factor, so cells must be as high as they are
    // wide.
    const double per_unit = (inner.width - 1) / (double(axes.right) - axes.left);
    for (const double value : axes.across) {
        const int x = x0 + static_cast<int>(std::lround((value - axes.left) * per_unit));
        canvas.box(x, y0 + inner.height + 1, scale, TICK * scale, MARK_DARK);
        const std::string label = number_text(static_cast<single>(value));
        // Centred under its tick, then pushed inwards at the picture's edges. std::clamp needs its
        // lower bound not above the upper, so a label must be no wider than the picture.
        const int from = std::clamp(x - text_width(label, scale) / 2, 0, plan.width - text_width(label, scale));
        canvas.text(from, y0 + inner.height + (TICK + 2) * scale, label, scale, MARK_DARK);
    }
    for (const double value : axes.up) {
        // Rows grow downwards while values grow upwards, so the distance is taken from the top:
        // with top 2 and 100 pixels per unit, 1.5 lies on row 50.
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
    const int legend_y = legend_top(plan);
    // The legend's own font (see fit_legend), the room above it the plan's.
    const int small = plan.legend_scale;
    const Legend legend = lay_out_legend(entries, plan.width, small, plan.legend_form);
    const int swatch = GLYPH_HEIGHT * small;
    for (const PlacedEntry& placed : legend.entries) {
        const int last_line = placed.texts.empty() ? placed.line : placed.texts.back().line;
        if (legend_y + (last_line + 1) * line_height(small) > plan.height) {
            continue;  // never where the plan holds its legend, as make_picture sees to
        }
        const int x = PADDING * small + placed.x;
        const int top = legend_y + placed.line * line_height(small);
        switch (placed.entry.swatch) {
            case Swatch::colour:
                canvas.box(x, top, swatch, swatch, placed.entry.colour);
                break;
            case Swatch::shading:
                // From a search of one step to one of the cap's length.
                canvas.box(x, top, swatch / 2, swatch, shaded_colour(placed.entry.colour, 1, step_cap));
                // The second half takes the odd pixel: a swatch of 7 is split into 3 and 4,
                // leaving no gap.
                canvas.box(x + swatch / 2, top, swatch - swatch / 2, swatch,
                           shaded_colour(placed.entry.colour, step_cap, step_cap));
                break;
            case Swatch::root:
                root_mark(canvas, x + swatch / 2, top + swatch / 2, swatch / 2 - 1);
                break;
            case Swatch::start:
                // Dividing by 6 gives 0 for a swatch under 6 pixels, so the radius is held at 1 or
                // more.
                start_mark(canvas, x + swatch / 2, top + swatch / 2, std::max(1, swatch / 6));
                break;
            case Swatch::hatch:
                // The hatch over its root's colour, as the basins have it.
                for (int dy = 0; dy < swatch; ++dy) {
                    for (int dx = 0; dx < swatch; ++dx) {
                        canvas.set(x + dx, top + dy,
                                   on_hatch(dx, dy) ? hatch_colour(placed.entry.colour) : placed.entry.colour);
                    }
                }
                break;
            case Swatch::none:
                break;
        }
        for (const PlacedText& text : placed.texts) {
            canvas.text(PADDING * small + text.x, legend_y + text.line * line_height(small), text.text, small,
                        MARK_DARK);
        }
    }
    return canvas.raster;
}

}  // namespace newton::explain
