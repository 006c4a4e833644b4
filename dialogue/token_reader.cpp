#include "dialogue/token_reader.h"

#include <cstring>

namespace newton {

bool is_separator(int character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\v' || character == '\f' ||
           character == '\r';
}

namespace {

int next_byte(std::FILE* input, Token& token) {
    const int character = std::getc(input);
    if (character != EOF) {
        token.last_read = character;
    }
    return character;
}

}  // namespace

void read_token(std::FILE* input, Token& token) {
    token.length = 0;
    int character = next_byte(input, token);
    while (character != EOF && is_separator(character)) {
        character = next_byte(input, token);
    }
    while (character != EOF && !is_separator(character)) {
        if (token.length == MAX_TOKEN_LENGTH) {
            token.status = TokenStatus::too_long;
            return;
        }
        token.text[token.length++] = static_cast<char>(character);
        character = next_byte(input, token);
    }
    token.end = character;
    if (token.length > 0) {
        token.status = TokenStatus::read;  // a token cut short by an error or the end still counts
    } else {
        token.status = std::ferror(input) != 0 ? TokenStatus::failed : TokenStatus::ended;
    }
}

void read_first_token(std::FILE* input, Token& token) {
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    const int first = std::getc(input);
    if (first != EOF) {
        std::ungetc(first, input);
    }
    read_token(input, token);
    // Only a mark that the input starts with: the token begins at the first byte exactly when
    // that byte is no separator.
    if (first != static_cast<unsigned char>(BYTE_ORDER_MARK[0]) || token.status != TokenStatus::read ||
        !token.view().starts_with(BYTE_ORDER_MARK)) {
        return;
    }
    token.length -= BYTE_ORDER_MARK.size();
    std::memmove(token.text, token.text + BYTE_ORDER_MARK.size(), token.length);
    if (token.length == 0) {
        read_token(input, token);  // the mark stood alone; at the end this finds the end again
    }
}

bool read_text_after_token(std::FILE* input, Token& token) {
    int character = token.end;
    while (character != '\n' && character != EOF) {
        if (!is_separator(character)) {
            std::ungetc(character, input);
            read_token(input, token);
            return true;
        }
        character = next_byte(input, token);
    }
    return false;
}

}  // namespace newton
