#pragma once

// The texts' way from Windows-1251 to the terminal on POSIX systems: through iconv where it has a
// converter, and as UTF-8 written by the program itself where it has none (minimal containers,
// static builds and cross sysroots lack iconv's modules), so that no text is ever lost.

#include <iconv.h>

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/cp1251.h"

namespace newton {

// Holds any text converted into any character set: UTF-32 with a byte order mark takes 4 bytes a
// character plus 4, and stateful encodings add shift sequences.
inline constexpr std::size_t CONVERTED_TEXT_SIZE = TEXT_BUFFER_SIZE * 8;

bool is_open(iconv_t converter);

// The character set that a locale name gives: the part after '.', without a modifier ("@euro")
// or iconv's suffixes ("//IGNORE"), so ru_RU.KOI8-R@euro gives KOI8-R; "" where there is none.
std::string_view charset_of_locale_name(std::string_view name);

// The character set of the locale `name`: as the C library knows it where the locale is
// installed, and as its name gives it otherwise, which is what the terminal was told.
std::string locale_charset(const char* name);

// Whether `charset` names UTF-8 ("UTF-8", "utf8", in any case).
bool is_utf8_charset(std::string_view charset);

// The bytes from 0x80 up that, alone, are a character of `charset` that shows (character_shows):
// none where iconv has no converter from it or it takes more than a byte a character.
std::bitset<128> shown_high_bytes(const std::string& charset);

// A converter from Windows-1251 into `charset` where that character set holds every letter of
// the texts and writes ASCII as itself (the numbers and line ends are written as they are);
// otherwise none, and the texts are written as UTF-8, as in the C locale. For UTF-8 itself and
// for ASCII none is opened at all.
iconv_t open_text_converter(const std::string& charset);

// Converts a Windows-1251 text of fewer than TEXT_BUFFER_SIZE bytes into `output` and returns
// the bytes written; nothing where iconv could not convert all of it.
std::optional<std::size_t> convert_text(iconv_t converter, std::string_view text, char* output, std::size_t size);

}  // namespace newton
