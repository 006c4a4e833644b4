// Which bytes from a POSIX terminal make one key: how much of what was read the key wait takes,
// and where it must wait a moment for more.

#include "console/key_bytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct BytesCase {
    const char* name;
    std::string bytes;  // read one after another, the key's first byte first
    std::size_t length;
    bool complete;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& stream, const BytesCase& c) { return stream << c.name; }

class KeyBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(KeyBytes, TakesOneKeyAndAwaitsOnlyItsRest) {
    const BytesCase& c = GetParam();
    const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
    const newton::KeyExtent extent = newton::key_extent({data, c.bytes.size()});
    EXPECT_EQ(extent.length, c.length);
    EXPECT_EQ(extent.complete, c.complete);
}

// A control sequence whose final byte never comes: its parameters run up to the limit.
const std::string ENDLESS_PARAMETERS = "\x1b[" + std::string(newton::LONGEST_SEQUENCE, '1');

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyBytes,
    testing::Values(
        // Characters, and what comes after them is not theirs.
        BytesCase{"Letter", "a", 1, true}, BytesCase{"LetterThenMore", "ab", 1, true},
        BytesCase{"CtrlC", "\x03", 1, true}, BytesCase{"Enter", "\r", 1, true},
        BytesCase{"CyrillicFirstByte", "\xd0", 1, false}, BytesCase{"CyrillicLetter", "\xd0\xb4", 2, true},
        BytesCase{"ThreeByteCharacter", "\xe2\x82\xac", 3, true},
        BytesCase{"FourByteCharacterCut", "\xf0\x9f\x98", 3, false},
        BytesCase{"FourByteCharacter", "\xf0\x9f\x98\x80x", 4, true},
        // A byte that is no continuation ends the character, and is taken with it.
        BytesCase{"BrokenCharacter",
                  "\xd0"
                  "A",
                  2, true},
        BytesCase{"StrayContinuation", "\xb4", 1, true},
        // Escape alone is awaited a moment; after it a sequence or a character.
        BytesCase{"EscapeAlone", "\x1b", 1, false}, BytesCase{"Up", "\x1b[A", 3, true},
        BytesCase{"UpThenLetter", "\x1b[Ax", 3, true}, BytesCase{"CtrlShiftRight", "\x1b[1;6C", 6, true},
        BytesCase{"Delete", "\x1b[3~", 4, true}, BytesCase{"F12", "\x1b[24~", 5, true},
        BytesCase{"SequenceCut", "\x1b[24", 4, false}, BytesCase{"ApplicationUp", "\x1bOA", 3, true},
        BytesCase{"F1", "\x1bOP", 3, true}, BytesCase{"IntroducerOnly", "\x1bO", 2, false},
        BytesCase{"LinuxConsoleF1", "\x1b[[A", 4, true}, BytesCase{"LinuxConsoleF1Cut", "\x1b[[", 3, false},
        BytesCase{"RxvtShiftInsert", "\x1b[2$", 4, true}, BytesCase{"RxvtCtrlDelete", "\x1b[3^", 4, true},
        BytesCase{"AltLetter", "\x1bx", 2, true}, BytesCase{"AltCyrillicLetter", "\x1b\xd0\xb4", 3, true},
        BytesCase{"AltCyrillicCut", "\x1b\xd0", 2, false}, BytesCase{"AltUp", "\x1b\x1b[A", 4, true},
        BytesCase{"AltEscapeAwaitsMore", "\x1b\x1b", 2, false}, BytesCase{"ThreeEscapes", "\x1b\x1b\x1b\x1b", 3, true},
        BytesCase{"EndlessSequenceStopsAtTheLimit", ENDLESS_PARAMETERS + "1", newton::LONGEST_SEQUENCE + 2, true},
        BytesCase{"LongSequenceStillAwaited", ENDLESS_PARAMETERS.substr(0, newton::LONGEST_SEQUENCE + 1),
                  newton::LONGEST_SEQUENCE + 1, false},
        BytesCase{"AltEndlessSequence", "\x1b" + ENDLESS_PARAMETERS + "1", newton::LONGEST_KEY, true}),
    [](const auto& test) { return test.param.name; });

}  // namespace
