/*
 * One overload converts byte by byte into a caller's buffer; the other sizes a string for it and
 * trims the result.
 */
#include "console/cp1251_utf8.h"

#include "console/cp1251.h"

namespace newton {

std::size_t cp1251_to_utf8(std::string_view text, char* output, std::size_t size) {
    std::size_t length = 0;
    for (const char byte : text) {
        unsigned code = cp1251_to_unicode(static_cast<unsigned char>(byte));
        if (code == 0) {
            code = '?';
        }
        // Checked before either byte is written, so a full buffer never ends in half a letter.
        if (length + (code < 0x80 ? 1 : 2) > size) {
            break;
        }
        if (code < 0x80) {
            output[length++] = static_cast<char>(code);
        } else {  // every letter of the table lies below U+0800
            // Byte 0xC0 is U+0410, written as 0xD0 0x90.
            output[length++] = static_cast<char>(0xC0U | (code >> 6U));
            output[length++] = static_cast<char>(0x80U | (code & 0x3FU));
        }
    }
    return length;
}

std::string cp1251_to_utf8(std::string_view text) {
    // Two bytes for each input byte always suffice, so nothing is cut.
    std::string utf8(text.size() * 2, '\0');
    utf8.resize(cp1251_to_utf8(text, utf8.data(), utf8.size()));
    return utf8;
}

}  // namespace newton
