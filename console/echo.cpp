#include "console/echo.h"

#include <cstdint>

#include "console/console.h"
#include "console/cp1251.h"

namespace newton {
namespace {

constexpr Cp1251Text UNICODE_MINUS_NAMED{u8" (знак минус U+2212: наберите -)"};

// The length of the well-formed UTF-8 character at the start of `text` and its code point; 0
// where the bytes there are not one (a stray continuation, an overlong form, a surrogate, a cut).
std::size_t utf8_character(std::string_view text, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1FU;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0FU;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0U) != 0x80) {
            return 0;
        }
        code = (code << 6U) | (next & 0x3FU);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void append_hex(std::string& out, unsigned char byte) {
    constexpr char HEX[] = "0123456789abcdef";
    out += {'\\', 'x', HEX[byte >> 4U], HEX[byte & 0xFU]};
}

}  // namespace

bool character_shows(char32_t code) {
    return !(code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x200E || code == 0x200F ||
             (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0xFEFF);
}

Echo echo_of(std::string_view typed, EchoCharset charset, std::size_t limit) {
    Echo echo{.quoted = "\""};
    std::size_t i = 0;
    while (i < typed.size()) {
        const auto byte = static_cast<unsigned char>(typed[i]);
        char32_t code = 0;
        const std::size_t length = byte >= 0x80 && charset.utf8 ? utf8_character(typed.substr(i), code) : 0;
        if (i + (length > 0 ? length : 1) > limit) {
            break;
        }
        if (length > 0 && character_shows(code)) {
            echo.quoted.append(typed.substr(i, length));
            i += length;
            continue;
        }
        if (length > 0) {  // a whole character that does not show: each of its bytes
            for (std::size_t k = 0; k < length; ++k) {
                append_hex(echo.quoted, static_cast<unsigned char>(typed[i + k]));
            }
            i += length;
            continue;
        }
        if (byte == '\\') {
            echo.quoted += "\\\\";
        } else if ((byte >= 0x20 && byte < 0x7F) || (byte >= 0x80 && charset.high_bytes_shown[byte - 0x80U])) {
            echo.quoted += static_cast<char>(byte);
        } else {
            append_hex(echo.quoted, byte);
        }
        ++i;
    }
    echo.quoted += i < typed.size() ? "...\"" : "\"";
    // Named even where it shows as \xNN: its UTF-8 bytes are what a paste from a web page gives. (In
    // a single-byte set the same bytes are three letters.)
    echo.unicode_minus =
        charset.high_bytes_shown.none() && typed.substr(0, i).find("\xe2\x88\x92") != std::string_view::npos;
    return echo;
}

void write_echo(std::FILE* stream, std::string_view typed, std::size_t limit) {
    const Echo echo = echo_of(typed, echo_charset(), limit);
    write_plain(stream, echo.quoted);
    if (echo.unicode_minus) {
        print_text(stream, UNICODE_MINUS_NAMED.c_str());
    }
}

}  // namespace newton
