#include "console/key_bytes.h"

namespace newton {
namespace {

constexpr unsigned char ESCAPE = 0x1B;

KeyExtent awaiting(std::span<const unsigned char> bytes) { return {.length = bytes.size(), .complete = false}; }

KeyExtent ending_at(std::size_t length) { return {.length = length, .complete = true}; }

// The final byte of a sequence, by ECMA-48's ranges, and rxvt's '$'.
bool ends_sequence(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || byte == '$'; }

// The character whose first byte is bytes[from], with its UTF-8 continuation bytes.
KeyExtent character(std::span<const unsigned char> bytes, std::size_t from) {
    const unsigned char lead = bytes[from];
    const std::size_t continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    for (std::size_t i = from + 1; i <= from + continuations; ++i) {
        if (i >= bytes.size()) {
            return awaiting(bytes);
        }
        if ((bytes[i] & 0xC0U) != 0x80U) {
            return ending_at(i + 1);
        }
    }
    return ending_at(from + continuations + 1);
}

// A CSI or SS3 sequence whose introducer ('[' or 'O') is bytes[from], up to its final byte.
KeyExtent sequence(std::span<const unsigned char> bytes, std::size_t from) {
    const bool control_sequence = bytes[from] == '[';
    for (std::size_t i = from + 1; i <= from + LONGEST_SEQUENCE; ++i) {
        if (i >= bytes.size()) {
            return awaiting(bytes);
        }
        if (control_sequence && i == from + 1 && bytes[i] == '[') {  // the Linux console's ESC [ [ A..E
            return i + 1 < bytes.size() ? ending_at(i + 2) : awaiting(bytes);
        }
        if (ends_sequence(bytes[i])) {
            return ending_at(i + 1);
        }
    }
    return ending_at(from + LONGEST_SEQUENCE + 1);
}

}  // namespace

KeyExtent key_extent(std::span<const unsigned char> bytes) {
    if (bytes.empty()) {
        return awaiting(bytes);
    }
    if (bytes[0] != ESCAPE) {
        return character(bytes, 0);
    }
    // What follows an Escape: nothing (a lone Escape), a sequence, or one character (Alt with a
    // key), and after a second Escape the same once more (Alt with a key that sends a sequence).
    const std::size_t from = bytes.size() > 1 && bytes[1] == ESCAPE ? 2 : 1;
    if (from >= bytes.size()) {
        return awaiting(bytes);
    }
    if (bytes[from] == '[' || bytes[from] == 'O') {
        return sequence(bytes, from);
    }
    return character(bytes, from);
}

}  // namespace newton
