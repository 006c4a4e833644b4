#pragma once

// A raster as the bytes of an 8-bit RGB PNG file, written without a library: its image data in
// deflate's stored blocks (no compression), for a build that has no libpng (the browser's), where
// the file is made to be saved once.

#include <vector>

#include "explain/picture_canvas.h"

namespace newton::explain {

std::vector<unsigned char> encode_png(const Raster& raster);

}  // namespace newton::explain
