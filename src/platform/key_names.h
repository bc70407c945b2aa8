// The desktop's key codes (virtual keys) by name, as the hooks see keys and injection sends them.
// Letters have the codes of their capitals and digits of their characters.
#pragma once

#include <cstdint>

namespace kv::platform::vk {

inline constexpr std::uint16_t Backspace = 8;
inline constexpr std::uint16_t Tab = 9;
inline constexpr std::uint16_t Enter = 13;
inline constexpr std::uint16_t Shift = 16;
inline constexpr std::uint16_t Control = 17;
inline constexpr std::uint16_t Alt = 18;
inline constexpr std::uint16_t CapsLock = 20;
inline constexpr std::uint16_t Space = 32;
inline constexpr std::uint16_t PageUp = 33;
inline constexpr std::uint16_t Left = 37;
inline constexpr std::uint16_t Right = 39;
inline constexpr std::uint16_t Down = 40;
inline constexpr std::uint16_t PrintScreen = 44;
inline constexpr std::uint16_t Insert = 45;
inline constexpr std::uint16_t Delete = 46;
inline constexpr std::uint16_t Digit0 = '0';
inline constexpr std::uint16_t Digit9 = '9';
inline constexpr std::uint16_t A = 'A';
inline constexpr std::uint16_t Z = 'Z';
inline constexpr std::uint16_t LeftWin = 91;
inline constexpr std::uint16_t RightWin = 92;
// The keypad: digits, then "*", "+", the separator, "-", "." and "/".
inline constexpr std::uint16_t Numpad0 = 96;
inline constexpr std::uint16_t Numpad9 = 105;
inline constexpr std::uint16_t NumpadDecimal = 110;
inline constexpr std::uint16_t NumpadDivide = 111;
inline constexpr std::uint16_t LeftShift = 160;
inline constexpr std::uint16_t RightShift = 161;
inline constexpr std::uint16_t LeftControl = 162;
inline constexpr std::uint16_t RightControl = 163;
inline constexpr std::uint16_t LeftAlt = 164;
inline constexpr std::uint16_t RightAlt = 165;
// The punctuation keys of a United States keyboard: ";" to "`", then "[" to the key beside the
// right Shift of some layouts.
inline constexpr std::uint16_t Semicolon = 186;
inline constexpr std::uint16_t Period = 190;
inline constexpr std::uint16_t Backquote = 192;
inline constexpr std::uint16_t LeftBracket = 219;
inline constexpr std::uint16_t Backslash = 220;
inline constexpr std::uint16_t Oem8 = 223;
// The code a Unicode keystroke arrives with at the hooks; its character is in the scan field.
inline constexpr std::uint16_t Packet = 0xE7;

} // namespace kv::platform::vk
