#include "console/stream_write.h"

#include <cerrno>

#include "console/console.h"

namespace newton {
namespace {

int write_error = 0;  // first_write_error()

}  // namespace

void write_and_flush(std::FILE* stream, const char* bytes, std::size_t size) {
    const bool written = std::fwrite(bytes, 1, size, stream) == size;
    if (std::fflush(stream) != 0 || !written) {
        if (write_error == 0) {
            write_error = errno;
        }
    }
}

int first_write_error() { return write_error; }

}  // namespace newton
