// The console on Windows. The texts are read as Windows-1251 explicitly: CharToOemA would read
// them in the system's ANSI code page and garble them on a Western system. On a console they are
// written as UTF-16, which shows Cyrillic whatever the console's code page; to a file or a pipe
// they are written in the OEM code page, as CharToOemA would give them on a Russian system.
// Where the OEM code page has no Cyrillic (437, 850 on a Western system), a file or a pipe gets
// UTF-8 instead, as on Linux, rather than a '?' for every letter: a new, empty file starts with a
// byte order mark, by which Windows editors tell UTF-8; a pipe and a file appended to get none.

#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <string_view>

#include "console/colour_choice.h"
#include "console/console.h"
#include "console/cp1251.h"
#include "console/echo.h"
#include "console/stream_write.h"

namespace newton {
namespace {

constexpr UINT SOURCE_CODE_PAGE = 1251;
constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

enum class FileEncoding { unknown, oem, utf8 };
FileEncoding file_encoding = FileEncoding::unknown;

// The streams written to so far that are not consoles: the byte order mark is decided at the first
// write only (standard output and error, and one more for good measure).
std::FILE* started_streams[3] = {};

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

// Every Cyrillic letter of Windows-1251.
constexpr int LETTER_COUNT = [] {
    int count = 0;
    for (const Cp1251Letters& letters : CP1251_LETTERS) {
        count += static_cast<int>(letters.last_code - letters.first_code + 1);
    }
    return count;
}();

// UTF-8 where the OEM code page cannot hold every letter the texts use, and where it is UTF-8.
FileEncoding encoding_for_files() {
    if (file_encoding == FileEncoding::unknown) {
        wchar_t wide[LETTER_COUNT] = {};
        int characters = 0;
        for (const Cp1251Letters& letters : CP1251_LETTERS) {
            for (unsigned code = letters.first_code; code <= letters.last_code; ++code) {
                wide[characters++] = static_cast<wchar_t>(code);
            }
        }
        char oem[LETTER_COUNT * 2] = {};
        BOOL used_default = FALSE;
        const bool utf8 = GetOEMCP() == CP_UTF8;
        const int converted = utf8 ? 0
                                   : WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide, characters, oem,
                                                         sizeof oem, nullptr, &used_default);
        file_encoding =
            utf8 || converted != characters || used_default != FALSE ? FileEncoding::utf8 : FileEncoding::oem;
    }
    return file_encoding;
}

// A new, empty file: not a pipe, not a device, not a file with something in it already.
bool is_empty_file(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));  // NOLINT(performance-no-int-to-ptr)
    LARGE_INTEGER size{};
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileSizeEx(handle, &size) != 0 && size.QuadPart == 0;
}

// Before the first byte to a file or a pipe in UTF-8: the byte order mark, where the file is new.
void start_stream(std::FILE* stream) {
    for (std::FILE*& started : started_streams) {
        if (started == stream) {
            return;
        }
        if (started == nullptr) {
            started = stream;
            if (encoding_for_files() == FileEncoding::utf8 && GetOEMCP() != CP_UTF8 && is_empty_file(stream)) {
                std::fwrite(BYTE_ORDER_MARK, 1, sizeof BYTE_ORDER_MARK - 1, stream);
            }
            return;
        }
    }
}

void write_bytes(std::FILE* stream, const char* bytes, std::size_t size) {
    if (console_of(stream) == nullptr) {
        start_stream(stream);
    }
    write_and_flush(stream, bytes, size);
}

}  // namespace

void open_console() {}

void print_text(std::FILE* stream, const char* text) {
    for_each_text_piece(text, [stream](std::string_view piece) {
        wchar_t wide[TEXT_BUFFER_SIZE] = {};
        const int characters = MultiByteToWideChar(SOURCE_CODE_PAGE, 0, piece.data(), static_cast<int>(piece.size()),
                                                   wide, TEXT_BUFFER_SIZE);
        if (HANDLE console = console_of(stream)) {
            std::fflush(stream);
            DWORD written = 0;
            WriteConsoleW(console, wide, static_cast<DWORD>(characters), &written, nullptr);
            return;
        }
        // Every character of the texts is one byte in an OEM code page that holds Cyrillic, two in UTF-8.
        const UINT code_page = encoding_for_files() == FileEncoding::utf8 ? CP_UTF8 : CP_OEMCP;
        char encoded[TEXT_BUFFER_SIZE * 3] = {};
        const int bytes =
            WideCharToMultiByte(code_page, 0, wide, characters, encoded, sizeof encoded, nullptr, nullptr);
        write_bytes(stream, encoded, static_cast<std::size_t>(bytes > 0 ? bytes : 0));
    });
}

void write_plain(std::FILE* stream, std::string_view ascii) { write_bytes(stream, ascii.data(), ascii.size()); }

void end_line(std::FILE* stream) { write_bytes(stream, "\n", 1); }

// A pipe whose reader has closed it: WriteFile fails with ERROR_NO_DATA (the pipe is being closed)
// or ERROR_BROKEN_PIPE, which the C runtime turns into EPIPE.
bool write_found_reader_gone() {
    const DWORD error = GetLastError();
    return errno == EPIPE || error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
}

EchoCharset echo_charset() { return {}; }

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace {

HANDLE coloured_console = nullptr;
DWORD mode_before_colour = 0;

void restore_console_mode() { SetConsoleMode(coloured_console, mode_before_colour); }

// Wine's console takes the virtual terminal mode, says it has it, and shows the sequences as text.
bool is_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

bool is_terminal(std::FILE* stream) { return console_of(stream) != nullptr; }

// Only a console that renders virtual terminal sequences (Windows 10 on) gets colour: one that
// keeps the mode once it is set, and never Wine's. The console of older Windows would show them
// as text, and a file or a pipe never gets them. The console's mode is given back at the exit.
bool supports_colour(std::FILE* stream) {
    HANDLE console = console_of(stream);
    if (console == nullptr || !environment_allows_colour(std::getenv("NO_COLOR")) || is_wine()) {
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
    // The console's own answer: one that does not render the sequences drops the mode or refuses it.
    DWORD kept = 0;
    if (SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0 ||
        GetConsoleMode(console, &kept) == 0 || (kept & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        SetConsoleMode(console, mode);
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
