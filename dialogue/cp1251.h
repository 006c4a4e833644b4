#pragma once

// Fixed texts are written in the source as readable UTF-8 and turned into Windows-1251 bytes at
// compile time; a character outside that code page stops the build.

#include <cstddef>

namespace newton {

inline constexpr std::size_t TEXT_BUFFER_SIZE = 100;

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
        if (code >= 0x410 && code <= 0x44F) {  // А..я
            return code - 0x410 + 0xC0;
        }
        if (code == 0x401) {  // Ё
            return 0xA8;
        }
        if (code == 0x451) {  // ё
            return 0xB8;
        }
        throw "character outside Windows-1251's Cyrillic letters";
    }
};

}  // namespace newton
