#include "dialogue/token_reader.h"

namespace newton {

bool is_separator(int character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\v' || character == '\f' ||
           character == '\r';
}

void read_token(std::FILE* input, Token& token) {
    token.length = 0;
    int character = std::getc(input);
    while (character != EOF && is_separator(character)) {
        character = std::getc(input);
    }
    while (character != EOF && !is_separator(character)) {
        if (token.length == MAX_TOKEN_LENGTH) {
            token.status = TokenStatus::too_long;
            return;
        }
        token.text[token.length++] = static_cast<char>(character);
        character = std::getc(input);
    }
    if (token.length > 0) {
        token.status = TokenStatus::read;  // a token cut short by an error or the end still counts
    } else {
        token.status = std::ferror(input) != 0 ? TokenStatus::failed : TokenStatus::ended;
    }
}

}  // namespace newton
