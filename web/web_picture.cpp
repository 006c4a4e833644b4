// What the page's picture workers call: the dialogue run again, silently, on the text that was
// typed; then the companion's map searches (the same as its text map's and its PNG picture's) over
// a window the page chooses, a band of rows at a time, in the PNG picture's colours; and the
// companion run again from a clicked start point, for its course. Each worker's instance of the
// module keeps the last run.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/cp1251_utf8.h"
#include "dialogue/dialogue.h"
#include "explain/basin_picture.h"
#include "explain/companion.h"
#include "explain/map_legend.h"
#include "explain/map_section.h"
#include "explain/options.h"
#include "explain/picture_making.h"
#include "explain/png_encoding.h"
#include "explain/root_colours.h"
#include "explain/run_log.h"
#include "explain/start_point_map.h"

namespace {

struct PreparedRun {
    std::string input;  // the typed text, for the runs from another start point
    newton::explain::MapProblem problem;
    newton::explain::StartPointMap text_map;  // its roots name the picture's, as the PNG's
    bool ready = false;
};

// The page's legend names the map's cap of steps per point.
static_assert(newton::explain::DEFAULT_MAP_STEP_CAP == 100, "page.html names the cap");

PreparedRun prepared;  // NOLINT: the worker's one run, kept between its calls
// The roots the current picture's rows have named, beginning with the text map's: rows handed to
// one worker in order name a root first met as the companion's picture does, in the order of the
// cells, and give it the same colour wherever it is met again.
std::vector<newton::explain::MapRoot> picture_roots;  // NOLINT: the worker's current picture
int band_facts = 0;  // NOLINT: what the last band met, as newton_web_band_facts tells it
// The roots the last band named first, each with the cell of the band that met it first.
struct MetRoot {
    float re = 0;
    float im = 0;
    int cell = 0;
};
std::vector<MetRoot> band_roots;  // NOLINT: the last band's, as newton_web_band_root tells them
bool picture_method = false;      // NOLINT: the current picture is of the method alone

// Without the white space at either end.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n";
    const std::size_t first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

// What a picture's searches met, for its legend, as the page passes it between the workers (the
// bands' bits or'ed together): 1 a search beyond the single range, 2 one whose |p'(z)|^2 fell below
// it, 4 one in the rounding noise of a multiple root, 8 one taken on in the extended type to a
// root, 16 one of the method alone the cap stopped on its linear way.
int facts_bits(const newton::explain::MapFacts& facts) {
    return (facts.overflow ? 1 : 0) | (facts.underflow ? 2 : 0) | (newton::explain::any_noise(facts) ? 4 : 0) |
           (newton::explain::first_continued(facts) >= 0 ? 8 : 0) | (facts.linear ? 16 : 0);
}
newton::explain::MapFacts facts_of_bits(int bits) {
    newton::explain::MapFacts facts{.overflow = (bits & 1) != 0, .underflow = (bits & 2) != 0};
    if ((bits & 4) != 0) {
        // The picture's legend says only that some root's searches stayed in its noise.
        facts.noise.assign(1, true);
    }
    if ((bits & 8) != 0) {
        // Its hatch is shown over the first root's colour.
        facts.continued.assign(1, true);
    }
    facts.linear = (bits & 16) != 0;
    return facts;
}

}  // namespace

// NOLINTBEGIN(readability-identifier-naming): the names the page's script calls.
extern "C" {

// Runs the dialogue on `size` bytes of typed text, writing nothing, and the companion's text map
// of it, `columns` x `rows` cells as the page's terminal shows it; returns the number of roots the
// map tells apart, or 0 where the input was refused or has no roots.
EMSCRIPTEN_KEEPALIVE int newton_web_prepare(const char* text, int size, int columns, int rows) {
    prepared = PreparedRun{};
    picture_method = false;
    prepared.input.assign(text, static_cast<std::size_t>(size));
    std::FILE* input = fmemopen(prepared.input.data(), prepared.input.size(), "r");
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    if (input == nullptr || nowhere == nullptr) {
        return 0;
    }
    newton::DialogueRecord record;
    newton::explain::RunLog log;
    const newton::SolverObserver observer = newton::explain::logging_observer(log);
    const newton::DialogueHook hook{.observer = &observer};
    newton::run_dialogue(input, newton::Console{nowhere, nowhere, false}, &record, &hook);
    std::fclose(input);
    std::fclose(nowhere);
    if (record.typed.degree <= 0) {
        return 0;
    }
    newton::explain::CompanionOptions options;
    options.map_columns = columns;
    options.map_rows = rows;
    newton::explain::TextMap text_map = newton::explain::build_text_map(record, log, options);
    prepared.problem = text_map.problem;
    prepared.text_map = std::move(text_map.map);
    prepared.ready = true;
    picture_roots = prepared.text_map.roots;
    return static_cast<int>(prepared.text_map.roots.size());
}

// The text map's square: centre re, centre im, half width into `out`.
EMSCRIPTEN_KEEPALIVE void newton_web_map_square(float* out) {
    const newton::explain::MapSquare& square = prepared.text_map.grid.square;
    out[0] = square.centre_re;
    out[1] = square.centre_im;
    out[2] = square.half_width;
}

// A new picture: its rows name the text map's roots, then those they meet; where `method` is not 0,
// of Newton's method alone, in the extended type (the companion's --method-basins).
EMSCRIPTEN_KEEPALIVE void newton_web_picture_start(int method) {
    picture_roots = prepared.text_map.roots;
    picture_method = method != 0;
}

// How many roots the current picture's rows have named (the text map's before any row).
EMSCRIPTEN_KEEPALIVE int newton_web_picture_root_count() { return static_cast<int>(picture_roots.size()); }

// Root `index` of the current picture, the text map's first (their order and colours are the
// same): its real and imaginary parts into `out`, its colour into `colour` (three bytes), and the
// first report line that shows it (0 where the report has none).
EMSCRIPTEN_KEEPALIVE int newton_web_map_root(int index, float* out, std::uint8_t* colour) {
    const auto& root = picture_roots.at(static_cast<std::size_t>(index));
    out[0] = root.re;
    out[1] = root.im;
    const newton::explain::Rgb rgb = newton::explain::root_colours(picture_roots).at(static_cast<std::size_t>(index));
    colour[0] = rgb.r;
    colour[1] = rgb.g;
    colour[2] = rgb.b;
    return root.slots.empty() ? 0 : root.slots.front();
}

// The terminal colour (an SGR code) of root `index`'s letters in the text map.
EMSCRIPTEN_KEEPALIVE int newton_web_map_root_terminal(int index) {
    const newton::explain::Rgb rgb =
        newton::explain::root_colours(prepared.text_map.roots).at(static_cast<std::size_t>(index));
    return std::atoi(newton::explain::terminal_colour(rgb));
}

// What the last band of rows met beyond the roots, as facts_bits tells it.
EMSCRIPTEN_KEEPALIVE int newton_web_band_facts() { return band_facts; }

// The current picture's legend as the PNG picture writes it, its roots those the rows named and
// its failures those `facts` names (as newton_web_band_facts tells them), one entry a line: its
// swatch (0 a colour, 1 the shading, 2 the root mark, 3 the start point's, 4 the hatch, 5 none),
// two colours of three channels each (the shading's lightest and darkest, the hatch's ground and
// lines, the same twice for the others), and its words, in UTF-8 (to be freed by the caller).
EMSCRIPTEN_KEEPALIVE char* newton_web_legend(int facts) {
    if (!prepared.ready) {
        return nullptr;
    }
    const int cap = prepared.text_map.grid.step_cap;
    std::string text;
    for (const newton::explain::LegendEntry& entry :
         newton::explain::legend_entries(picture_roots, facts_of_bits(facts), cap, prepared.problem.start_re,
                                         prepared.problem.start_im, picture_method)) {
        const bool shading = entry.swatch == newton::explain::Swatch::shading;
        const bool hatch = entry.swatch == newton::explain::Swatch::hatch;
        text += std::to_string(static_cast<int>(entry.swatch));
        for (const newton::explain::Rgb colour :
             {shading ? newton::explain::shaded_colour(entry.colour, 1, cap) : entry.colour,
              shading ? newton::explain::shaded_colour(entry.colour, cap, cap)
              : hatch ? newton::explain::hatch_colour(entry.colour)
                      : entry.colour}) {
            text += " " + std::to_string(colour.r) + " " + std::to_string(colour.g) + " " + std::to_string(colour.b);
        }
        text += ' ' + newton::cp1251_to_utf8(newton::explain::picture_text(entry)) + '\n';
    }
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

// Rows first_row to first_row + row_count - 1 of a `size` x `size` picture of the square centred
// on centre_re + i centre_im with half width `half_width`, searched as the companion's picture
// is: for each pixel its colour into `rgb` (three bytes) and its root's index (or -1) into
// `roots`. Every band searches against the text map's roots, as the companion's picture does, and
// names the roots after those the picture's earlier rows in this worker met. Returns how many
// roots are named by then: more than the text map's where the rows met roots of their own, whose
// indices another worker's rows may give to other roots.
EMSCRIPTEN_KEEPALIVE int newton_web_basin_rows(float centre_re, float centre_im, float half_width, int size,
                                               int first_row, int row_count, std::uint8_t* rgb, int* roots) {
    if (!prepared.ready) {
        return 0;
    }
    newton::explain::MapGrid grid = prepared.text_map.grid;
    grid.square = {centre_re, centre_im, half_width};
    grid.columns = size;
    grid.rows = size;
    newton::explain::MapProblem problem = prepared.problem;
    problem.method_alone = picture_method;
    const newton::explain::StartPointMap band = newton::explain::build_start_point_map(
        problem, grid, picture_roots, first_row, row_count, 1, static_cast<int>(prepared.text_map.roots.size()));
    band_roots.clear();
    for (std::size_t root = picture_roots.size(); root < band.roots.size(); ++root) {
        for (std::size_t i = 0; i < band.cells.size(); ++i) {
            if (band.cells[i].root == static_cast<int>(root)) {
                band_roots.push_back({band.roots[root].re, band.roots[root].im, static_cast<int>(i)});
                break;
            }
        }
    }
    picture_roots = band.roots;
    const std::vector<newton::explain::Rgb> colours = newton::explain::root_colours(band.roots);
    band_facts = facts_bits(band.facts);
    for (std::size_t i = 0; i < band.cells.size(); ++i) {
        const newton::explain::MapCell& cell = band.cells[i];
        const int column = static_cast<int>(i % static_cast<std::size_t>(size));
        const int row = first_row + static_cast<int>(i / static_cast<std::size_t>(size));
        const newton::explain::Rgb colour = newton::explain::cell_pixel(cell, colours, grid.step_cap, column, row);
        rgb[3 * i] = colour.r;
        rgb[3 * i + 1] = colour.g;
        rgb[3 * i + 2] = colour.b;
        roots[i] = cell.root;
    }
    return static_cast<int>(band.roots.size());
}

// How many roots the last band named first, beyond those the picture's rows had named before.
EMSCRIPTEN_KEEPALIVE int newton_web_band_root_count() { return static_cast<int>(band_roots.size()); }

// The last band's root `index` of those: its real and imaginary parts into `out`; returns the
// first of the band's cells that met it, row by row.
EMSCRIPTEN_KEEPALIVE int newton_web_band_root(int index, float* out) {
    const MetRoot& root = band_roots.at(static_cast<std::size_t>(index));
    out[0] = root.re;
    out[1] = root.im;
    return root.cell;
}

// The current picture's roots named afresh: the text map's, then each of the `count` points
// (re, im pairs in `points`) that the picture's bands, shared among workers, met first, in the
// order of the cells that met them, as one search of the rows in order names them.
EMSCRIPTEN_KEEPALIVE int newton_web_name_roots(const float* points, int count) {
    picture_roots = prepared.text_map.roots;
    for (int k = 0; k < count; ++k) {
        newton::explain::name_root(picture_roots, prepared.problem.typed, points[2 * k], points[2 * k + 1]);
    }
    return static_cast<int>(picture_roots.size());
}

// The companion's PNG picture of `width` x `height` pixels of the square centred on
// centre_re + i centre_im with half width `half_width` (on the shorter side), as its --picture
// writes it for that window (where `method` is not 0, with its --method-basins): the file's bytes
// (to be freed by the caller), their count into `size`; null where nothing ran.
EMSCRIPTEN_KEEPALIVE unsigned char* newton_web_saved_picture(float centre_re, float centre_im, float half_width,
                                                             int width, int height, int method, int* size) {
    if (!prepared.ready) {
        return nullptr;
    }
    newton::explain::MapProblem problem = prepared.problem;
    problem.method_alone = method != 0;
    const newton::explain::MadePicture made = newton::explain::make_picture(
        problem, prepared.text_map, {centre_re, centre_im, half_width}, width, height,
        [&problem](const newton::explain::MapGrid& grid, const std::vector<newton::explain::MapRoot>& known) {
            return newton::explain::build_start_point_map(problem, grid, known);
        });
    const newton::explain::PictureSubject subject{problem.typed, problem.start_re, problem.start_im};
    const std::vector<unsigned char> bytes =
        newton::explain::encode_png(newton::explain::draw_picture(made.plan, made.basins, subject));
    auto* copy = static_cast<unsigned char*>(std::malloc(bytes.size()));
    if (copy != nullptr) {
        std::memcpy(copy, bytes.data(), bytes.size());
        *size = static_cast<int>(bytes.size());
    }
    return copy;
}

// The companion's course and verdicts when its searches start from re + i im, as its start point
// option gives them, without the blank lines around them (its whole output where it wrote no
// course), as UTF-8 (to be freed by the caller); null where nothing ran.
EMSCRIPTEN_KEEPALIVE char* newton_web_course(float re, float im) {
    if (!prepared.ready) {
        return nullptr;
    }
    std::FILE* input = fmemopen(prepared.input.data(), prepared.input.size(), "r");
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* output = open_memstream(&text, &length);
    if (input == nullptr || output == nullptr) {
        return nullptr;
    }
    newton::explain::CompanionOptions options;
    options.start_given = true;
    options.start_clicked = true;
    options.start_re = re;
    options.start_im = im;
    newton::explain::SectionBounds bounds;
    newton::explain::run_companion(input, newton::Console{output, output, false}, options, false, &bounds);
    std::fclose(input);
    std::fclose(output);
    if (text == nullptr || bounds.course < 0) {
        return text;
    }
    const auto from = static_cast<std::size_t>(bounds.course);
    const std::size_t to = bounds.map < 0 ? length : static_cast<std::size_t>(bounds.map);
    const std::string_view course = trimmed(std::string_view(text).substr(from, to - from));
    std::memmove(text, course.data(), course.size());
    text[course.size()] = '\0';
    return text;
}

}  // extern "C"
// NOLINTEND(readability-identifier-naming)
