// What the page's picture worker calls: the dialogue run again, silently, on the text that was
// typed, then the basins of its roots row by row over a window the page chooses, and the course of
// a search from a clicked point. The module's own instance in the worker keeps the last run.

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "console/console.h"
#include "dialogue/dialogue.h"
#include "explain/map_section.h"
#include "explain/start_point_map.h"
#include "solver/extended.h"
#include "solver/newton.h"
#include "solver/verdict.h"
#include "web/basin_cells.h"

namespace {

struct PreparedRun {
    newton::DialogueRecord record;
    newton::explain::StartPointMap map;
    bool ready = false;
};

PreparedRun prepared;  // NOLINT: the worker's one run, kept between its calls

}  // namespace

// NOLINTBEGIN(readability-identifier-naming): the names the page's script calls.
extern "C" {

// Runs the dialogue on `size` bytes of typed text, writing nothing; returns the number of roots
// the map tells apart, or 0 where the input was refused or has no roots.
EMSCRIPTEN_KEEPALIVE int newton_web_prepare(const char* text, int size) {
    prepared = PreparedRun{};
    std::FILE* input = fmemopen(const_cast<char*>(text), static_cast<std::size_t>(size), "r");
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    if (input == nullptr || nowhere == nullptr) {
        return 0;
    }
    const newton::Console console{nowhere, nowhere, false};
    newton::run_dialogue(input, console, &prepared.record);
    std::fclose(input);
    std::fclose(nowhere);
    if (prepared.record.root_count <= 0) {
        return 0;
    }
    prepared.map = newton::explain::map_of(prepared.record);
    prepared.ready = true;
    return static_cast<int>(prepared.map.roots.size());
}

// The half width of the text map's square, centred on 0.
EMSCRIPTEN_KEEPALIVE float newton_web_map_half_width() { return prepared.map.half_width; }

// Root `index` of the map's legend: its real and imaginary parts into `out`, and the first report
// line that shows it (0 where the report has none).
EMSCRIPTEN_KEEPALIVE int newton_web_map_root(int index, float* out) {
    const auto& root = prepared.map.roots.at(static_cast<std::size_t>(index));
    out[0] = root.re;
    out[1] = root.im;
    return root.slots.empty() ? 0 : root.slots.front();
}

// Row `row` of a `size` x `size` picture of the square centred on centre_re + i centre_im with
// half width `half_width`: pixel i searches from the point that the text map's column formula
// gives for a grid of `size` columns. Two ints a pixel into `out`: the root's index or -1, and
// the steps taken.
EMSCRIPTEN_KEEPALIVE void newton_web_basin_row(float centre_re, float centre_im, float half_width, int size, int row,
                                               int* out) {
    if (!prepared.ready) {
        return;
    }
    newton::web::BasinSearch search(prepared.record.typed, prepared.record.state.tolerance,
                                    prepared.record.scale_exponent, prepared.map);
    const newton::single im = newton::web::grid_point(centre_im, half_width, size, size - 1 - row);
    for (int column = 0; column < size; ++column) {
        const newton::single re = newton::web::grid_point(centre_re, half_width, size, column);
        const newton::web::BasinCell cell = search.from(re, im);
        out[2 * column] = cell.root;
        out[2 * column + 1] = cell.steps;
    }
}

// The iterates of the search from re + i im on the typed polynomial, up to the map's step limit:
// re, im pairs into `out` (room for 2 * (MAP_STEP_CAP + 1) floats), the start first; returns
// their number.
EMSCRIPTEN_KEEPALIVE int newton_web_course(float re, float im, float* out) {
    if (!prepared.ready) {
        return 0;
    }
    newton::web::BasinSearch search(prepared.record.typed, prepared.record.state.tolerance,
                                    prepared.record.scale_exponent, prepared.map);
    const std::vector<newton::web::Iterate> course = search.course(re, im);
    for (std::size_t i = 0; i < course.size(); ++i) {
        out[2 * i] = course[i].re;
        out[2 * i + 1] = course[i].im;
    }
    return static_cast<int>(course.size());
}

}  // extern "C"
// NOLINTEND(readability-identifier-naming)
