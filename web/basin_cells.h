#pragma once

// The search of one picture cell, as the companion's map searches its cells: the run's Newton
// search on the run's coefficients from the cell's point with the map's step limit, its end point
// judged as a root line is and taken for the nearest of the map's roots.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dialogue/dialogue.h"
#include "explain/start_point_map.h"

namespace newton::web {

struct BasinCell {
    int root = explain::NO_ROOT;  // index into the map's roots
    int steps = 0;
};

struct Iterate {
    single re = 0;
    single im = 0;
};

// Point `position` of `grid_size` grid points spread over [centre - half_width, centre + half_width]
// as the map spreads its columns: the ends on the ends, the middle one (for an odd count) on the
// centre.
single grid_point(single centre, single half_width, int grid_size, int position);

class BasinSearch {
public:
    BasinSearch(const TypedPolynomial& typed, single tolerance, int scale_exponent, const explain::StartPointMap& map);
    BasinCell from(single re, single im);
    std::vector<Iterate> course(single re, single im);

private:
    bool confirmed(single re, single im);

    const TypedPolynomial& typed_;
    const explain::StartPointMap& map_;
    SolverState state_;
    // The searches of a picture end on few distinct points: each is judged once.
    std::unordered_map<std::uint64_t, bool> judged_;
};

}  // namespace newton::web
