/*
 * Builds the text map of a run and prints it. build_text_map turns the run's record and log into a
 * problem, a list of confirmed roots and a grid, the roots before the grid because the default
 * square is laid around them, and has the map computed from the three. write_map then prints the
 * heading, the rows of cells, the real axis and the legend from the finished map. The rows and the
 * axis share one label width, so that both start in the same column. A cell's root number indexes
 * the colours made from the map's roots, so the two lists must keep one order.
 */
#include "explain/map_section.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "dialogue/number_format.h"
#include "explain/explain_texts.h"
#include "explain/map_legend.h"
#include "explain/report_writing.h"
#include "explain/root_colours.h"
#include "solver/newton.h"

namespace newton::explain {
namespace {

// Ends the colour after each coloured letter; without it the colour would run on into the text
// that follows.
constexpr const char* COLOUR_OFF = "\x1b[0m";

// A root's letter, in the terminal's colour nearest to the picture's `colour` where `coloured`.
std::string letter(char mark, Rgb colour, bool coloured) {
    std::string plain(1, mark);
    if (!coloured) {
        return plain;
    }
    return std::string("\x1b[") + terminal_colour(colour) + "m" + plain + COLOUR_OFF;
}

// The text of one cell: one visible character, though a coloured letter's string is longer by its
// escape sequences. Column positions therefore can't be taken from the length of a finished line.
std::string cell_text(const StartPointMap& map, int row, int column, const std::vector<Rgb>& colours, bool coloured) {
    // Tested first, so the start's mark hides how the search from that cell ended.
    if (row == map.start_row && column == map.start_column) {
        return std::string(1, START_MARK);
    }
    const MapCell& cell = map.cell(row, column);
    // Must come before the colour lookup below, since NO_ROOT is no index into `colours`.
    if (cell.root == NO_ROOT) {
        return std::string(1, no_root_mark(cell.end));
    }
    const char mark = cell.continued ? continued_letter(cell.root) : root_letter(cell.root);
    return letter(mark, colours[static_cast<std::size_t>(cell.root)], coloured);
}

// The real axis under the grid: its ends, and its middle under the middle column where the
// columns have one and the label fits between the ends.
std::string real_axis(const StartPointMap& map, std::size_t indent) {
    const auto columns = static_cast<std::size_t>(map.grid.columns);
    std::string axis(columns, ' ');
    const std::string left = number_text(column_re(map.grid, 0));
    const std::string right = number_text(column_re(map.grid, map.grid.columns - 1));
    axis.replace(0, left.size(), left);
    // The ends need a blank between them: "-2" and "2" take 2 + 1 + 1 = 4 columns.
    if (left.size() + 1 + right.size() > columns) {
        return std::string(indent, ' ') + axis;  // too narrow for more than the left end
    }
    axis.replace(axis.size() - right.size(), right.size(), right);
    // An even number of columns has no column at the middle, so no label is written there.
    if (columns % 2 == 1) {
        const std::string middle = number_text(column_re(map.grid, map.grid.columns / 2));
        // Centres the label on the middle column. With 61 columns that is column 30: "1.5" starts
        // at 30 - 1 = 29, which puts its point at 30. A label of even length has its extra
        // character to the right.
        const std::size_t from = columns / 2 - (middle.size() - 1) / 2;
        // The first test catches a label so long that the unsigned subtraction above has wrapped
        // round. The other two keep at least one blank between the middle label and each end.
        if (columns / 2 >= (middle.size() - 1) / 2 && from > left.size() &&
            from + middle.size() < columns - right.size()) {
            axis.replace(from, middle.size(), middle);
        }
    }
    return std::string(indent, ' ') + axis;
}

// Writes `before`, the number and the word for iterations, whose form depends on both the number
// and the grammar of the phrase around it.
void write_count(std::FILE* out, int count, const char* before, Grammar grammar) {
    print_text(out, before);
    write_plain(out, format_integer(count).view());
    print_text(out, iterations_word(count, grammar));
}

// A root's line: its letter, value and report lines, and where searches stopped in its noise, a
// line that says they count for it.
void write_root_entry(std::FILE* out, const LegendEntry& entry, bool coloured) {
    write_plain(out, "  " + letter(entry.mark, entry.colour, coloured) + "  " + entry.words);
    // A root without report lines ends here, so its noise is not mentioned either.
    if (entry.lines.empty()) {
        print_text(out, texts::LEGEND_NOT_IN_REPORT.c_str());
        end_line(out);
        return;
    }
    print_text(out, entry.marked ? texts::LEGEND_MARKED_IN_REPORT.c_str() : texts::LEGEND_IN_REPORT.c_str());
    write_line(out, entry.lines);
    if (entry.noise) {
        write_count(out, MAP_NOISE_STEPS, texts::LEGEND_NOISE.c_str(), Grammar::after_within);
        print_text(out, texts::LEGEND_NOISE_END.c_str());
        end_line(out);
    }
}

// The text map's line width for the legend's longer words, and where their later lines begin.
constexpr std::size_t LEGEND_WIDTH = 78;
// Two blanks, the mark and two more blanks make 5, so the later lines begin under the first word.
constexpr std::size_t LEGEND_INDENT = 5;

// `words` after `first` (the mark's column), broken at blanks to the legend's width.
void write_wrapped(std::FILE* out, const std::string& first, const std::string& words) {
    // The indent comes off the width first, 78 - 5 = 73, because each line is written after a
    // prefix of that visible width.
    const std::vector<std::string> lines = broken_lines(words, LEGEND_WIDTH - LEGEND_INDENT);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        write_plain(out, k == 0 ? first : std::string(LEGEND_INDENT, ' '));
        print_text(out, lines[k].c_str());
        end_line(out);
    }
}

// The text map's lines of the legend: the picture's own entries (its marks, its word on the
// noise and its shading) are not the text map's.
void write_legend(std::FILE* out, const StartPointMap& map, single start_re, single start_im, bool coloured) {
    // A negative start row means that the start point lies outside the grid. No cell then carries
    // its mark, so the legend shows a blank in the mark's place and adds a note.
    const bool start_outside = map.start_row < 0;
    for (const LegendEntry& entry :
         legend_entries(map.roots, map.facts, map.grid.step_cap, start_re, start_im, map.method_alone)) {
        // Each kind is listed and there is no default, so a compiler that checks switches over
        // enumerations can point out a new kind left out here.
        switch (entry.kind) {
            case LegendKind::root:
                write_root_entry(out, entry, coloured);
                break;
            case LegendKind::continued:
                write_wrapped(out, "  " + letter(entry.mark, entry.colour, coloured) + "  ",
                              texts::LEGEND_CONTINUED_MARK.c_str() + entry.words);
                break;
            case LegendKind::linear:
                // This entry explains searches already marked by another entry, so blanks stand
                // where a mark would be.
                write_wrapped(out, std::string(LEGEND_INDENT, ' '), entry.words);
                break;
            case LegendKind::no_root:
            case LegendKind::overflow:
            case LegendKind::underflow:
                write_plain(out, std::string("  ") + entry.mark + "  ");
                print_text(out, entry.words.c_str());
                end_line(out);
                break;
            case LegendKind::start:
                write_plain(out, std::string("  ") + (start_outside ? ' ' : entry.mark) + "  ");
                print_text(out, entry.words.c_str());
                if (start_outside) {
                    print_text(out, texts::LEGEND_START_OUTSIDE.c_str());
                }
                end_line(out);
                break;
            // The method alone needs no line here, because write_map already chooses its heading
            // by it.
            case LegendKind::method:
            case LegendKind::root_mark:
            case LegendKind::noise:
            case LegendKind::shading:
                break;
        }
    }
}

}  // namespace

// Slots count from 1 and the result from 0, so slot k lands at index k - 1. The order of the
// report's lines is kept.
std::vector<ReportedRoot> reported_roots(const DialogueRecord& record) {
    std::vector<ReportedRoot> reported;
    for (int slot = 1; slot <= record.typed.degree; ++slot) {
        reported.push_back({record.state.root_re[slot], record.state.root_im[slot], record.judgement.marked[slot]});
    }
    return reported;
}

// Keeps the polynomial as typed beside the one searched, whose coefficients come from the log and
// whose tolerance comes from the record's state. With no search in the log, the searched
// coefficients stay as MapProblem sets them.
MapProblem map_problem(const DialogueRecord& record, const RunLog& log, single start_re, single start_im) {
    MapProblem problem;
    problem.typed = record.typed;
    problem.start_re = start_re;
    problem.start_im = start_im;
    problem.searched.degree = record.typed.degree;
    if (!log.searches.empty()) {
        // The first search was given the whole polynomial, scaled where the run was made again.
        const SearchStartEvent& first = log.searches.front().start;
        // Runs up to and including the degree, since a polynomial of degree n has n + 1
        // coefficients.
        for (int k = 0; k <= first.degree; ++k) {
            problem.searched.coef[k] = first.coef[k];
        }
    }
    problem.searched.tolerance = record.state.tolerance;
    return problem;
}

// The size comes from the caller and not from the options, so the same options can serve grids of
// different sizes. A window that was given takes the place of the square, and `roots` then has no
// effect.
MapGrid map_grid(const CompanionOptions& options, const std::vector<MapRoot>& roots, int columns, int rows) {
    MapGrid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.step_cap = options.map_step_cap;
    if (options.window.given) {
        grid.square = {options.window.centre_re, options.window.centre_im, options.window.half_width};
    } else {
        grid.square = square_around(roots, options.start_re, options.start_im);
    }
    return grid;
}

TextMap build_text_map(const DialogueRecord& record, const RunLog& log, const CompanionOptions& options) {
    TextMap text_map;
    text_map.problem = map_problem(record, log, options.start_re, options.start_im);
    // map_problem does not set this, so it has to be set before the map is built from the problem.
    text_map.problem.method_alone = options.method_basins;
    const std::vector<ReportedRoot> reported = reported_roots(record);
    const std::vector<MapRoot> roots = confirmed_roots(record.typed, reported);
    text_map.map =
        build_start_point_map(text_map.problem, map_grid(options, roots, options.map_columns, options.map_rows), roots);
    // Works on the finished map, so it follows the build, and takes the same reported roots from
    // which the confirmed ones were chosen.
    attach_marked_lines(text_map.map, record.typed, reported);
    return text_map;
}

void write_map(std::FILE* out, const StartPointMap& map, single start_re, single start_im, bool colour) {
    end_line(out);
    print_text(out, map.method_alone ? texts::MAP_HEADING_METHOD.c_str() : texts::MAP_HEADING.c_str());
    end_line(out);
    write_count(out, map.grid.step_cap, texts::MAP_AXES.c_str(), Grammar::after_at_most);
    print_text(out, texts::MAP_AXES_PER_POINT.c_str());
    end_line(out);
    const std::vector<Rgb> colours = root_colours(map.roots);
    const int rows = map.grid.rows;
    const bool middle_row = rows % 2 == 1;
    std::size_t label_width = 0;
    // Measures the rows that get a label. With 5 rows these are 0, 2 and 4; with 4 rows there is
    // no middle one, so row 2 is passed over and cannot widen the column.
    for (const int row : {0, rows / 2, rows - 1}) {
        if (row != rows / 2 || middle_row) {
            const std::size_t size = number_text(row_im(map.grid, row)).size();
            label_width = size > label_width ? size : label_width;
        }
    }
    // One more for the blank between label and grid. Labels "2", "0" and "-2" give 2 + 1 = 3.
    ++label_width;
    for (int row = 0; row < rows; ++row) {
        std::string label;
        if (row == 0 || (middle_row && row == rows / 2) || row == rows - 1) {
            label = number_text(row_im(map.grid, row));
        }
        // Rows without a label are padded too, so that every row's first cell stands in the same
        // column.
        std::string line = padded_left(label, label_width - 1) + " ";
        for (int column = 0; column < map.grid.columns; ++column) {
            line += cell_text(map, row, column, colours, colour);
        }
        write_line(out, line);
    }
    // The label width is the axis's indent, which puts its left end under column 0.
    write_line(out, real_axis(map, label_width));
    write_legend(out, map, start_re, start_im, colour);
}

}  // namespace newton::explain
