#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace newton {

// Longer than any number a person types; bounds the memory a hostile input can take.
inline constexpr std::size_t MAX_TOKEN_LENGTH = 4096;

enum class TokenStatus { read, ended, failed, too_long };

struct Token {
    TokenStatus status = TokenStatus::ended;
    std::size_t length = 0;
    char text[MAX_TOKEN_LENGTH] = {};
    int end = EOF;  // the separator read after the token, or EOF
    // The last byte read from the input, by this read or, where it read none, the ones before; EOF
    // where none was. Whether a line typed on a terminal was ended before the input ended.
    int last_read = EOF;

    [[nodiscard]] std::string_view view() const { return {text, length}; }
};

// The blanks that separate the numbers: space, tab, line ends, vertical tab and form feed.
bool is_separator(int character);

// Reads the next run of non-separator bytes. It stops at the separator after the token, so that
// a prompt can follow as soon as a number is typed.
void read_token(std::FILE* input, Token& token);

// Reads on to the end of the line on which `token` ended. Blanks (a CR too) are passed over; the
// first text found is read as a token and reported, and the rest of the input is left unread.
bool read_text_after_token(std::FILE* input, Token& token);

// Reads the input's first token, passing over a UTF-8 byte order mark at the very start of the
// input, as Windows editors write one.
void read_first_token(std::FILE* input, Token& token);

}  // namespace newton
