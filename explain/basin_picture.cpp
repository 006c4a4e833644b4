#include "explain/basin_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "dialogue/number_format.h"
#include "explain/explain_texts.h"
#include "explain/pixel_font.h"
#include "explain/report_writing.h"
#include "solver/newton.h"

namespace newton::explain {
namespace {

constexpr int LARGE_FONT_FROM = 600;  // pictures at least this wide and high get a font twice the size
constexpr int PADDING = 4;            // times the font's scale, as every length below
constexpr int TICK = 3;
constexpr int ITEM_GAP = 3;  // characters between the legend's items on a line
constexpr int LEAST_ANNOTATED_WIDTH = 160;
constexpr int TICK_SPACING_LINES = 3;  // the least distance of the ticks up the side, in lines

int char_width(int scale) { return (GLYPH_WIDTH + 1) * scale; }
int line_height(int scale) { return (GLYPH_HEIGHT + 3) * scale; }
int text_width(const std::string& text, int scale) { return static_cast<int>(text.size()) * char_width(scale); }

struct Canvas {
    Raster raster;

    Canvas(int width, int height) {
        raster.width = width;
        raster.height = height;
        raster.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), MARK_LIGHT);
    }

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

    void text(int x, int y, const std::string& characters, int scale, Rgb colour) {
        for (const char character : characters) {
            const Glyph glyph = glyph_of(character);
            for (int row = 0; row < GLYPH_HEIGHT; ++row) {
                for (int column = 0; column < GLYPH_WIDTH; ++column) {
                    if ((glyph.rows[row] >> (GLYPH_WIDTH - 1 - column) & 1U) != 0) {
                        box(x + column * scale, y + row * scale, scale, scale, colour);
                    }
                }
            }
            x += char_width(scale);
        }
    }

    void blit(int x, int y, const Raster& other) {
        for (int row = 0; row < other.height; ++row) {
            for (int column = 0; column < other.width; ++column) {
                set(x + column, y + row, other.at(column, row));
            }
        }
    }
};

// The marks: a root a light dot in a dark rim, the start point a light ring in a dark one; they
// grow with the picture and stay a few pixels across in a small one.
int mark_radius(int width, int height) { return std::max(2, std::min(width, height) / 160); }
void root_mark(Canvas& canvas, int x, int y, int radius) {
    canvas.disc(x, y, radius + 1, MARK_DARK);
    canvas.disc(x, y, radius, MARK_LIGHT);
}
void start_mark(Canvas& canvas, int x, int y, int radius) {
    canvas.ring(x, y, 2 * radius, 3 * radius + 1, MARK_DARK);
    canvas.ring(x, y, 2 * radius + 1, 3 * radius, MARK_LIGHT);
}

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

// `window`'s centre and half width on a grid of width x height pixels: the half width is the
// shorter side's, the longer side reaches as far beyond as its pixels take it.
MapGrid grid_of(const MapGrid& window, int width, int height) {
    MapGrid grid = window;
    grid.columns = width;
    grid.rows = height;
    const single half = window.square.half_width;
    const int shorter = std::min(width, height) - 1;
    grid.square.half_width = to_single(widen(half) * static_cast<single>(width - 1) / static_cast<single>(shorter));
    grid.square.half_height =
        width == height ? 0 : to_single(widen(half) * static_cast<single>(height - 1) / static_cast<single>(shorter));
    return grid;
}

// `text` as lines of at most `columns` characters, broken at blanks; a word too long stands alone.
std::vector<std::string> wrapped(const std::string& text, int columns) {
    return broken_lines(text, static_cast<std::size_t>(std::max(columns, 1)));
}

// Tick values at a step of 1, 2 or 5 times a power of ten from `low` to `high`, the least step
// whose ticks lie at least `spacing` pixels apart at `pixels` per unit, or, along the bottom,
// whose labels do not touch.
std::vector<double> ticks_between(double low, double high, double pixels, int spacing, int scale, bool labelled) {
    std::vector<double> values;
    if (!(high > low) || !(pixels > 0)) {
        return values;
    }
    double step = std::pow(10.0, std::floor(std::log10((high - low) / 100)));
    for (int tries = 0; tries < 40; ++tries) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double candidate = step * factor;
            values.clear();
            int widest = 0;
            for (double k = std::ceil(low / candidate); k * candidate <= high; ++k) {
                const double value = k * candidate == 0 ? 0 : k * candidate;
                values.push_back(value);
                widest = std::max(widest, text_width(number_text(static_cast<single>(value)), scale));
            }
            const int needed = labelled ? std::max(spacing, widest + 2 * char_width(scale)) : spacing;
            if (candidate * pixels >= needed) {
                return values;
            }
        }
        step *= 10;
    }
    values.clear();
    return values;
}

struct Axes {
    single left = 0;
    single right = 0;
    single top = 0;
    single bottom = 0;
    std::vector<double> across;  // tick values along the bottom (Re z)
    std::vector<double> up;      // and up the left side (Im z)
    int label_width = 0;         // the widest label on the left, in pixels
};

Axes axes_of(const MapGrid& grid, int scale) {
    Axes axes;
    axes.left = column_re(grid, 0);
    axes.right = column_re(grid, grid.columns - 1);
    axes.top = row_im(grid, 0);
    axes.bottom = row_im(grid, grid.rows - 1);
    const double per_unit = (grid.columns - 1) / (double(axes.right) - axes.left);
    axes.across = ticks_between(axes.left, axes.right, per_unit, 0, scale, true);
    axes.up = ticks_between(axes.bottom, axes.top, per_unit, TICK_SPACING_LINES * line_height(scale), scale, false);
    for (const double value : axes.up) {
        axes.label_width = std::max(axes.label_width, text_width(number_text(static_cast<single>(value)), scale));
    }
    return axes;
}

std::string window_text(const Axes& axes) {
    return texts::PICTURE_RE_FROM.c_str() + number_text(axes.left) + texts::PICTURE_TO.c_str() +
           number_text(axes.right) + texts::PICTURE_IM_FROM.c_str() + number_text(axes.bottom) +
           texts::PICTURE_TO.c_str() + number_text(axes.top);
}

std::vector<std::string> title_lines(const TypedPolynomial& polynomial, const Axes& axes, int width, int scale) {
    const int columns = (width - 2 * PADDING * scale) / char_width(scale);
    std::vector<std::string> lines = wrapped("p(X) = " + polynomial_text(polynomial), columns);
    for (const std::string& line : wrapped(window_text(axes), columns)) {
        lines.push_back(line);
    }
    return lines;
}

// The legend's items placed left to right, a line at a time, each broken at blanks where it is
// wider than a line.
struct PlacedText {
    int line = 0;
    int x = 0;
    std::string text;
};
struct PlacedItem {
    LegendItem item;
    int line = 0;
    int x = 0;
    std::vector<PlacedText> texts;
};
struct Legend {
    std::vector<PlacedItem> items;
    int lines = 0;
};

Legend lay_out_legend(const std::vector<LegendItem>& items, int width, int scale) {
    Legend legend;
    const int swatch_width = GLYPH_HEIGHT * scale + 2 * scale;
    const int usable = width - 2 * PADDING * scale;
    int line = 0;
    int x = 0;
    for (const LegendItem& item : items) {
        const int item_width = swatch_width + text_width(item.text, scale);
        if (x > 0 && x + item_width > usable) {
            ++line;
            x = 0;
        }
        PlacedItem placed{item, line, x, {}};
        const int columns = (usable - x - swatch_width) / char_width(scale);
        const std::vector<std::string> parts = wrapped(item.text, columns);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            placed.texts.push_back({line + static_cast<int>(k), x + swatch_width, parts[k]});
        }
        x = parts.size() > 1 ? usable : x + item_width + ITEM_GAP * char_width(scale);
        line += static_cast<int>(parts.size()) - 1;
        legend.items.push_back(placed);
    }
    legend.lines = line + 1;
    return legend;
}

// The room the annotations take around the basins of `grid` in a picture `width` wide.
struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

Margins margins_of(const TypedPolynomial& polynomial, const MapGrid& grid, const std::vector<LegendItem>& items,
                   int width, int scale) {
    const Axes axes = axes_of(grid, scale);
    Margins margins;
    margins.left = PADDING * scale + axes.label_width + (TICK + 2) * scale;
    margins.right = PADDING * scale + 2 * char_width(scale);
    margins.top = PADDING * scale +
                  static_cast<int>(title_lines(polynomial, axes, width, scale).size()) * line_height(scale) +
                  PADDING * scale;
    margins.bottom = (TICK + 2) * scale + line_height(scale) + PADDING * scale +
                     lay_out_legend(items, width, scale).lines * line_height(scale);
    return margins;
}

// The basins' size in a width x height picture, found by a few rounds since the tick labels and
// the title depend on the window the basins show.
bool fit(PicturePlan& plan, const TypedPolynomial& polynomial, const MapGrid& window,
         const std::vector<LegendItem>& items, int scale) {
    int basins_width = plan.width;
    int basins_height = plan.height;
    Margins margins;
    for (int round = 0; round < 4; ++round) {
        margins = margins_of(polynomial, grid_of(window, basins_width, basins_height), items, plan.width, scale);
        const int next_width = plan.width - margins.left - margins.right;
        const int next_height = plan.height - margins.top - margins.bottom;
        if (next_width < LEAST_BASINS || next_height < LEAST_BASINS) {
            return false;
        }
        const bool settled = next_width == basins_width && next_height == basins_height;
        basins_width = next_width;
        basins_height = next_height;
        if (settled) {
            break;
        }
    }
    plan.scale = scale;
    plan.annotated = true;
    plan.basins_x = margins.left;
    plan.basins_y = margins.top;
    plan.grid = grid_of(window, basins_width, basins_height);
    return true;
}

}  // namespace

LegendFacts legend_facts(const StartPointMap& basins) {
    LegendFacts facts;
    for (const MapCell& cell : basins.cells) {
        if (cell.root == NO_ROOT) {
            facts.overflow = facts.overflow || no_root_colour(cell.end) == OVERFLOW_COLOUR;
            facts.underflow = facts.underflow || no_root_colour(cell.end) == UNDERFLOW_COLOUR;
        }
        facts.noise = facts.noise || cell.in_noise;
    }
    return facts;
}

std::vector<LegendItem> legend_items(const std::vector<MapRoot>& roots, const LegendFacts& facts, int step_cap,
                                     single start_re, single start_im) {
    std::vector<LegendItem> items;
    const std::vector<Rgb> colours = root_colours(roots);
    for (std::size_t j = 0; j < roots.size(); ++j) {
        const MapRoot& root = roots[j];
        std::string text =
            std::string(1, static_cast<char>('A' + static_cast<int>(j))) + " " + point_text(root.re, root.im) + " ";
        if (!root.slots.empty()) {
            text += '(';
            text += slot_list(root.slots) + ")";
        } else if (!root.marked_slots.empty()) {
            text += '(';
            text += slot_list(root.marked_slots) + texts::PICTURE_MARKED.c_str() + ")";
        } else {
            text += texts::PICTURE_NOT_IN_REPORT.c_str();
        }
        items.push_back({Swatch::colour, colours[j], text});
    }
    items.push_back({Swatch::root, MARK_LIGHT, texts::PICTURE_ROOT_MARK.c_str()});
    if (facts.noise) {
        // As the text map: a multiple root's colour also covers the searches that stayed in its
        // rounding noise.
        items.push_back({Swatch::colour, MARK_LIGHT,
                         texts::PICTURE_NOISE.c_str() + std::string(format_integer(MAP_NOISE_STEPS).view()) +
                             iterations_word(MAP_NOISE_STEPS, Grammar::after_within) +
                             texts::LEGEND_NOISE_END.c_str()});
    }
    items.push_back({Swatch::colour, NO_ROOT_COLOUR,
                     ". " + std::string(texts::LEGEND_NONE.c_str()) + std::string(format_integer(step_cap).view()) +
                         iterations_word(step_cap, Grammar::after_within)});
    if (facts.overflow) {
        items.push_back({Swatch::colour, OVERFLOW_COLOUR, "^ " + std::string(texts::LEGEND_OVERFLOW.c_str())});
    }
    if (facts.underflow) {
        items.push_back({Swatch::colour, UNDERFLOW_COLOUR, "_ " + std::string(texts::LEGEND_UNDERFLOW.c_str())});
    }
    items.push_back({Swatch::start, MARK_LIGHT, "* " + (texts::LEGEND_START.c_str() + point_text(start_re, start_im))});
    items.push_back({Swatch::shading, colours.empty() ? NO_ROOT_COLOUR : colours[0], texts::PICTURE_SHADING.c_str()});
    return items;
}

std::string polynomial_text(const TypedPolynomial& polynomial) {
    std::string text;
    for (int k = 0; k <= polynomial.degree; ++k) {
        const single coefficient = polynomial.coef[k];
        const int power = polynomial.degree - k;
        if (coefficient == 0) {
            continue;
        }
        const bool negative = std::signbit(coefficient);
        text += text.empty() ? (negative ? "-" : "") : (negative ? " - " : " + ");
        const single size = negative ? -coefficient : coefficient;
        if (size != 1 || power == 0) {
            text += number_text(size);
        }
        if (power > 0) {
            text += "X";
        }
        if (power > 1) {
            text += '^';
            text += format_integer(power).view();
        }
    }
    return text.empty() ? "0" : text;
}

PicturePlan plan_picture(const PictureSubject& subject, const MapGrid& window, const std::vector<MapRoot>& roots,
                         const LegendFacts& facts, int width, int height) {
    const TypedPolynomial& polynomial = subject.polynomial;
    const std::vector<LegendItem> items =
        legend_items(roots, facts, window.step_cap, subject.start_re, subject.start_im);
    PicturePlan plan;
    plan.width = width;
    plan.height = height;
    plan.grid = grid_of(window, width, height);
    const bool large = width >= LARGE_FONT_FROM && height >= LARGE_FONT_FROM;
    if ((large && fit(plan, polynomial, window, items, 2)) || fit(plan, polynomial, window, items, 1)) {
        return plan;
    }
    // The smallest picture of this width or more that holds the annotations, its font the small one.
    plan.needed_width = std::max(width, LEAST_ANNOTATED_WIDTH);
    for (int round = 0; round < 2; ++round) {
        const Margins margins =
            margins_of(polynomial, grid_of(window, LEAST_BASINS, LEAST_BASINS), items, plan.needed_width, 1);
        plan.needed_width = std::max(plan.needed_width, margins.left + margins.right + LEAST_BASINS);
        plan.needed_height = margins.top + margins.bottom + LEAST_BASINS;
    }
    return plan;
}

Raster draw_basins(const StartPointMap& map, single start_re, single start_im) {
    const std::vector<Rgb> colours = root_colours(map.roots);
    Canvas canvas(map.grid.columns, map.grid.rows);
    for (int row = 0; row < map.grid.rows; ++row) {
        for (int column = 0; column < map.grid.columns; ++column) {
            canvas.set(column, row, cell_colour(map.cell(row, column), colours, map.grid.step_cap));
        }
    }
    const int radius = mark_radius(map.grid.columns, map.grid.rows);
    for (const MapRoot& root : map.roots) {
        int x = 0;
        int y = 0;
        if (pixel_of(map.grid, root.re, root.im, x, y)) {
            root_mark(canvas, x, y, radius);
        }
    }
    int x = 0;
    int y = 0;
    if (pixel_of(map.grid, start_re, start_im, x, y)) {
        start_mark(canvas, x, y, radius);
    }
    return canvas.raster;
}

Raster draw_picture(const PicturePlan& plan, const StartPointMap& basins, const PictureSubject& subject) {
    const TypedPolynomial& polynomial = subject.polynomial;
    const single start_re = subject.start_re;
    const single start_im = subject.start_im;
    Canvas canvas(plan.width, plan.height);
    const Raster inner = draw_basins(basins, start_re, start_im);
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
    const Axes axes = axes_of(basins.grid, scale);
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
    const Legend legend = lay_out_legend(
        legend_items(basins.roots, legend_facts(basins), basins.grid.step_cap, start_re, start_im), plan.width, scale);
    const int swatch = GLYPH_HEIGHT * scale;
    for (const PlacedItem& placed : legend.items) {
        const int x = PADDING * scale + placed.x;
        const int top = legend_top + placed.line * line_height(scale);
        switch (placed.item.swatch) {
            case Swatch::colour:
                canvas.box(x, top, swatch, swatch, placed.item.colour);
                break;
            case Swatch::shading:
                // From a search of one step to one of the cap's length.
                canvas.box(x, top, swatch / 2, swatch, shaded_colour(placed.item.colour, 1, basins.grid.step_cap));
                canvas.box(x + swatch / 2, top, swatch - swatch / 2, swatch,
                           shaded_colour(placed.item.colour, basins.grid.step_cap, basins.grid.step_cap));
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
