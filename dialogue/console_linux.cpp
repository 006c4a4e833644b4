// The console on Linux: the texts are converted from Windows-1251 into the character set of the
// locale named in the environment, through iconv.

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "cp1251.h"
#include "texts.h"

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

// An encoding that cannot hold the Cyrillic texts (ASCII of the C locale, Latin-1) is no use to
// the user; those fall back to UTF-8.
bool holds_texts(iconv_t descriptor) {
    char sample[TEXT_BUFFER_SIZE];
    std::strcpy(sample, texts::BANNER.c_str());
    char output[TEXT_BUFFER_SIZE * BYTES_PER_CHARACTER];
    char* in = sample;
    std::size_t in_left = std::strlen(sample);
    char* out = output;
    std::size_t out_left = sizeof output;
    const bool converted = iconv(descriptor, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1);
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    return converted && in_left == 0;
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

}  // namespace

void open_console() {
    if (!is_open(converter)) {
        converter = open_converter();
    }
    // A reader that has gone away is a failed write to report, not a reason to die silently.
    std::signal(SIGPIPE, SIG_IGN);
}

void print_text(std::FILE* stream, const char* text) {
    if (!is_open(converter)) {
        converter = open_converter();
    }
    char source[TEXT_BUFFER_SIZE] = {};
    std::strncpy(source, text, TEXT_BUFFER_SIZE - 1);
    char buffer[TEXT_BUFFER_SIZE * BYTES_PER_CHARACTER];
    char* in = source;
    std::size_t in_left = std::strlen(source);
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    while (in_left > 0) {
        if (iconv(converter, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno != EILSEQ && errno != EINVAL) {
            break;
        }
        // A byte the terminal's encoding cannot show: a question mark in its place.
        if (out_left > 0) {
            *out++ = '?';
            --out_left;
        }
        ++in;
        --in_left;
    }
    iconv(converter, nullptr, nullptr, &out, &out_left);  // closes any shift state
    write_bytes(stream, buffer, sizeof buffer - out_left);
}

void write_plain(std::FILE* stream, std::string_view ascii) { write_bytes(stream, ascii.data(), ascii.size()); }

void end_line(std::FILE* stream) { write_bytes(stream, "\n", 1); }

}  // namespace newton
