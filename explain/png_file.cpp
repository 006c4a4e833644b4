#include "explain/png_file.h"

#include <png.h>

#include <cstring>

namespace newton::explain {

bool png_available() { return true; }

bool write_png(const std::string& path, const Raster& raster) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(raster.width);
    image.height = static_cast<png_uint_32>(raster.height);
    image.format = PNG_FORMAT_RGB;
    static_assert(sizeof(Rgb) == 3, "the pixels are handed to libpng as they lie");
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, raster.pixels.data(),
                                                 static_cast<png_int_32>(raster.width * 3), nullptr) != 0;
    png_image_free(&image);
    return written;
}

}  // namespace newton::explain
