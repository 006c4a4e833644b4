// The console in the browser edition, built with emscripten. The page (or node, where the module
// runs as a console program) is the terminal: it is given the texts as UTF-8 and shows them as
// they are. The host is the object Module.newtonHost of the page's script or the node runner:
//   write(descriptor, bytes)  takes what goes to standard output (1) or standard error (2);
//   colour                    whether the terminal shows colour sequences.

#include <emscripten/emscripten.h>

#include <string_view>

#include "console/console.h"
#include "console/cp1251.h"
#include "console/cp1251_utf8.h"
#include "console/echo.h"
#include "console/stream_write.h"

// NOLINTBEGIN: the host's functions are JavaScript, written in emscripten's macros.
EM_JS(void, newton_host_write, (int descriptor, const char* bytes, std::size_t size),
      { Module.newtonHost.write(descriptor, HEAPU8.slice(bytes, bytes + size)); });
EM_JS(int, newton_host_colour, (), { return Module.newtonHost.colour ? 1 : 0; });
// NOLINTEND

namespace newton {
namespace {

// Standard output and standard error go to the host; any other stream (a run captured in memory)
// is written as a file.
void write_bytes(std::FILE* stream, const char* bytes, std::size_t size) {
    if (stream == stdout || stream == stderr) {
        std::fflush(stream);
        newton_host_write(stream == stdout ? 1 : 2, bytes, size);
        return;
    }
    write_and_flush(stream, bytes, size);
}

}  // namespace

void open_console() {}

void print_text(std::FILE* stream, const char* text) {
    for_each_text_piece(text, [stream](std::string_view piece) {
        char utf8[TEXT_BUFFER_SIZE * 2];
        write_bytes(stream, utf8, cp1251_to_utf8(piece, utf8, sizeof utf8));
    });
}

void write_plain(std::FILE* stream, std::string_view ascii) { write_bytes(stream, ascii.data(), ascii.size()); }

void end_line(std::FILE* stream) { write_bytes(stream, "\n", 1); }

// The page shows a picture's progress on the picture itself.
bool is_terminal(std::FILE* /*stream*/) { return false; }

// The page's terminal never goes away under a write.
bool write_found_reader_gone() { return false; }

EchoCharset echo_charset() { return {.utf8 = true, .high_bytes_shown = {}}; }

bool supports_colour(std::FILE* stream) { return stream == stdout && newton_host_colour() != 0; }

}  // namespace newton
