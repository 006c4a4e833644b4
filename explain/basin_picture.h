#pragma once

// The picture of the basins as pixels, exactly the size asked for, as its plan lays it out (see
// picture_layout.h): the basins, one pixel per cell, with the roots and the start point marked,
// framed by the axes, the title above and the legend below. Plain data: a PNG file or a browser's
// canvas is made from it.

#include <vector>

#include "explain/map_legend.h"
#include "explain/picture_canvas.h"
#include "explain/picture_layout.h"
#include "explain/start_point_map.h"

namespace newton::explain {

// What the picture is of: the typed polynomial and the searches' start point.
struct PictureSubject {
    TypedPolynomial polynomial;
    single start_re = START_POINT.re;
    single start_im = START_POINT.im;
};

// The basins alone, one pixel per cell of `map`, the roots and the start point marked, and where
// `letters`, each root's letter beside its mark.
Raster draw_basins(const StartPointMap& map, single start_re, single start_im, bool letters = false);

// The marks of `map`'s roots and of the start point on its basins drawn one pixel per cell, and
// where `letters`, each root's letter beside its mark.
void mark_basins(Canvas& canvas, const StartPointMap& map, single start_re, single start_im, bool letters);

// The whole picture of `plan`, its basins searched on `plan.grid`, its legend theirs; the roots'
// letters only beside the axes and the legend (in the basins alone they would cover them).
Raster draw_picture(const PicturePlan& plan, const StartPointMap& basins, const PictureSubject& subject);

// The whole picture of `plan` around `inner`, its basins as draw_basins draws them on `plan.grid`
// (as a browser gathers them from its workers), with this legend.
Raster frame_picture(const PicturePlan& plan, const Raster& inner, const std::vector<LegendEntry>& entries,
                     const PictureSubject& subject);

}  // namespace newton::explain
