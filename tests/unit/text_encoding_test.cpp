// The texts' conversion on POSIX systems, in process: the character set taken from a locale's
// name, and the UTF-8 that the program writes by itself.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/cp1251_utf8.h"
#include "console/text_encoding_posix.h"

namespace {

TEST(CharsetOfLocaleName, OnlyTheCharacterSet) {
    const struct {
        std::string_view name;
        std::string_view charset;
    } cases[] = {
        {"ru_RU.KOI8-R", "KOI8-R"},
        {"ru_RU.KOI8-R@euro", "KOI8-R"},
        {"en_US.ISO-8859-1//IGNORE", "ISO-8859-1"},
        {"C.ASCII//TRANSLIT//IGNORE", "ASCII"},
        {"ru_RU.UTF-8@latin/x", "UTF-8"},
        {"ru_RU@euro.KOI8-R", ""},
        {"ru_RU/.KOI8-R", ""},
        {"ru_RU", ""},
        {"C", ""},
        {"", ""},
        {".", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(newton::charset_of_locale_name(c.name), c.charset) << c.name;
    }
}

// An echo keeps the typed letters only where the locale's character set is UTF-8.
TEST(IsUtf8Charset, ByAnyOfItsSpellings) {
    for (const char* utf8 : {"UTF-8", "utf8", "Utf-8", "UTF8"}) {
        EXPECT_TRUE(newton::is_utf8_charset(utf8)) << utf8;
    }
    for (const char* other : {"", "ANSI_X3.4-1968", "KOI8-R", "UTF-16", "UTF-8X"}) {
        EXPECT_FALSE(newton::is_utf8_charset(other)) << other;
    }
}

TEST(ConvertText, GivesUpATextThatIconvOnlyPartlyConverts) {
    // With //IGNORE iconv skips the Cyrillic, converts the rest and still reports a failure, with
    // no input left: the text must be given up, not read beyond its end.
    const iconv_t converter = iconv_open("ISO-8859-1//IGNORE", "CP1251");
    if (!newton::is_open(converter)) {
        GTEST_SKIP() << "this C library has no converter from CP1251 (a cross sysroot has no modules)";
    }
    constexpr newton::Cp1251Text text{u8"Корни: x1"};
    char output[newton::CONVERTED_TEXT_SIZE];
    EXPECT_FALSE(newton::convert_text(converter, text.c_str(), output, sizeof output).has_value());
    iconv_close(converter);
}

TEST(Cp1251ToUtf8, EveryLetterAndAscii) {
    constexpr newton::Cp1251Text text{
        u8"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя 1.5e-07 ~"};
    const std::u8string expected = u8"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя 1.5e-07 ~";
    char output[newton::CONVERTED_TEXT_SIZE];
    const std::size_t length = newton::cp1251_to_utf8({text.bytes, text.length}, output, sizeof output);
    EXPECT_EQ(std::string(output, length), std::string(expected.begin(), expected.end()));
}

TEST(Cp1251ToUtf8, ByteNoTextHoldsBecomesQuestionMark) {
    char output[8];
    const std::size_t length = newton::cp1251_to_utf8("a\x80z", output, sizeof output);
    EXPECT_EQ(std::string(output, length), "a?z");
}

}  // namespace
