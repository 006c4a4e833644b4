#include "console/echo.h"

#include <gtest/gtest.h>

#include <bitset>
#include <ostream>
#include <string>
#include <string_view>

#include "tests/case_names.h"

namespace {

struct EchoCase {
    const char* name;
    std::string typed;
    newton::EchoCharset charset;
    std::size_t limit;
    std::string quoted;
    bool unicode_minus;
};

void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

class Echoed : public testing::TestWithParam<EchoCase> {};

TEST_P(Echoed, ShowsWhatTheCharsetShowsAndEscapesTheRest) {
    const newton::Echo echo = newton::echo_of(GetParam().typed, GetParam().charset, GetParam().limit);
    EXPECT_EQ(echo.quoted, GetParam().quoted);
    EXPECT_EQ(echo.unicode_minus, GetParam().unicode_minus);
}

using newton::EchoCharset;
const EchoCharset ASCII{};
const EchoCharset UTF8{.utf8 = true};
// KOI8-R as a single-byte set that shows its letters from 0xC0 up (and 0x80..0xBF not, for the test).
const EchoCharset KOI8_LETTERS{.high_bytes_shown = std::bitset<128>().set() << 64};
const std::string CYRILLIC_A = "\xd0\xb0";
const std::string UNICODE_MINUS = "\xe2\x88\x92";

INSTANTIATE_TEST_SUITE_P(
    Table, Echoed,
    testing::Values(EchoCase{"AsciiAsItIs", "1.5e3 \"x\"", UTF8, 40, "\"1.5e3 \"x\"\"", false},
                    EchoCase{"BackslashDoubled", "Z:\\tmp\\a", ASCII, 40, "\"Z:\\\\tmp\\\\a\"", false},
                    EchoCase{"ControlBytesInHex", std::string("\x1b[2J\x01\x7f\0", 7), UTF8, 40,
                             "\"\\x1b[2J\\x01\\x7f\\x00\"", false},
                    EchoCase{"LetterInUtf8", CYRILLIC_A, UTF8, 40, "\"" + CYRILLIC_A + "\"", false},
                    EchoCase{"LetterBeyondAscii", CYRILLIC_A, ASCII, 40, "\"\\xd0\\xb0\"", false},
                    EchoCase{"UnicodeMinusNamed", UNICODE_MINUS + "3", UTF8, 40, "\"" + UNICODE_MINUS + "3\"", true},
                    EchoCase{"UnicodeMinusInAscii", UNICODE_MINUS + "3", ASCII, 40, "\"\\xe2\\x88\\x923\"", true},
                    EchoCase{"UnicodeMinusCutOff", "12" + UNICODE_MINUS, UTF8, 3, "\"12...\"", false},
                    // A single-byte set: its bytes that show as they are, the others in hex; the bytes of a
                    // UTF-8 minus are its letters there, not a minus to name.
                    EchoCase{"SingleByteLetter", "\xc1\xc2", KOI8_LETTERS, 40, "\"\xc1\xc2\"", false},
                    EchoCase{"SingleByteNotShown",
                             "\x9b"
                             "1",
                             KOI8_LETTERS, 40, "\"\\x9b1\"", false},
                    EchoCase{"SingleByteMinusBytes", UNICODE_MINUS, KOI8_LETTERS, 40, "\"\xe2\\x88\\x92\"", false},
                    // Not characters: a stray continuation, a lead without its continuation, an overlong
                    // slash, a surrogate, a code point beyond Unicode.
                    EchoCase{"StrayContinuation",
                             "\x80"
                             "1",
                             UTF8, 40, "\"\\x801\"", false},
                    EchoCase{"CutCharacter", "\xd0", UTF8, 40, "\"\\xd0\"", false},
                    EchoCase{"Overlong", "\xc0\xaf", UTF8, 40, "\"\\xc0\\xaf\"", false},
                    EchoCase{"Surrogate", "\xed\xa0\x80", UTF8, 40, "\"\\xed\\xa0\\x80\"", false},
                    EchoCase{"BeyondUnicode", "\xf4\x90\x80\x80", UTF8, 40, "\"\\xf4\\x90\\x80\\x80\"", false},
                    // Characters that steer the terminal or the text's direction: a C1 control (CSI), the
                    // right-to-left override.
                    EchoCase{"C1Control",
                             "\xc2\x9b"
                             "2J",
                             UTF8, 40, "\"\\xc2\\x9b2J\"", false},
                    EchoCase{"DirectionOverride",
                             "\xe2\x80\xae"
                             "1",
                             UTF8, 40, "\"\\xe2\\x80\\xae1\"", false},
                    // Cut at the limit, never inside a character.
                    EchoCase{"CutAtTheLimit", "123456", UTF8, 4, "\"1234...\"", false},
                    EchoCase{"CutBeforeACharacter", "12" + CYRILLIC_A, UTF8, 3, "\"12...\"", false},
                    EchoCase{"WholeAtTheLimit", "12" + CYRILLIC_A, UTF8, 4, "\"12" + CYRILLIC_A + "\"", false}),
    newton_tests::CaseName());

}  // namespace
