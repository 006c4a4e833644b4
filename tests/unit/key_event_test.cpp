// Which console input events end the key wait on Windows.

#include "console/key_event.h"

#include <gtest/gtest.h>

#include "tests/case_names.h"

namespace {

using newton::InputEvent;
using newton::InputEventKind;

struct EventCase {
    const char* name;
    InputEvent event;
    bool ends;
};

class KeyDecision : public testing::TestWithParam<EventCase> {};

TEST_P(KeyDecision, EndsOnlyOnAKeyPress) { EXPECT_EQ(newton::ends_key_wait(GetParam().event), GetParam().ends); }

constexpr auto KEY = InputEventKind::key;

INSTANTIATE_TEST_SUITE_P(
    Events, KeyDecision,
    testing::Values(
        EventCase{"Letter", {KEY, true, 0x41, 'a'}, true}, EventCase{"CyrillicLetter", {KEY, true, 0x46, 0x0430}, true},
        EventCase{"CtrlC", {KEY, true, 0x43, 3}, true}, EventCase{"Enter", {KEY, true, 0x0D, '\r'}, true},
        EventCase{"Escape", {KEY, true, 0x1B, 0x1B}, true},
        // As Wine's console sends it: the key without its character.
        EventCase{"EscapeWithoutCharacter", {KEY, true, 0x1B, 0}, true},
        EventCase{"EscapeReleased", {KEY, false, 0x1B, 0}, false},
        // What Wine's console makes of sequences it does not know (ESC [ 1 ~, ESC [ 4 ~): no key.
        EventCase{"UnnamedKey", {KEY, true, 0, 0}, false}, EventCase{"Space", {KEY, true, 0x20, ' '}, true},
        EventCase{"ArrowLeft", {KEY, true, 0x25, 0}, true}, EventCase{"ArrowDown", {KEY, true, 0x28, 0}, true},
        EventCase{"PageUp", {KEY, true, 0x21, 0}, true}, EventCase{"Home", {KEY, true, 0x24, 0}, true},
        EventCase{"Insert", {KEY, true, 0x2D, 0}, true}, EventCase{"Delete", {KEY, true, 0x2E, 0}, true},
        EventCase{"F1", {KEY, true, 0x70, 0}, true}, EventCase{"F12", {KEY, true, 0x7B, 0}, true},
        EventCase{"F13", {KEY, true, 0x7C, 0}, false}, EventCase{"LetterReleased", {KEY, false, 0x41, 'a'}, false},
        EventCase{"ArrowReleased", {KEY, false, 0x26, 0}, false}, EventCase{"ShiftAlone", {KEY, true, 0x10, 0}, false},
        EventCase{"CtrlAlone", {KEY, true, 0x11, 0}, false}, EventCase{"AltAlone", {KEY, true, 0x12, 0}, false},
        EventCase{"LeftShift", {KEY, true, 0xA0, 0}, false}, EventCase{"RightAlt", {KEY, true, 0xA5, 0}, false},
        EventCase{"CapsLock", {KEY, true, 0x14, 0}, false}, EventCase{"NumLock", {KEY, true, 0x90, 0}, false},
        EventCase{"ScrollLock", {KEY, true, 0x91, 0}, false}, EventCase{"Pause", {KEY, true, 0x13, 0}, false},
        EventCase{"PrintScreen", {KEY, true, 0x2C, 0}, false}, EventCase{"LeftWindows", {KEY, true, 0x5B, 0}, false},
        EventCase{"RightWindows", {KEY, true, 0x5C, 0}, false}, EventCase{"MenuKey", {KEY, true, 0x5D, 0}, false},
        EventCase{"Mouse", {InputEventKind::mouse, false, 0, 0}, false},
        EventCase{"Focus", {InputEventKind::focus, false, 0, 0}, false},
        EventCase{"WindowSize", {InputEventKind::window_size, false, 0, 0}, false},
        EventCase{"Menu", {InputEventKind::menu, false, 0, 0}, false}),
    newton_tests::CaseName());

}  // namespace
