#pragma once

// Where Newton's method leads from each point of a square of the complex plane: a grid of start
// points, each searched on the run's polynomial with the run's arithmetic and a cap of its own,
// apart from the run's state and total. A cell reaches a root where its search ends on a point
// the verdict confirms, as a root line of the report is judged. Plain data, no output: the text
// map, the picture and a browser's canvas are all drawn from it.

#include <functional>
#include <vector>

#include "explain/work_meter.h"
#include "solver/solver_observer.h"
#include "solver/solver_state.h"
#include "solver/verdict.h"

namespace newton::explain {

// A map's search ends after this many steps in a row in rounding noise, where singles cannot tell
// its iterates from a root: near a multiple root it would wander there to the cap, and the point
// it stops at tells no more. A search towards a simple root leaves the noise in a step or two.
inline constexpr int MAP_NOISE_STEPS = 8;

// The most roots the map tells apart, one letter each.
inline constexpr int MAP_LETTERS = 26;
inline constexpr int NO_ROOT = -1;

// The letter that names root `index` (below MAP_LETTERS) in the text map and the picture's legend.
inline char root_letter(int index) { return static_cast<char>('A' + index); }
static_assert('A' + MAP_LETTERS - 1 == 'Z', "a letter for every root the map tells apart");

struct ReportedRoot {
    single re = 0;
    single im = 0;
    bool marked = false;  // the report marks the line
};

struct MapRoot {
    single re = 0;
    single im = 0;
    std::vector<int> slots;         // the report's root lines that show it; empty if the report has none
    std::vector<int> marked_slots;  // lines near it that carry the accuracy mark
    // Taken as real by the run's real-or-pair decision: told as the report tells it, with 0i.
    bool real = false;
    // Where it is a cluster of roots that singles cannot tell apart, the disc that holds them.
    bool cluster = false;
    extended center_re = 0;
    extended center_im = 0;
    extended radius = 0;
    extended reach = 0;  // how far from it a point stands for the cluster (RootJudgement::reach)
};

// The square [centre - half_width, centre + half_width] on both axes; or, where half_height is
// not 0, a rectangle that reaches half_height up and down (a picture with square pixels).
struct MapSquare {
    single centre_re = 0;
    single centre_im = 0;
    single half_width = 0;
    single half_height = 0;
};

// Column 0 is at the square's left edge and the last column at its right, row 0 at its top and
// the last row at its bottom; at least two of each.
struct MapGrid {
    MapSquare square;
    int columns = 0;
    int rows = 0;
    int step_cap = 0;
};

struct MapCell {
    int root = NO_ROOT;  // index into the map's roots
    int steps = 0;       // Newton corrections the search made
    // How it ended, as a search of the run ends; cap_reached is the map's cap (near a multiple root
    // the corrections may never fall below the tolerance, as in the run), or MAP_NOISE_STEPS.
    SearchEnd end = SearchEnd::cap_reached;
    // Ended after MAP_NOISE_STEPS steps in rounding noise; its root is then the cluster whose disc
    // holds its end point, where one does.
    bool in_noise = false;
    // A value left the single range, and the search went on in the extended type from the last point
    // singles held (steps and end are then the whole search's); its root is the one it reached.
    bool continued = false;
};

// What the map searches: the polynomial the run's first search was given (the typed one, or the
// typed one times the power of two of a run made again in the single range) with the run's
// squared tolerance, and the typed polynomial that judges the end points.
struct MapProblem {
    SolverState searched;
    TypedPolynomial typed;
    single start_re = START_POINT.re;  // the run's start point
    single start_im = START_POINT.im;
    // Newton's method itself: every search in the extended type alone (extended_search.h), a cell
    // reaching a root only where the tolerance ends its search.
    bool method_alone = false;
};

// What a map's searches met beyond the roots they reached, gathered with its cells: its legends
// tell it.
struct MapFacts {
    bool overflow = false;        // a search that reached no root went beyond the single range
    bool underflow = false;       // one whose |p'(z)|^2 fell below it
    std::vector<bool> noise;      // by root: a search stopped in the rounding noise about it
    std::vector<bool> continued;  // by root: a search went on in the extended type and reached it
    // The method alone: a search the cap stopped while its steps shrank by a steady ratio, as they do
    // towards a multiple root.
    bool linear = false;
};
bool noise_about(const MapFacts& facts, int root);
bool any_noise(const MapFacts& facts);
bool continued_to(const MapFacts& facts, int root);
// The first root a continued search reached, or NO_ROOT.
int first_continued(const MapFacts& facts);
// `facts` and `more` together, as of one map.
void add_facts(MapFacts& facts, const MapFacts& more);

struct StartPointMap {
    MapGrid grid;
    std::vector<MapCell> cells;  // row by row from the top
    MapFacts facts;              // of these cells
    std::vector<MapRoot> roots;  // the report's confirmed roots in slot order, then the others found
    int start_row = -1;          // the cell nearest the start point; -1 where it lies outside
    int start_column = -1;
    bool method_alone = false;  // searched as the problem's method_alone says

    [[nodiscard]] const MapCell& cell(int row, int column) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns) +
                     static_cast<std::size_t>(column)];
    }
};

// The report's confirmed roots, one entry for each root however many lines show it, in slot
// order. `reported` holds the report's root lines x1, x2, ... in order.
std::vector<MapRoot> confirmed_roots(const TypedPolynomial& typed, const std::vector<ReportedRoot>& reported);

// The square the map shows by default: the smallest of 1, 2, 2.5 and 5 times a power of ten that
// reaches a quarter beyond every root in `roots` and the start point, centred on 0.
MapSquare square_around(const std::vector<MapRoot>& roots, single start_re, single start_im);

// Searches from every cell of `grid`. The roots begin with `roots` (the report's confirmed ones,
// or another map's, so that two maps name the same roots alike), and a root first met in a cell
// is added after them.
// Where `row_count` is given, only the rows first_row to first_row + row_count - 1 are searched
// and `cells` holds just those (a browser draws its picture so, as the rows come). The searches
// run on up to `threads` threads; the map is the same for any number.
// `searched_roots`, where given, is how many of `roots` the searches know: the rest are roots that
// earlier rows of the same map met, which only name the cells' roots (see build_in_bands).
// The searches' work is added to `meter`, where given; they throw WorkBeyondLimit beyond its limit.
StartPointMap build_start_point_map(const MapProblem& problem, const MapGrid& grid, std::vector<MapRoot> roots,
                                    int first_row = 0, int row_count = -1, int threads = 1, int searched_roots = -1,
                                    WorkMeter* meter = nullptr);

// The same map as build_start_point_map over every row, built `band_rows` rows at a time (taken up
// to whole bands of a thread's rows), with `after_band(rows_done)` called after each: every band
// searches against `roots`, and names its cells' roots after those the bands before it met; the
// work `meter` counts is the map's at once.
StartPointMap build_in_bands(const MapProblem& problem, const MapGrid& grid, const std::vector<MapRoot>& roots,
                             int band_rows, int threads, const std::function<void(int rows_done)>& after_band,
                             WorkMeter* meter = nullptr);

// The root of `roots` that a search ending at re + i im on the root stands for, as a map names it:
// one of them, or a new one added to them; NO_ROOT where none is (the point is no root, or no
// letter is left). Maps built apart in pieces name their roots alike so, in the order of the cells.
int name_root(std::vector<MapRoot>& roots, const TypedPolynomial& typed, single re, single im);

// Notes the report's lines that were not confirmed but lie by a root of the map, as its marked
// lines.
void attach_marked_lines(StartPointMap& map, const TypedPolynomial& typed, const std::vector<ReportedRoot>& reported);

// The index of the grid line nearest `value` on an axis of `count` lines whose line 0 lies at
// `first` and whose last at `last` (either way up), or -1 where it lies outside. The text map's
// start cell and the picture's marks are placed so.
int nearest_line(single value, single first, single last, int count);

// The real part of a column and the imaginary part of a row.
single column_re(const MapGrid& grid, int column);
single row_im(const MapGrid& grid, int row);

}  // namespace newton::explain
