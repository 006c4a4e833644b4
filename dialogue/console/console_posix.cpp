// The console on Linux: the texts are converted from Windows-1251 into the character set of the
// locale named in the environment, through iconv.

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "dialogue/console/console.h"
#include "dialogue/cp1251.h"
#include "dialogue/texts.h"

namespace newton {
namespace {

constexpr const char* SOURCE_ENCODING = "CP1251";
constexpr const char* FALLBACK_ENCODING = "UTF-8";
// Enough for any text in any iconv encoding: UTF-32 with a byte order mark takes 4 bytes a
// character plus 4, and stateful encodings add shift sequences.
constexpr std::size_t BYTES_PER_CHARACTER = 8;

iconv_t converter = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

bool is_open(iconv_t descriptor) { return descriptor != reinterpret_cast<iconv_t>(-1); }  // NOLINT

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

struct Conversion {
    std::size_t length = 0;
    bool complete = true;  // every byte had its equivalent
};

// Converts a Windows-1251 text of fewer than TEXT_BUFFER_SIZE bytes into `output`; a byte with no
// equivalent in the target becomes a question mark.
Conversion convert_text(iconv_t descriptor, const char* text, char* output, std::size_t size) {
    char source[TEXT_BUFFER_SIZE] = {};
    const std::size_t length = strnlen(text, TEXT_BUFFER_SIZE - 1);
    std::memcpy(source, text, length);
    char* in = source;
    std::size_t in_left = length;
    char* out = output;
    std::size_t out_left = size;
    Conversion conversion;
    while (in_left > 0) {
        if (iconv(descriptor, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno != EILSEQ && errno != EINVAL) {
            break;  // E2BIG cannot happen: the output holds any text in any encoding
        }
        conversion.complete = false;
        if (out_left > 0) {
            *out++ = '?';
            --out_left;
        }
        ++in;
        --in_left;
    }
    iconv(descriptor, nullptr, nullptr, &out, &out_left);  // closes any shift state
    conversion.length = size - out_left;
    return conversion;
}

// An encoding that cannot hold the Cyrillic texts (ASCII of the C locale, Latin-1) is no use to
// the user; those fall back to UTF-8.
bool holds_texts(iconv_t descriptor) {
    char output[TEXT_BUFFER_SIZE * BYTES_PER_CHARACTER];
    return convert_text(descriptor, texts::BANNER.c_str(), output, sizeof output).complete;
}

iconv_t open_converter() {
    char charset[64];
    environment_charset(charset, sizeof charset);
    if (charset[0] != '\0') {
        const iconv_t descriptor = iconv_open(charset, SOURCE_ENCODING);
        if (is_open(descriptor)) {
            if (holds_texts(descriptor)) {
                return descriptor;
            }
            iconv_close(descriptor);
        }
    }
    return iconv_open(FALLBACK_ENCODING, SOURCE_ENCODING);
}

void write_bytes(std::FILE* stream, const char* bytes, std::size_t size) {
    std::fwrite(bytes, 1, size, stream);
    std::fflush(stream);
}

// Opened once, on first use, for the environment as it is then.
iconv_t text_converter() {
    if (!is_open(converter)) {
        converter = open_converter();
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
    char buffer[TEXT_BUFFER_SIZE * BYTES_PER_CHARACTER] = {};
    write_bytes(stream, buffer, convert_text(text_converter(), text, buffer, sizeof buffer).length);
}

void write_plain(std::FILE* stream, std::string_view ascii) { write_bytes(stream, ascii.data(), ascii.size()); }

void end_line(std::FILE* stream) { write_bytes(stream, "\n", 1); }

bool supports_colour(std::FILE* stream) {
    const char* term = std::getenv("TERM");
    return isatty(fileno(stream)) == 1 && term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

}  // namespace newton
