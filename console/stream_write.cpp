/*
 * Writes and flushes in one step; on a failure it either ends the program at once, where a status
 * was set for a reader that has gone, or keeps the first nonzero errno.
 */
#include "console/stream_write.h"

#include <cerrno>
#include <cstdlib>

#include "console/console.h"

namespace newton {
namespace {

int write_error = 0;          // first_write_error()
int reader_gone_status = -1;  // end_when_reader_gone(), or -1

}  // namespace

void write_and_flush(std::FILE* stream, const char* bytes, std::size_t size) {
    const bool written = std::fwrite(bytes, 1, size, stream) == size;
    // The flush stands first so that it runs after a short write too.
    if (std::fflush(stream) != 0 || !written) {
        if (reader_gone_status >= 0 && write_found_reader_gone()) {
            std::_Exit(reader_gone_status);  // nothing buffered is flushed: the reader has gone
        }
        if (write_error == 0) {
            write_error = errno;
        }
    }
}

int first_write_error() { return write_error; }

void end_when_reader_gone(int status) { reader_gone_status = status; }

}  // namespace newton
