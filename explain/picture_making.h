#pragma once

// The picture's basins and its plan, as the companion makes them from the same searches as its
// text map, naming the roots alike: planned for the legend of the text map's roots and searched
// once; where the roots and failures the searches met add to the legend, planned again if that
// keeps the basins' size, else the legend fitted to the room the plan left (fit_legend). The
// companion's file and the browser's saved picture are both made so.

#include <functional>
#include <vector>

#include "explain/picture_layout.h"
#include "explain/start_point_map.h"

namespace newton::explain {

struct MadePicture {
    PicturePlan plan;
    StartPointMap basins;
};

// The searches of the basins on `grid`, the roots they name beginning with `known`.
using BasinSearch = std::function<StartPointMap(const MapGrid& grid, const std::vector<MapRoot>& known)>;

// The picture of width x height pixels of `square` (the text map's own, or another one).
MadePicture make_picture(const MapProblem& problem, const StartPointMap& text_map, const MapSquare& square, int width,
                         int height, const BasinSearch& search);

}  // namespace newton::explain
