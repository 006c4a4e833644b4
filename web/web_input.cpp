#include "web/web_input.h"

#include <emscripten/emscripten.h>
#include <sys/types.h>

// NOLINTBEGIN: the host's function is JavaScript, written in emscripten's macros.
// Up to `size` bytes into `buffer`; 0 at the end of the input.
EM_ASYNC_JS(int, newton_host_read, (char* buffer, int size), {
    const bytes = await Module.newtonHost.read(size);
    if (!bytes) {
        return 0;
    }
    const length = Math.min(bytes.length, size);
    HEAPU8.set(bytes.subarray(0, length), buffer);
    return length;
});
// What is left of a line the host handed over in part goes with the dialogue that read the rest.
EM_JS(void, newton_host_drop_line, (), {
    if (Module.newtonHost.dropLine) {
        Module.newtonHost.dropLine();
    }
});
// NOLINTEND

namespace newton::web {
namespace {

ssize_t read_host(void* /*cookie*/, char* buffer, std::size_t size) {
    return newton_host_read(buffer, static_cast<int>(size));
}

// A dialogue ends its line: where it stopped reading within one (a refusal of an over-long number,
// say), the rest of that line is dropped with what the stream itself holds of it, so that the next
// dialogue starts on the next line, as a program started again would.
int close_host(void* /*cookie*/) {
    newton_host_drop_line();
    return 0;
}

}  // namespace

std::FILE* open_host_input() {
    cookie_io_functions_t functions{};
    functions.read = read_host;
    functions.close = close_host;
    return fopencookie(nullptr, "r", functions);
}

}  // namespace newton::web
