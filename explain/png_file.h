#pragma once

// The picture of the basins written as a PNG file, where the build found libpng.

#include <string>

#include "explain/picture_canvas.h"

namespace newton::explain {

// Whether this build can write PNG files.
bool png_available();

// Writes `raster` to `path` as an 8-bit RGB PNG, replacing the file whole or not at all (see
// replace_file); 0, or the errno value of what failed (ENOSYS where the build has no libpng).
int write_png(const std::string& path, const Raster& raster);

}  // namespace newton::explain
