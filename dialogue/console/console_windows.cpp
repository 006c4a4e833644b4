// The console on Windows. The texts are read as Windows-1251 explicitly: CharToOemA would read
// them in the system's ANSI code page and garble them on a Western system. On a console they are
// written as UTF-16, which shows Cyrillic whatever the console's code page; to a file or a pipe
// they are written in the OEM code page, as CharToOemA would give them on a Russian system.

#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "dialogue/console/colour_choice.h"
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

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace {

HANDLE coloured_console = nullptr;
DWORD mode_before_colour = 0;

void restore_console_mode() { SetConsoleMode(coloured_console, mode_before_colour); }

}  // namespace

// Only a console that accepts virtual terminal processing (Windows 10 on) reads colour sequences;
// the console of older Windows would show them as text, and a file or a pipe never gets them. The
// console's mode is given back at the exit.
bool supports_colour(std::FILE* stream) {
    HANDLE console = console_of(stream);
    if (console == nullptr || !environment_allows_colour(std::getenv("NO_COLOR"))) {
        return false;
    }
    if (console == coloured_console) {
        return true;
    }
    DWORD mode = 0;
    if (GetConsoleMode(console, &mode) == 0) {
        return false;
    }
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
        return true;
    }
    if (SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        return false;
    }
    if (coloured_console == nullptr) {
        coloured_console = console;
        mode_before_colour = mode;
        std::atexit(restore_console_mode);
    }
    return true;
}

}  // namespace newton
