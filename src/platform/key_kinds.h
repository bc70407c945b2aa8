// Kinds of keys by their codes (key_names.h), as global typing tells them apart: the character keys
// it takes, the keypad, the modifiers and the keys that move the caret or edit.
#pragma once

#include "platform/key_names.h"

#include <cstdint>
#include <optional>

namespace kv::platform {

constexpr bool isLetterKey(std::uint32_t k) {
    return k >= vk::A && k <= vk::Z;
}
constexpr bool isDigitKey(std::uint32_t k) {
    return k >= vk::Digit0 && k <= vk::Digit9;
}
constexpr bool isPunctuationKey(std::uint32_t k) {
    return (k >= vk::Semicolon && k <= vk::Backquote) || (k >= vk::LeftBracket && k <= vk::Oem8);
}
// The keys whose characters typing takes: letters, space, digits and punctuation.
constexpr bool isCharacterKey(std::uint32_t k) {
    return isLetterKey(k) || k == vk::Space || isDigitKey(k) || isPunctuationKey(k);
}
constexpr bool isKeypadDigitKey(std::uint32_t k) {
    return k >= vk::Numpad0 && k <= vk::Numpad9;
}
// The keypad's digits and its "*", "+", separator, "-", "." and "/".
constexpr bool isKeypadKey(std::uint32_t k) {
    return k >= vk::Numpad0 && k <= vk::NumpadDivide;
}
// The digit of a digit key of the top row or the keypad.
constexpr std::optional<int> digitOfKey(std::uint32_t k) {
    if (isDigitKey(k)) return int(k - vk::Digit0);
    if (isKeypadDigitKey(k)) return int(k - vk::Numpad0);
    return std::nullopt;
}
constexpr bool isAltKey(std::uint32_t k) {
    return k == vk::LeftAlt || k == vk::RightAlt;
}
constexpr bool isWindowsKey(std::uint32_t k) {
    return k == vk::LeftWin || k == vk::RightWin;
}
// Shift, Ctrl and Alt of either side and the Windows keys, as a hook sees them: the hooks get the
// sided codes, never the generic Shift, Ctrl and Alt.
constexpr bool isModifierKey(std::uint32_t k) {
    return (k >= vk::LeftShift && k <= vk::RightAlt) || isWindowsKey(k);
}
constexpr bool isTabOrEnterKey(std::uint32_t k) {
    return k == vk::Tab || k == vk::Enter;
}
// Backspace, the keys that move the caret (Page Up to Down), Insert and Delete, with the keypad's
// Insert and Delete as Num Lock gives them.
constexpr bool isEditingKey(std::uint32_t k) {
    return k == vk::Backspace || (k >= vk::PageUp && k <= vk::Down) || k == vk::Insert || k == vk::Delete ||
           k == vk::Numpad0 || k == vk::NumpadDecimal;
}

} // namespace kv::platform
