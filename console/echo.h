#pragma once

// What the user typed, repeated in a message: the one rule of the dialogue's refusals and the
// companion's refused options.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace newton {

// What the console's encoding can show of typed text: ASCII only, or all of Unicode as UTF-8.
enum class EchoCharset : unsigned char { ascii, utf8 };

struct Echo {
    std::string quoted;          // in double quotes, with "..." before the closing one if cut
    bool unicode_minus = false;  // the text shown holds U+2212 in UTF-8, which looks like '-' but is no sign
};

// At most `limit` bytes of `typed`, never cut inside a character: printable characters as they
// are where `charset` shows them, '\' as "\\", control characters and bytes that are not a
// character (or not one the charset shows) as \xNN, so that nothing typed can reach the
// terminal as a control sequence.
Echo echo_of(std::string_view typed, EchoCharset charset, std::size_t limit);

// What the console's encoding shows of typed text, as the platform's console says: UTF-8 where
// the locale's character set is UTF-8 (POSIX) and in the browser edition; ASCII otherwise, and on
// Windows, where typed bytes come in the console's code page.
EchoCharset echo_charset();

// Writes echo_of(typed) for the console's encoding to `stream`, and names a look-alike it holds.
void write_echo(std::FILE* stream, std::string_view typed, std::size_t limit);

}  // namespace newton
