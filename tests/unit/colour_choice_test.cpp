// Whether a terminal shows colour, told from TERM, COLORTERM and NO_COLOR.

#include "console/colour_choice.h"

#include <gtest/gtest.h>

#include "tests/case_names.h"

namespace {

// Checks two separate decisions about coloured output: whether the terminal type has colour, and
// whether the environment permits it. The first is driven by a table: each row carries a TERM and
// COLORTERM pair with the expected answer, and GoogleTest runs the one parameterised body once per
// row. The second takes a single value and is checked directly, without the table. Both functions
// get their values as arguments, so the tests set no environment variables and can run in any
// order.
struct ColourChoiceCase {
    const char* name;
    const char* term;  // null: not set
    const char* colorterm;
    bool coloured;
};

// The fixture holds no state; it ties the parameterised body to its table. TEST_P and
// INSTANTIATE_TEST_SUITE_P must both use this class name, or the rows would not reach the body.
class TerminalType : public testing::TestWithParam<ColourChoiceCase> {};

TEST_P(TerminalType, HasColourOnlyWhereKnownToOrSaidTo) {
    EXPECT_EQ(newton::terminal_type_has_colour(GetParam().term, GetParam().colorterm), GetParam().coloured);
}

// The rows pin an order of precedence. "frobnitz" alone has no colour, but COLORTERM "truecolor"
// gives it colour, and does the same for "xterm-mono". It does not help "dumb" or an unset TERM,
// which stay without. A suffix can also decide: "vt100" is false while "vt100-color" is true.
// GoogleTest needs the generated names to be unique and made of letters, digits or underscores, so
// a new row needs its own such name.
INSTANTIATE_TEST_SUITE_P(Cases, TerminalType,
                         testing::Values(ColourChoiceCase{"Xterm", "xterm", nullptr, true},
                                         ColourChoiceCase{"Xterm256", "xterm-256color", nullptr, true},
                                         ColourChoiceCase{"LinuxConsole", "linux", nullptr, true},
                                         ColourChoiceCase{"Screen", "screen.xterm-256color", nullptr, true},
                                         ColourChoiceCase{"Tmux", "tmux-256color", nullptr, true},
                                         ColourChoiceCase{"Rxvt", "rxvt-unicode-256color", nullptr, true},
                                         ColourChoiceCase{"AnyColorEntry", "vt100-color", nullptr, true},
                                         ColourChoiceCase{"Any256ColorEntry", "frobnitz-256color", nullptr, true},
                                         ColourChoiceCase{"DirectColour", "xterm-direct", nullptr, true},
                                         ColourChoiceCase{"AnyDirectEntry", "frobnitz-direct", nullptr, true},
                                         // screen's and tmux's entries for the terminal outside.
                                         ColourChoiceCase{"ScreenOnTheLinuxConsole", "screen.linux", nullptr, true},
                                         ColourChoiceCase{"ScreenOnRxvt", "screen.rxvt", nullptr, true},
                                         ColourChoiceCase{"TmuxDirect", "tmux-direct", nullptr, true},
                                         ColourChoiceCase{"TmuxDotted", "tmux.conf-entry", nullptr, true},
                                         // A monochrome variant of a colour family has none.
                                         ColourChoiceCase{"XtermMono", "xterm-mono", nullptr, false},
                                         ColourChoiceCase{"LinuxMono", "linux-m", nullptr, false},
                                         ColourChoiceCase{"ScreenMono", "screen.xterm-mono", nullptr, false},
                                         ColourChoiceCase{"MonoWithColorterm", "xterm-mono", "truecolor", true},
                                         ColourChoiceCase{"Vt100", "vt100", nullptr, false},
                                         ColourChoiceCase{"Vt220", "vt220", nullptr, false},
                                         ColourChoiceCase{"Unknown", "frobnitz", nullptr, false},
                                         // A name that only begins like a known family is not of it.
                                         ColourChoiceCase{"PrefixOnly", "xtermish", nullptr, false},
                                         ColourChoiceCase{"StIsNotStarting", "start", nullptr, false},
                                         ColourChoiceCase{"Dumb", "dumb", nullptr, false},
                                         ColourChoiceCase{"DumbWithColorterm", "dumb", "truecolor", false},
                                         ColourChoiceCase{"Unset", nullptr, nullptr, false},
                                         ColourChoiceCase{"UnsetWithColorterm", nullptr, "truecolor", false},
                                         ColourChoiceCase{"Empty", "", nullptr, false},
                                         ColourChoiceCase{"UnknownWithColorterm", "frobnitz", "truecolor", true},
                                         ColourChoiceCase{"EmptyColorterm", "vt100", "", false}),
                         newton_tests::CaseName());

TEST(NoColor, AnyValueButEmptyTurnsColourOff) {
    // Null stands for a variable that is not set, which leaves colour allowed.
    EXPECT_TRUE(newton::environment_allows_colour(nullptr));
    EXPECT_TRUE(newton::environment_allows_colour(""));
    EXPECT_FALSE(newton::environment_allows_colour("1"));
    // The value is not read as a boolean: "0" turns colour off just as "1" does.
    EXPECT_FALSE(newton::environment_allows_colour("0"));
}

}  // namespace
