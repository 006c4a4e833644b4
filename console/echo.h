#pragma once

// What the user typed, repeated in a message: the one rule of the dialogue's refusals and the
// companion's refused options.

#include <bitset>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace newton {

// What the console's encoding can show of typed text: ASCII only (the default), all of Unicode
// as UTF-8, or a single-byte character set with the bytes from 0x80 up that show a character.
struct EchoCharset {
    bool utf8 = false;
    std::bitset<128> high_bytes_shown;  // bit b: the byte 0x80 + b, alone, is a character that shows
};

// Whether a character shows as itself: not a control character (C0, DEL, C1), nor one that steers
// the line or the text's direction (the line and paragraph separators, the bidirectional marks,
// embeddings and isolates, the byte order mark).
bool character_shows(char32_t code);

struct Echo {
    std::string quoted;          // in double quotes, with "..." before the closing one if cut
    bool unicode_minus = false;  // the text shown holds U+2212 in UTF-8, which looks like '-' but is no sign
};

// At most `limit` bytes of `typed`, never cut inside a character: printable characters as they
// are where `charset` shows them, '\' as "\\", control characters and bytes that are not a
// character (or not one the charset shows) as \xNN, so that nothing typed can reach the
// terminal as a control sequence.
Echo echo_of(std::string_view typed, EchoCharset charset, std::size_t limit);

// What the console's encoding shows of typed text, as the platform's console says: on POSIX the
// locale's character set (UTF-8, or the bytes of a single-byte set that iconv reads as characters
// that show); UTF-8 in the browser edition; ASCII on Windows, where typed bytes come in a code
// page the program does not know.
EchoCharset echo_charset();

// Writes echo_of(typed) for the console's encoding to `stream`, and names a look-alike it holds.
void write_echo(std::FILE* stream, std::string_view typed, std::size_t limit);

}  // namespace newton
