#include "dialogue/console/text_encoding_posix.h"

#include <algorithm>
#include <cstring>

namespace newton {

bool is_open(iconv_t converter) { return converter != reinterpret_cast<iconv_t>(-1); }  // NOLINT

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

std::size_t cp1251_to_utf8(std::string_view text, char* output, std::size_t size) {
    std::size_t length = 0;
    for (const char byte : text) {
        unsigned code = cp1251_to_unicode(static_cast<unsigned char>(byte));
        if (code == 0) {
            code = '?';
        }
        if (length + (code < 0x80 ? 1 : 2) > size) {
            break;
        }
        if (code < 0x80) {
            output[length++] = static_cast<char>(code);
        } else {  // every letter of the table lies below U+0800
            output[length++] = static_cast<char>(0xC0U | (code >> 6U));
            output[length++] = static_cast<char>(0x80U | (code & 0x3FU));
        }
    }
    return length;
}

}  // namespace newton
