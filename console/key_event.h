#pragma once

// Which console input events end the key wait, apart from how a platform reads them: key presses
// that yield a character (Ctrl+C too, as character 3), Escape also where the console leaves its
// character out (Wine's does), the cursor and editing keys and F1 to F12, with or without Shift,
// Ctrl or Alt. Releases, mouse, focus, window and menu events, modifiers
// alone, the lock keys, Pause, PrintScreen and the Windows and menu keys do not.

#include <cstdint>
#include <span>

namespace newton {

enum class InputEventKind : std::uint8_t { key, mouse, focus, window_size, menu };

struct InputEvent {
    InputEventKind kind = InputEventKind::key;
    bool key_down = false;
    std::uint16_t virtual_key = 0;  // the Windows virtual-key code
    std::uint32_t character = 0;    // the character the key yields, 0 for none
};

// Windows virtual-key codes the decision names.
namespace virtual_keys {
inline constexpr std::uint16_t ESCAPE = 0x1B;
inline constexpr std::uint16_t PAGE_UP = 0x21;
inline constexpr std::uint16_t PAGE_DOWN = 0x22;
inline constexpr std::uint16_t END = 0x23;
inline constexpr std::uint16_t HOME = 0x24;
inline constexpr std::uint16_t LEFT = 0x25;
inline constexpr std::uint16_t UP = 0x26;
inline constexpr std::uint16_t RIGHT = 0x27;
inline constexpr std::uint16_t DOWN = 0x28;
inline constexpr std::uint16_t INSERT = 0x2D;
inline constexpr std::uint16_t DELETE_KEY = 0x2E;
inline constexpr std::uint16_t F1 = 0x70;
inline constexpr std::uint16_t F12 = 0x7B;
}  // namespace virtual_keys

bool ends_key_wait(const InputEvent& event);

// Whether the events already queued when the wait begins (typed while the program worked) hold a
// key press that ends it: then all of them are the one key press, and none is left for the shell.
// What is queued besides (the release of the Enter that ended the last line, a mouse move) is no
// key press, and the wait reads on.
bool typed_ahead(std::span<const InputEvent> queued);

}  // namespace newton
