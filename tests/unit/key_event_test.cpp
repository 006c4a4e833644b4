// Which console input events end the key wait on Windows, one at a time and queued before it.

#include "console/key_event.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/case_names.h"

namespace {

using newton::InputEvent;
using newton::InputEventKind;

// Checks a table of console input events against the verdict of ends_key_wait. Each row pairs an
// event with the expected answer, and KeyDecision runs once per row, so a failure names a single
// event. The rows fix the rule from both sides: letters, Enter, Escape, arrows and F1 to F12 end
// the wait when pressed, while releases, lone modifiers, lock keys and events of other kinds leave
// it running. No state passes between rows.
struct EventCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters and digits, or underscores.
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

// The console's queue when the wait begins: a key press typed while the program worked ends the
// wait at once; what the last answer's line and the mouse leave behind does not.
struct QueueCase {
    const char* name;
    std::vector<InputEvent> queued;
    bool typed_ahead;
};

class TypedAhead : public testing::TestWithParam<QueueCase> {};

TEST_P(TypedAhead, OnlyAKeyPressCounts) { EXPECT_EQ(newton::typed_ahead(GetParam().queued), GetParam().typed_ahead); }

constexpr InputEvent ENTER_RELEASED{KEY, false, 0x0D, '\r'};
constexpr InputEvent SHIFT_DOWN{KEY, true, 0x10, 0};
constexpr InputEvent MOUSE{InputEventKind::mouse, false, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Queues, TypedAhead,
    testing::Values(QueueCase{"Empty", {}, false},
                    // The Enter that ended the coefficients' line, released after the line was read.
                    QueueCase{"EnterReleasedAlone", {ENTER_RELEASED}, false},
                    QueueCase{"MouseFocusAndResize",
                              {MOUSE, {InputEventKind::focus, false, 0, 0}, {InputEventKind::window_size, false, 0, 0}},
                              false},
                    QueueCase{"ShiftHeldAlone", {SHIFT_DOWN, {KEY, false, 0x10, 0}}, false},
                    // `ls` Enter typed during the computation, each key pressed and released.
                    QueueCase{"CommandLine",
                              {ENTER_RELEASED,
                               {KEY, true, 0x4C, 'l'},
                               {KEY, false, 0x4C, 'l'},
                               {KEY, true, 0x53, 's'},
                               {KEY, false, 0x53, 's'},
                               {KEY, true, 0x0D, '\r'},
                               {KEY, false, 0x0D, '\r'}},
                              true},
                    QueueCase{"ShiftedLetterAfterMouse", {MOUSE, SHIFT_DOWN, {KEY, true, 0x41, 'A'}}, true},
                    QueueCase{"ArrowLast", {MOUSE, ENTER_RELEASED, {KEY, true, 0x26, 0}}, true},
                    QueueCase{"EscapeWithoutCharacter", {{KEY, true, 0x1B, 0}}, true}),
    newton_tests::CaseName());

}  // namespace
