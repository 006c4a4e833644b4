// The console on POSIX systems: the texts are converted from Windows-1251 into the character set
// of the locale named in the environment, through iconv, and written as UTF-8 where iconv cannot
// (no converter for the locale, or none at all).

#include <iconv.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "console/colour_choice.h"
#include "console/console.h"
#include "console/cp1251_utf8.h"
#include "console/echo.h"
#include "console/stream_write.h"
#include "console/text_encoding_posix.h"

namespace newton {
namespace {

iconv_t converter = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
bool converter_chosen = false;

// The locale that sets the character type: the first of LC_ALL, LC_CTYPE and LANG that is set.
const char* environment_locale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name != nullptr && name[0] != '\0') {
            return name;
        }
    }
    return "C";
}

// Chosen once, on first use, for the environment as it is then.
iconv_t text_converter() {
    if (!converter_chosen) {
        converter = open_text_converter(locale_charset(environment_locale()));
        converter_chosen = true;
    }
    return converter;
}

}  // namespace

void open_console() {
    text_converter();
    // A reader that has gone away, or a file that has reached its size limit (ulimit -f), is a
    // failed write to report, not a reason to die silently.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void print_text(std::FILE* stream, const char* text) {
    for_each_text_piece(text, [stream](std::string_view source) {
        char buffer[CONVERTED_TEXT_SIZE];
        std::optional<std::size_t> length;
        if (const iconv_t descriptor = text_converter(); is_open(descriptor)) {
            length = convert_text(descriptor, source, buffer, sizeof buffer);
        }
        if (!length) {
            length = cp1251_to_utf8(source, buffer, sizeof buffer);
        }
        write_and_flush(stream, buffer, *length);
    });
}

void write_plain(std::FILE* stream, std::string_view ascii) { write_and_flush(stream, ascii.data(), ascii.size()); }

void end_line(std::FILE* stream) { write_and_flush(stream, "\n", 1); }

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

bool write_found_reader_gone() { return errno == EPIPE; }

EchoCharset echo_charset() {
    const std::string charset = locale_charset(environment_locale());
    if (is_utf8_charset(charset)) {
        return {.utf8 = true, .high_bytes_shown = {}};
    }
    // Where the texts fall back to UTF-8, typed bytes of another set would mix encodings on a line.
    if (!is_open(text_converter())) {
        return {};
    }
    return {.utf8 = false, .high_bytes_shown = shown_high_bytes(charset)};
}

bool supports_colour(std::FILE* stream) {
    return isatty(fileno(stream)) == 1 && environment_allows_colour(std::getenv("NO_COLOR")) &&
           terminal_type_has_colour(std::getenv("TERM"), std::getenv("COLORTERM"));
}

}  // namespace newton
