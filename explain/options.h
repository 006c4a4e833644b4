#pragma once

// The companion's command line: GNU-style long options, "--name=value" or "--name value", any
// unambiguous prefix of a name, "--" before the end of the options. Parsed by hand so that the
// Windows build needs no getopt.

#include <cstdint>
#include <string>
#include <vector>

#include "arithmetic/extended.h"
#include "solver/solver_state.h"

namespace newton::explain {

// The map's default size in cells, two columns for each row so that a terminal's cells (about
// twice as tall as wide) cover a square of the plane; its cap of steps per cell; the steps shown
// at each end of a long search; the picture's default size in pixels.
inline constexpr int DEFAULT_MAP_COLUMNS = 41;
inline constexpr int DEFAULT_MAP_ROWS = 21;
inline constexpr int DEFAULT_MAP_STEP_CAP = 100;
inline constexpr int DEFAULT_STEPS_AT_EACH_END = 5;
inline constexpr int DEFAULT_PICTURE_SIZE = 800;

// The limits of the values: the map with its labels stays within 80 columns; a cell's search
// stays short; a picture stays within memory a classroom machine has.
inline constexpr int MAX_MAP_COLUMNS = 65;
inline constexpr int MAX_MAP_ROWS = 99;
inline constexpr int MAX_MAP_STEP_CAP = 10000;
inline constexpr int MAX_STEPS_AT_EACH_END = 5000;
inline constexpr int MAX_PICTURE_SIZE = 4000;
inline constexpr int LEAST_MAP_SIZE = 3;
inline constexpr int LEAST_MAP_STEP_CAP = 1;
inline constexpr int LEAST_STEPS_AT_EACH_END = 0;
inline constexpr int LEAST_PICTURE_SIZE = 2;  // a grid has both its edges

inline constexpr int MAX_THREADS = 256;

struct Window {
    bool given = false;  // otherwise the map chooses a square around the roots and the start point
    single centre_re = 0;
    single centre_im = 0;
    single half_width = 0;
};

struct CompanionOptions {
    bool start_given = false;
    bool start_clicked = false;  // given by a click on the browser's picture
    // Without --start, the run's own.
    single start_re = START_POINT.re;
    single start_im = START_POINT.im;
    Window window;
    int map_columns = DEFAULT_MAP_COLUMNS;
    int map_rows = DEFAULT_MAP_ROWS;
    int map_step_cap = DEFAULT_MAP_STEP_CAP;
    int steps_at_each_end = DEFAULT_STEPS_AT_EACH_END;
    std::string picture;  // the PNG file to write, if any
    int picture_width = DEFAULT_PICTURE_SIZE;
    int picture_height = DEFAULT_PICTURE_SIZE;
    bool method_basins = false;  // the map and the picture of Newton's method alone, in the extended type
    int threads = 0;             // the threads the picture's searches share; 0: one a processor the program may run on
};

enum class OptionsAction { run, help, version, refuse };

struct OptionsOutcome {
    OptionsAction action = OptionsAction::run;
    CompanionOptions options;
    // For a refusal: the Windows-1251 reason, and the argument it is about (as typed); for one
    // beyond the work budget, the figures and how to lower them in lines of their own.
    const char* reason = nullptr;
    std::string argument;
    std::vector<std::string> details;
    std::string hint;  // the value with decimal points where it was refused for a decimal comma
};

// Whether a square of `cells` points a side, centred on centre_re + i centre_im and reaching
// `half_width` to each side, shows every point as a single of its own: neighbouring points lie at
// least the spacing of singles apart where it is widest, at the square's far corner. (Its corners
// must also be finite singles: see Window.)
bool window_tells_cells_apart(single centre_re, single centre_im, single half_width, int cells);

// Whether `window` suits a picture of width x height pixels, laid out with square pixels, the
// window's half width that of the shorter side and the longer side widened: every point of each
// axis a finite single, and neighbouring pixels along each axis singles of their own at the
// axis's far end. (Annotations only make the basins smaller, their pixels farther apart.)
enum class PictureWindow : std::uint8_t { fits, too_narrow, beyond_range };
PictureWindow picture_window(const Window& window, int width, int height);

// Refuses, before any work, options whose nominal work is beyond WORK_BUDGET at a cap above the
// default (work_budget.h).
OptionsOutcome parse_options(int argc, const char* const* argv);

}  // namespace newton::explain
