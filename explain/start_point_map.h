#pragma once

// Where Newton's method leads from each point of a square of the complex plane: a fixed grid of
// start points, each searched on the typed polynomial with the run's arithmetic and a cap of its
// own, apart from the run's state and total. A cell reaches a root where its search ends on a
// point the verdict confirms, as a root line of the report is judged.

#include <vector>

#include "solver/verdict.h"

namespace newton::explain {

// Two columns for each row, so that a cell of a terminal (about twice as tall as wide) covers a
// square of the plane.
inline constexpr int MAP_COLUMNS = 41;
inline constexpr int MAP_ROWS = 21;
inline constexpr int MAP_STEP_CAP = 100;
// The most roots the map tells apart, one letter each.
inline constexpr int MAP_LETTERS = 26;
inline constexpr int NO_ROOT = -1;

struct ReportedRoot {
    single re = 0;
    single im = 0;
};

struct MapRoot {
    single re = 0;
    single im = 0;
    std::vector<int> slots;  // the report's root lines that show it; empty if the report has none
};

struct StartPointMap {
    // The square [-half_width, half_width] on both axes; column c is at real part
    // (c - 20) * half_width / 20, row r (from the top) at imaginary part (10 - r) * half_width / 10.
    single half_width = 0;
    int cells[MAP_ROWS][MAP_COLUMNS] = {};  // index into roots, or NO_ROOT
    int start_row = 0;                      // the cell of the fixed start point 1 + 1i
    int start_column = 0;
    std::vector<MapRoot> roots;  // the report's confirmed roots in slot order, then the others found
};

// `reported` holds the report's root lines x1, x2, ... in order; `tolerance` is the squared one.
// The searches run on the typed coefficients times 2^scale_exponent, as the run's did.
StartPointMap build_start_point_map(const TypedPolynomial& typed, single tolerance,
                                    const std::vector<ReportedRoot>& reported, int scale_exponent = 0);

// The real part of a column and the imaginary part of a row.
single column_re(single half_width, int column);
single row_im(single half_width, int row);

}  // namespace newton::explain
