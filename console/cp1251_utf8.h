#pragma once

// The texts' Windows-1251 bytes as UTF-8, where the program writes UTF-8 itself: on POSIX where
// iconv has no converter, in the browser edition, and in the browser picture's legend.

#include <cstddef>
#include <string>
#include <string_view>

namespace newton {

// Writes a Windows-1251 text as UTF-8 into `output` (two bytes for each Cyrillic letter) and
// returns the bytes written: as many whole characters as fit. A byte that no text holds becomes '?'.
std::size_t cp1251_to_utf8(std::string_view text, char* output, std::size_t size);

// The whole text as UTF-8.
std::string cp1251_to_utf8(std::string_view text);

}  // namespace newton
