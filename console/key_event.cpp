/*
 * Each event is judged alone, by its character first and then its key code; a queue counts once
 * one event passes.
 */
#include "console/key_event.h"

#include <algorithm>

namespace newton {

bool ends_key_wait(const InputEvent& event) {
    if (event.kind != InputEventKind::key || !event.key_down) {
        return false;
    }
    if (event.character != 0) {
        return true;
    }
    namespace vk = virtual_keys;
    const std::uint16_t key = event.virtual_key;
    // PAGE_UP to DOWN, 0x21 to 0x28, also takes in Page Down, End, Home and the other arrows.
    return key == vk::ESCAPE || (key >= vk::PAGE_UP && key <= vk::DOWN) || key == vk::INSERT || key == vk::DELETE_KEY ||
           (key >= vk::F1 && key <= vk::F12);
}

bool typed_ahead(std::span<const InputEvent> queued) {
    return std::any_of(queued.begin(), queued.end(), ends_key_wait);
}

}  // namespace newton
