#include "explain/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "dialogue/number_format.h"
#include "explain/explain_texts.h"
#include "explain/picture_canvas.h"
#include "explain/pixel_font.h"
#include "explain/report_writing.h"

namespace newton::explain {
namespace {

constexpr int PIXELS_PER_SCALE = 250;  // of the shorter side, for each step of the font's scale
constexpr int ITEM_GAP = 3;            // characters between the legend's entries on a line
constexpr int LEAST_ANNOTATED_WIDTH = 160;
constexpr int TICK_SPACING_LINES = 3;  // the least distance of the ticks up the side, in lines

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

// Whether every point of `grid` is a finite single.
bool in_single_range(const MapGrid& grid) {
    const single half_height = grid.square.half_height != 0 ? grid.square.half_height : grid.square.half_width;
    return std::isfinite(to_single(widen(std::fabs(grid.square.centre_re)) + grid.square.half_width)) &&
           std::isfinite(to_single(widen(std::fabs(grid.square.centre_im)) + half_height));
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

// The window the basins show, as the title writes it.
std::string window_text(const Axes& axes) {
    return texts::PICTURE_RE_FROM.c_str() + number_text(axes.left) + texts::PICTURE_TO.c_str() +
           number_text(axes.right) + texts::PICTURE_IM_FROM.c_str() + number_text(axes.bottom) +
           texts::PICTURE_TO.c_str() + number_text(axes.top);
}

}  // namespace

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

std::vector<std::string> title_lines(const TypedPolynomial& polynomial, const Axes& axes, int width, int scale) {
    const int columns = (width - 2 * PADDING * scale) / char_width(scale);
    std::vector<std::string> lines = wrapped("p(X) = " + polynomial_text(polynomial), columns);
    for (const std::string& line : wrapped(window_text(axes), columns)) {
        lines.push_back(line);
    }
    return lines;
}

int font_scale(int width, int height) { return std::max(1, std::min(width, height) / PIXELS_PER_SCALE); }

namespace {

// An entry's text in the legend's `form`; empty where that form leaves it out.
std::string legend_text(const LegendEntry& entry, LegendForm form) {
    switch (form) {
        case LegendForm::whole:
            break;
        case LegendForm::letters:
            if (entry.kind == LegendKind::root) {
                return std::string(1, entry.mark);
            }
            break;
        case LegendForm::marks:
            return entry.mark == ' ' ? std::string() : std::string(1, entry.mark);
    }
    return picture_text(entry);
}

}  // namespace

Legend lay_out_legend(const std::vector<LegendEntry>& entries, int width, int scale, LegendForm form) {
    Legend legend;
    const int swatch_width = GLYPH_HEIGHT * scale + 2 * scale;
    const int usable = width - 2 * PADDING * scale;
    int line = 0;
    int x = 0;
    for (const LegendEntry& entry : entries) {
        const std::string text = legend_text(entry, form);
        if (text.empty()) {
            continue;
        }
        const int item_width = swatch_width + text_width(text, scale);
        if (x > 0 && x + item_width > usable) {
            ++line;
            x = 0;
        }
        PlacedEntry placed{entry, line, x, {}};
        const int columns = (usable - x - swatch_width) / char_width(scale);
        const std::vector<std::string> parts = wrapped(text, columns);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            placed.texts.push_back({line + static_cast<int>(k), x + swatch_width, parts[k]});
        }
        x = parts.size() > 1 ? usable : x + item_width + ITEM_GAP * char_width(scale);
        line += static_cast<int>(parts.size()) - 1;
        legend.entries.push_back(placed);
    }
    legend.lines = line + 1;
    return legend;
}

namespace {

// The room the annotations take around the basins of `grid` in a picture `width` wide.
struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

Margins margins_of(const TypedPolynomial& polynomial, const MapGrid& grid, const std::vector<LegendEntry>& legend,
                   int width, int scale, LegendForm form) {
    const Axes axes = axes_of(grid, scale);
    Margins margins;
    margins.left = PADDING * scale + axes.label_width + (TICK + 2) * scale;
    margins.right = PADDING * scale + 2 * char_width(scale);
    margins.top = PADDING * scale +
                  static_cast<int>(title_lines(polynomial, axes, width, scale).size()) * line_height(scale) +
                  PADDING * scale;
    margins.bottom = (TICK + 2) * scale + line_height(scale) + PADDING * scale +
                     lay_out_legend(legend, width, scale, form).lines * line_height(scale);
    return margins;
}

// The basins' size in a width x height picture, found by a few rounds since the tick labels and
// the title depend on the window the basins show.
bool fit(PicturePlan& plan, const TypedPolynomial& polynomial, const MapGrid& window,
         const std::vector<LegendEntry>& legend, int scale, LegendForm form) {
    int basins_width = plan.width;
    int basins_height = plan.height;
    Margins margins;
    for (int round = 0; round < 4; ++round) {
        margins = margins_of(polynomial, grid_of(window, basins_width, basins_height), legend, plan.width, scale, form);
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
    // A frame that narrows the basins' shorter side widens the longer one further: beyond the
    // singles, the basins fill the picture, as the options checked they may.
    if (!in_single_range(grid_of(window, basins_width, basins_height))) {
        plan.frame_beyond_range = true;
        return false;
    }
    plan.frame_beyond_range = false;  // another font or legend may have been beyond; this one is not
    plan.scale = scale;
    plan.legend_form = form;
    plan.legend_scale = scale;
    plan.annotated = true;
    plan.basins_x = margins.left;
    plan.basins_y = margins.top;
    plan.grid = grid_of(window, basins_width, basins_height);
    return true;
}

}  // namespace

int legend_top(const PicturePlan& plan) {
    return plan.basins_y + plan.grid.rows + (TICK + 2) * plan.scale + line_height(plan.scale) + PADDING * plan.scale;
}

bool fit_legend(PicturePlan& plan, const std::vector<LegendEntry>& legend) {
    if (!plan.annotated) {
        return true;
    }
    const PicturePlan first = plan;
    const int scale = plan.scale;
    const int room = plan.height - legend_top(plan);
    const LegendForm planned = plan.legend_form;
    for (const bool words : {true, false}) {
        if (words && planned == LegendForm::marks) {
            continue;  // the plan found no room for words even for the legend it had
        }
        for (int tried = scale; tried >= 1; --tried) {
            for (const LegendForm form : {LegendForm::whole, LegendForm::letters, LegendForm::marks}) {
                // At the plan's font, no longer form than the plan chose for the basins' share.
                if ((form == LegendForm::marks) == words || (tried == scale && form < planned)) {
                    continue;
                }
                plan.legend_form = form;
                plan.legend_scale = tried;
                if (lay_out_legend(legend, plan.width, tried, form).lines * line_height(tried) <= room) {
                    return true;
                }
            }
        }
    }
    plan = first;
    return false;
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

PicturePlan plan_picture(const TypedPolynomial& polynomial, const MapGrid& window,
                         const std::vector<LegendEntry>& legend, int width, int height) {
    PicturePlan plan;
    plan.width = width;
    plan.height = height;
    plan.grid = grid_of(window, width, height);
    // The largest font the size gives, with the longest legend that leaves the basins at least
    // half of the picture; a smaller font before a legend of bare marks, whose entries say nothing
    // in words (what a hatch or a dark cell means); the marks only where no font leaves room.
    for (const bool words : {true, false}) {
        for (int scale = font_scale(width, height); scale >= 1; --scale) {
            for (const LegendForm form : {LegendForm::whole, LegendForm::letters, LegendForm::marks}) {
                if ((form == LegendForm::marks) == words) {
                    continue;
                }
                PicturePlan tried = plan;
                if (!fit(tried, polynomial, window, legend, scale, form)) {
                    plan.frame_beyond_range = plan.frame_beyond_range || tried.frame_beyond_range;
                    continue;
                }
                const long long basins = static_cast<long long>(tried.grid.columns) * tried.grid.rows;
                if (2 * basins >= static_cast<long long>(width) * height || form == LegendForm::marks) {
                    return tried;
                }
            }
        }
    }
    // The smallest picture of this width or more that holds the annotations, its font the small one.
    plan.needed_width = std::max(width, LEAST_ANNOTATED_WIDTH);
    for (int round = 0; round < 2; ++round) {
        const Margins margins = margins_of(polynomial, grid_of(window, LEAST_BASINS, LEAST_BASINS), legend,
                                           plan.needed_width, 1, LegendForm::marks);
        plan.needed_width = std::max(plan.needed_width, margins.left + margins.right + LEAST_BASINS);
        plan.needed_height = margins.top + margins.bottom + LEAST_BASINS;
    }
    return plan;
}

}  // namespace newton::explain
