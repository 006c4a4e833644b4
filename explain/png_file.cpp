#include "explain/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "explain/file_replacement.h"

namespace newton::explain {

bool png_available() { return true; }

int write_png(const std::string& path, const Raster& raster) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(raster.width);
    image.height = static_cast<png_uint_32>(raster.height);
    image.format = PNG_FORMAT_RGB;
    static_assert(sizeof(Rgb) == 3, "the pixels are handed to libpng as they lie");
    const auto row_stride = static_cast<png_int_32>(raster.width * 3);
    // Encoded in memory first: libpng's own file writer removes the file it fails to finish, and
    // what was there before would be lost with it.
    png_alloc_size_t size = 0;
    if (png_image_write_get_memory_size(image, size, 0, raster.pixels.data(), row_stride, nullptr) == 0) {
        png_image_free(&image);
        return ENOMEM;
    }
    std::vector<unsigned char> bytes(size);
    const bool encoded =
        png_image_write_to_memory(&image, bytes.data(), &size, 0, raster.pixels.data(), row_stride, nullptr) != 0;
    png_image_free(&image);
    if (!encoded) {
        return ENOMEM;
    }
    return replace_file(path, bytes.data(), size);
}

}  // namespace newton::explain
