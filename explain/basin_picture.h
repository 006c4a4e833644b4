#pragma once

// The picture of the basins as pixels, exactly the size asked for, as its plan lays it out (see
// picture_layout.h): the basins, one pixel per cell, with the roots and the start point marked,
// framed by the axes, the title above and the legend below. Plain data: a PNG file or a browser's
// canvas is made from it.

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

// The whole picture of `plan`, its basins searched on `plan.grid`, its legend theirs.
Raster draw_picture(const PicturePlan& plan, const StartPointMap& basins, const PictureSubject& subject);

}  // namespace newton::explain
