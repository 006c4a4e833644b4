// The console on Windows. The texts are read as Windows-1251 explicitly: CharToOemA would read
// them in the system's ANSI code page and garble them on a Western system. On a console they are
// written as UTF-16, which shows Cyrillic whatever the console's code page; to a file or a pipe
// they are written in the OEM code page, as CharToOemA would give them on a Russian system.

#include <io.h>
#include <windows.h>

#include <cstring>

#include "dialogue/console/console.h"
#include "dialogue/cp1251.h"

namespace newton {
namespace {

constexpr UINT SOURCE_CODE_PAGE = 1251;

// The console behind a stream, or nullptr when the stream goes to a file or a pipe.
HANDLE console_of(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    if (descriptor < 0) {
        return nullptr;
    }
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));  // NOLINT(performance-no-int-to-ptr)
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

void write_bytes(std::FILE* stream, const char* bytes, std::size_t size) {
    std::fwrite(bytes, 1, size, stream);
    std::fflush(stream);
}

}  // namespace

void open_console() {}

void print_text(std::FILE* stream, const char* text) {
    const int length = static_cast<int>(strnlen(text, TEXT_BUFFER_SIZE - 1));
    wchar_t wide[TEXT_BUFFER_SIZE] = {};
    const int characters = MultiByteToWideChar(SOURCE_CODE_PAGE, 0, text, length, wide, TEXT_BUFFER_SIZE);
    if (HANDLE console = console_of(stream)) {
        std::fflush(stream);
        DWORD written = 0;
        WriteConsoleW(console, wide, static_cast<DWORD>(characters), &written, nullptr);
        return;
    }
    // Every character of the texts is one byte in any OEM code page; a missing one becomes '?'.
    char oem[TEXT_BUFFER_SIZE * 2] = {};
    const int bytes = WideCharToMultiByte(CP_OEMCP, 0, wide, characters, oem, sizeof oem, nullptr, nullptr);
    write_bytes(stream, oem, static_cast<std::size_t>(bytes > 0 ? bytes : 0));
}

void write_plain(std::FILE* stream, std::string_view ascii) { write_bytes(stream, ascii.data(), ascii.size()); }

void end_line(std::FILE* stream) { write_bytes(stream, "\n", 1); }

// The console of older Windows shows colour sequences as text.
bool supports_colour(std::FILE* /*stream*/) { return false; }

}  // namespace newton
