// The build found no libpng: the companion says so where a picture is asked for.

#include <cerrno>

#include "explain/png_file.h"

namespace newton::explain {

bool png_available() { return false; }

int write_png(const std::string& /*path*/, const Raster& /*raster*/) { return ENOSYS; }

}  // namespace newton::explain
