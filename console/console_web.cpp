// The console in the browser edition, built with emscripten. The page (or node, where the module
// runs as a console program) is the terminal: it is given the texts as UTF-8 and shows them as
// they are. The host is the object Module.newtonHost of the page's script or the node runner:
//   write(descriptor, bytes)  takes what goes to standard output (1) or standard error (2);
//   colour                    whether the terminal shows colour sequences.

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "console/console.h"
#include "console/cp1251.h"
#include "console/echo.h"

// NOLINTBEGIN: the host's functions are JavaScript, written in emscripten's macros.
EM_JS(void, newton_host_write, (int descriptor, const char* bytes, std::size_t size),
      { Module.newtonHost.write(descriptor, HEAPU8.slice(bytes, bytes + size)); });
EM_JS(int, newton_host_colour, (), { return Module.newtonHost.colour ? 1 : 0; });
// NOLINTEND

namespace newton {
namespace {

int write_error = 0;  // first_write_error()

void note_write_error() {
    if (write_error == 0) {
        write_error = errno;
    }
}

// Standard output and standard error go to the host; any other stream (a run captured in memory)
// is written as a file.
void write_bytes(std::FILE* stream, const char* bytes, std::size_t size) {
    if (stream == stdout || stream == stderr) {
        std::fflush(stream);
        newton_host_write(stream == stdout ? 1 : 2, bytes, size);
        return;
    }
    const bool written = std::fwrite(bytes, 1, size, stream) == size;
    if (std::fflush(stream) != 0 || !written) {
        note_write_error();
    }
}

}  // namespace

void open_console() {}

void print_text(std::FILE* stream, const char* text) {
    char utf8[TEXT_BUFFER_SIZE * 2];
    std::size_t length = 0;
    for (const char byte : std::string_view(text, strnlen(text, TEXT_BUFFER_SIZE - 1))) {
        unsigned code = cp1251_to_unicode(static_cast<unsigned char>(byte));
        if (code == 0) {
            code = '?';
        }
        if (code < 0x80) {
            utf8[length++] = static_cast<char>(code);
        } else {  // every letter of the texts lies below U+0800
            utf8[length++] = static_cast<char>(0xC0U | (code >> 6U));
            utf8[length++] = static_cast<char>(0x80U | (code & 0x3FU));
        }
    }
    write_bytes(stream, utf8, length);
}

void write_plain(std::FILE* stream, std::string_view ascii) { write_bytes(stream, ascii.data(), ascii.size()); }

void end_line(std::FILE* stream) { write_bytes(stream, "\n", 1); }

// The page shows a picture's progress on the picture itself.
bool is_terminal(std::FILE* /*stream*/) { return false; }

int first_write_error() { return write_error; }

EchoCharset echo_charset() { return {.utf8 = true, .high_bytes_shown = {}}; }

bool supports_colour(std::FILE* stream) { return stream == stdout && newton_host_colour() != 0; }

}  // namespace newton
