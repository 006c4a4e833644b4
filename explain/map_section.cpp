#include "explain/map_section.h"

#include <cstddef>
#include <string>

#include "console/console.h"
#include "dialogue/number_format.h"
#include "explain/explain_texts.h"
#include "explain/report_writing.h"

namespace newton::explain {
namespace {

static_assert(MAP_STEP_CAP == 100, "the texts name the map's cap");

constexpr char NO_ROOT_MARK = '.';
constexpr char START_MARK = '*';
// Foreground colours of the terminal, one per root in turn: red to cyan, then their bright forms.
constexpr const char* COLOURS[] = {"31", "32", "33", "34", "35", "36", "91", "92", "93", "94", "95", "96"};
constexpr const char* COLOUR_OFF = "\x1b[0m";

std::string letter(int root, bool colour) {
    std::string plain(1, static_cast<char>('A' + root));
    if (!colour) {
        return plain;
    }
    const std::size_t index = static_cast<std::size_t>(root) % (sizeof COLOURS / sizeof COLOURS[0]);
    return std::string("\x1b[") + COLOURS[index] + "m" + plain + COLOUR_OFF;
}

std::string cell_text(const StartPointMap& map, int row, int column, bool colour) {
    if (row == map.start_row && column == map.start_column) {
        return std::string(1, START_MARK);
    }
    const int root = map.cells[row][column];
    return root == NO_ROOT ? std::string(1, NO_ROOT_MARK) : letter(root, colour);
}

// The real axis under the grid: its ends and 0 under their columns.
std::string real_axis(const StartPointMap& map, std::size_t indent) {
    std::string axis(MAP_COLUMNS, ' ');
    const std::string left = number_text(column_re(map.half_width, 0));
    const std::string right = number_text(column_re(map.half_width, MAP_COLUMNS - 1));
    axis.replace(0, left.size(), left);
    axis[MAP_COLUMNS / 2] = '0';
    axis.replace(axis.size() - right.size(), right.size(), right);
    return std::string(indent, ' ') + axis;
}

void write_legend(std::FILE* out, const StartPointMap& map, bool colour) {
    for (std::size_t j = 0; j < map.roots.size(); ++j) {
        const MapRoot& root = map.roots[j];
        write_plain(out, "  " + letter(static_cast<int>(j), colour) + "  " + point_text(root.re, root.im));
        if (root.slots.empty()) {
            print_text(out, texts::LEGEND_NOT_IN_REPORT.c_str());
            end_line(out);
            continue;
        }
        print_text(out, texts::LEGEND_IN_REPORT.c_str());
        std::string slots;
        for (const int slot : root.slots) {
            slots += (slots.empty() ? "x" : ", x") + std::string(format_integer(slot).view());
        }
        write_line(out, slots);
    }
    write_plain(out, std::string("  ") + NO_ROOT_MARK + "  ");
    print_text(out, texts::LEGEND_NONE.c_str());
    end_line(out);
    write_plain(out, std::string("  ") + START_MARK + "  ");
    print_text(out, texts::LEGEND_START.c_str());
    end_line(out);
}

}  // namespace

StartPointMap map_of(const DialogueRecord& record) {
    std::vector<ReportedRoot> reported;
    for (int slot = 1; slot <= record.root_count; ++slot) {
        reported.push_back({record.state.root_re[slot], record.state.root_im[slot]});
    }
    return build_start_point_map(record.typed, record.state.tolerance, reported, record.scale_exponent);
}

void write_map(std::FILE* out, const StartPointMap& map, bool colour) {
    end_line(out);
    print_text(out, texts::MAP_HEADING.c_str());
    end_line(out);
    print_text(out, texts::MAP_AXES.c_str());
    end_line(out);
    const std::string top = number_text(row_im(map.half_width, 0));
    const std::string bottom = number_text(row_im(map.half_width, MAP_ROWS - 1));
    const std::size_t label_width = (top.size() > bottom.size() ? top.size() : bottom.size()) + 1;
    for (int row = 0; row < MAP_ROWS; ++row) {
        std::string label;
        if (row == 0 || row == MAP_ROWS / 2 || row == MAP_ROWS - 1) {
            label = number_text(row_im(map.half_width, row));
        }
        std::string line = padded_left(label, label_width - 1) + " ";
        for (int column = 0; column < MAP_COLUMNS; ++column) {
            line += cell_text(map, row, column, colour);
        }
        write_line(out, line);
    }
    write_line(out, real_axis(map, label_width));
    write_legend(out, map, colour);
}

}  // namespace newton::explain
