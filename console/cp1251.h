#pragma once

// Fixed texts are written in the source as readable UTF-8 and turned into Windows-1251 bytes at
// compile time; a character outside that code page stops the build.

#include <cstddef>
#include <string_view>

namespace newton {

inline constexpr std::size_t TEXT_BUFFER_SIZE = 100;

// Calls piece(part) for each part of a zero-terminated text in turn, each fewer than
// TEXT_BUFFER_SIZE bytes, so that a text of any length goes through the conversion buffer whole
// (an empty text is one empty part). A Windows-1251 character is one byte: no cut splits one, and
// a fixed text is always one part.
template <typename Piece>
void for_each_text_piece(const char* text, Piece piece) {
    std::string_view rest(text);
    do {
        const std::string_view part = rest.substr(0, TEXT_BUFFER_SIZE - 1);
        rest.remove_prefix(part.size());
        piece(part);
    } while (!rest.empty());
}

// Windows-1251's Cyrillic letters, the only characters of the texts beyond ASCII: a run of code
// points and the byte of its first. Both directions of the conversion read this one table.
struct Cp1251Letters {
    unsigned first_code;
    unsigned last_code;
    unsigned first_byte;
};

inline constexpr Cp1251Letters CP1251_LETTERS[] = {
    {0x410, 0x44F, 0xC0},  // А..я
    {0x401, 0x401, 0xA8},  // Ё
    {0x451, 0x451, 0xB8},  // ё
};

// The code point of a byte of the texts; 0 for a byte that no text holds.
constexpr unsigned cp1251_to_unicode(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    for (const Cp1251Letters& letters : CP1251_LETTERS) {
        if (byte >= letters.first_byte && byte <= letters.first_byte + (letters.last_code - letters.first_code)) {
            return byte - letters.first_byte + letters.first_code;
        }
    }
    return 0;
}

template <std::size_t N>
struct Cp1251Text {
    char bytes[N] = {};
    std::size_t length = 0;

    consteval Cp1251Text(const char8_t (&utf8)[N]) {  // NOLINT(google-explicit-constructor)
        std::size_t i = 0;
        while (i + 1 < N) {
            const unsigned lead = utf8[i];
            unsigned code = 0;
            if (lead < 0x80) {
                code = lead;
                i += 1;
            } else if ((lead & 0xE0U) == 0xC0U) {
                code = ((lead & 0x1FU) << 6U) | (static_cast<unsigned>(utf8[i + 1]) & 0x3FU);
                i += 2;
            } else {
                throw "only ASCII and Cyrillic characters fit the fixed texts";
            }
            bytes[length++] = static_cast<char>(to_cp1251(code));
        }
        if (length + 1 > TEXT_BUFFER_SIZE) {
            throw "a fixed text must fit the conversion buffer";
        }
    }

    [[nodiscard]] constexpr const char* c_str() const { return bytes; }

private:
    static consteval unsigned to_cp1251(unsigned code) {
        if (code < 0x80) {
            return code;
        }
        for (const Cp1251Letters& letters : CP1251_LETTERS) {
            if (code >= letters.first_code && code <= letters.last_code) {
                return code - letters.first_code + letters.first_byte;
            }
        }
        throw "character outside Windows-1251's Cyrillic letters";
    }
};

}  // namespace newton
