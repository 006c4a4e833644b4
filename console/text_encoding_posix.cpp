#include "console/text_encoding_posix.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstring>

#include "console/echo.h"

namespace newton {
namespace {

constexpr const char* SOURCE_ENCODING = "CP1251";

// What the program writes as it is, unconverted: the line end and printable ASCII.
std::size_t ascii_probe(char* probe) {
    std::size_t length = 0;
    probe[length++] = '\n';
    for (char c = ' '; c <= '~'; ++c) {
        probe[length++] = c;
    }
    return length;
}

// Every Cyrillic letter in Windows-1251.
std::size_t letters_probe(char* probe) {
    std::size_t length = 0;
    for (const Cp1251Letters& letters : CP1251_LETTERS) {
        for (unsigned code = letters.first_code; code <= letters.last_code; ++code) {
            probe[length++] = static_cast<char>(letters.first_byte + (code - letters.first_code));
        }
    }
    return length;
}

// A character set that cannot hold Cyrillic (the C locale's ASCII, Latin-1) is no use to the user;
// one in which ASCII is not itself (UTF-16, UTF-32, EBCDIC) would leave the numbers and line ends
// as bytes that belong to no character set. It is the conversion that tells, not the name.
bool suits_texts(iconv_t converter) {
    char probe[TEXT_BUFFER_SIZE];
    char output[CONVERTED_TEXT_SIZE];
    const std::string_view ascii(probe, ascii_probe(probe));
    const std::optional<std::size_t> ascii_length = convert_text(converter, ascii, output, sizeof output);
    if (!ascii_length || std::string_view(output, *ascii_length) != ascii) {
        return false;
    }
    return convert_text(converter, {probe, letters_probe(probe)}, output, sizeof output).has_value();
}

// UTF-8, which the program writes by itself, and ASCII, which holds no Cyrillic letter: the names
// the C library gives them, in any case, with or without their dashes and underscores. For them
// no converter is opened, which would load iconv's modules for nothing at every start.
bool needs_no_converter(const std::string& charset) {
    std::string name;
    for (const char c : charset) {
        if (c != '-' && c != '_') {
            name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    return name.empty() || name == "UTF8" || name == "ANSIX3.41968" || name == "ASCII" || name == "USASCII";
}

}  // namespace

bool is_open(iconv_t converter) { return converter != reinterpret_cast<iconv_t>(-1); }  // NOLINT

std::string_view charset_of_locale_name(std::string_view name) {
    name = name.substr(0, name.find_first_of("@/"));
    const std::size_t dot = name.find('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

std::string locale_charset(const char* name) {
    if (locale_t locale = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr))) {
        std::string charset = nl_langinfo_l(CODESET, locale);
        freelocale(locale);
        return charset;
    }
    return std::string(charset_of_locale_name(name));
}

bool is_utf8_charset(std::string_view charset) {
    std::string folded;
    for (const char c : charset) {
        if (c != '-') {
            folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
    }
    return folded == "UTF8";
}

std::bitset<128> shown_high_bytes(const std::string& charset) {
    std::bitset<128> shown;
    const iconv_t to_unicode = charset.empty() ? reinterpret_cast<iconv_t>(-1)  // NOLINT(performance-no-int-to-ptr)
                                               : iconv_open("UTF-32LE", charset.c_str());
    if (!is_open(to_unicode)) {
        return shown;
    }
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        char in = static_cast<char>(byte);
        char* in_next = &in;
        std::size_t in_left = 1;
        unsigned char out[8] = {};
        char* out_next = reinterpret_cast<char*>(out);
        std::size_t out_left = sizeof out;
        iconv(to_unicode, nullptr, nullptr, nullptr, nullptr);  // the initial state, for each byte alone
        if (iconv(to_unicode, &in_next, &in_left, &out_next, &out_left) != static_cast<std::size_t>(-1) &&
            in_left == 0 && out_left == sizeof out - 4) {
            char32_t code = 0;
            for (std::size_t k = 4; k-- > 0;) {
                code = (code << 8U) | out[k];  // little-endian
            }
            shown[byte - 0x80] = character_shows(code);
        }
    }
    iconv_close(to_unicode);
    return shown;
}

iconv_t open_text_converter(const std::string& charset) {
    const iconv_t none = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
    if (needs_no_converter(charset)) {
        return none;
    }
    const iconv_t converter = iconv_open(charset.c_str(), SOURCE_ENCODING);
    if (is_open(converter) && !suits_texts(converter)) {
        iconv_close(converter);
        return none;
    }
    return converter;
}

std::optional<std::size_t> convert_text(iconv_t converter, std::string_view text, char* output, std::size_t size) {
    // iconv takes its input as char**: convert a copy.
    char source[TEXT_BUFFER_SIZE] = {};
    const std::size_t length = std::min(text.size(), TEXT_BUFFER_SIZE - 1);
    std::memcpy(source, text.data(), length);
    char* in = source;
    std::size_t in_left = length;
    char* out = output;
    std::size_t out_left = size;
    // One call converts the whole text or reports why not; a text half converted is no use, as
    // UTF-8 then takes over, so there is nothing to skip and go on with.
    const bool converted =
        iconv(converter, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1) && in_left == 0;
    // Ends any shift state, so that the next text starts afresh.
    const bool closed = iconv(converter, nullptr, nullptr, &out, &out_left) != static_cast<std::size_t>(-1);
    if (!converted || !closed) {
        return std::nullopt;
    }
    return size - out_left;
}

}  // namespace newton
