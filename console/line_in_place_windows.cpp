#include <io.h>
#include <windows.h>

#include "console/line_in_place.h"

namespace newton {

int terminal_columns(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    if (descriptor < 0) {
        return 0;
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));  // NOLINT(performance-no-int-to-ptr)
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (handle == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(handle, &info) == 0) {
        return 0;
    }
    return info.srWindow.Right - info.srWindow.Left + 1;
}

// A Windows console program is never stopped and continued.
void watch_continues(bool /*watch*/) {}
unsigned long continues_seen() { return 0; }

}  // namespace newton
