// The console on POSIX systems: the texts are converted from Windows-1251 into the character set
// of the locale named in the environment, through iconv, and written as UTF-8 where iconv cannot
// (no converter for the locale, or none at all).

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "dialogue/console/console.h"
#include "dialogue/console/text_encoding_posix.h"
#include "dialogue/texts.h"

namespace newton {
namespace {

constexpr const char* SOURCE_ENCODING = "CP1251";
const iconv_t NO_CONVERTER = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

iconv_t converter = NO_CONVERTER;
bool converter_chosen = false;

// The locale's character set as the C library knows it; where the locale is not installed, the
// part of its name between '.' and '@' (ru_RU.KOI8-R), which is what the terminal was told.
void environment_charset(char* charset, std::size_t size) {
    charset[0] = '\0';
    if (locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        std::strncat(charset, nl_langinfo_l(CODESET, locale), size - 1);
        freelocale(locale);
        return;
    }
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        name = std::getenv(variable);
        if (name != nullptr && name[0] != '\0') {
            break;
        }
    }
    const char* dot = name != nullptr ? std::strchr(name, '.') : nullptr;
    if (dot == nullptr) {
        return;
    }
    std::strncat(charset, dot + 1, size - 1);
    charset[std::strcspn(charset, "@")] = '\0';
}

// An encoding that cannot hold the Cyrillic texts (ASCII of the C locale, Latin-1) is no use to
// the user; those get UTF-8.
bool holds_texts(iconv_t descriptor) {
    char output[CONVERTED_TEXT_SIZE];
    return convert_text(descriptor, texts::BANNER.c_str(), output, sizeof output).has_value();
}

// The locale's converter, or none where the texts go out as UTF-8.
iconv_t open_converter() {
    char charset[64];
    environment_charset(charset, sizeof charset);
    if (charset[0] == '\0') {
        return NO_CONVERTER;
    }
    const iconv_t descriptor = iconv_open(charset, SOURCE_ENCODING);
    if (is_open(descriptor) && !holds_texts(descriptor)) {
        iconv_close(descriptor);
        return NO_CONVERTER;
    }
    return descriptor;
}

void write_bytes(std::FILE* stream, const char* bytes, std::size_t size) {
    std::fwrite(bytes, 1, size, stream);
    std::fflush(stream);
}

// Chosen once, on first use, for the environment as it is then.
iconv_t text_converter() {
    if (!converter_chosen) {
        converter = open_converter();
        converter_chosen = true;
    }
    return converter;
}

}  // namespace

void open_console() {
    text_converter();
    // A reader that has gone away is a failed write to report, not a reason to die silently.
    std::signal(SIGPIPE, SIG_IGN);
}

void print_text(std::FILE* stream, const char* text) {
    const std::string_view source(text, strnlen(text, TEXT_BUFFER_SIZE - 1));
    char buffer[CONVERTED_TEXT_SIZE];
    std::optional<std::size_t> length;
    if (const iconv_t descriptor = text_converter(); is_open(descriptor)) {
        length = convert_text(descriptor, source, buffer, sizeof buffer);
    }
    if (!length) {
        length = cp1251_to_utf8(source, buffer, sizeof buffer);
    }
    write_bytes(stream, buffer, *length);
}

void write_plain(std::FILE* stream, std::string_view ascii) { write_bytes(stream, ascii.data(), ascii.size()); }

void end_line(std::FILE* stream) { write_bytes(stream, "\n", 1); }

}  // namespace newton
