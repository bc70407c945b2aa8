// Low-level keyboard and mouse hooks over the whole desktop: a procedure sees every key or mouse
// event before any application does, last installed first, and either hands it on (callNext) or
// swallows it by answering non-zero.
#pragma once

#include "base/service_slot.h"

#include <cstdint>
#include <functional>

namespace kv::platform {

// Flags of a key event as a hook sees it.
namespace hook_flag {
inline constexpr std::uint32_t Injected = 0x10;
inline constexpr std::uint32_t Up = 0x80;
} // namespace hook_flag

// Messages of the hook events.
namespace hook_message {
inline constexpr int KeyDown = 0x100;
inline constexpr int KeyUp = 0x101;
inline constexpr int SysKeyDown = 0x104; // with Alt held
inline constexpr int SysKeyUp = 0x105;
inline constexpr int MouseMove = 0x200;
inline constexpr int LeftButtonDown = 0x201;
inline constexpr int LeftButtonUp = 0x202;
inline constexpr int RightButtonDown = 0x204;
inline constexpr int RightButtonUp = 0x205;
inline constexpr int MiddleButtonDown = 0x207;
inline constexpr int MiddleButtonUp = 0x208;
inline constexpr int Wheel = 0x20A;
inline constexpr int HorizontalWheel = 0x20E;
} // namespace hook_message

// What a keyboard hook procedure answers for a key-down: 0 lets it pass, any other value swallows
// it. A key a desktop only keeps in order (Enter, Tab, ...) passes whatever the hooks answer, unless
// they answer TypedInstead: they typed the key themselves, behind their own output.
namespace hook_answer {
inline constexpr long Swallowed = 1;
inline constexpr long TypedInstead = 2;
} // namespace hook_answer

// What KeyEvent::character holds for a key that types no character in the user's layout (a dead
// key, a function key).
inline constexpr char32_t NoCharacter = 0x110000;

struct KeyEvent {
    std::uint32_t vk = 0;
    std::uint32_t scan = 0; // the UTF-16 unit of a Unicode keystroke
    std::uint32_t flags = 0;
    std::uint32_t time = 0; // tick of the event
    // The character the user's keyboard layout types for the key with the modifiers of the event
    // (AZERTY's "&" key: "1" with Shift), or NoCharacter. 0 where the desktop does not tell: the key
    // types what it types on a United States keyboard.
    char32_t character = 0;
};

struct MouseEvent {
    int x = 0;
    int y = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
};

using HookHandle = std::uintptr_t; // 0: no hook

// A procedure answers non-zero to swallow the event; code is 0 for an event it may act on.
using KeyboardHookProc = std::function<long(int code, int message, const KeyEvent& event)>;
using MouseHookProc = std::function<long(int code, int message, const MouseEvent& event)>;

class GlobalHooks {
  public:
    virtual ~GlobalHooks() = default;
    // Returns 0 when the hook could not be installed.
    virtual HookHandle installKeyboardHook(KeyboardHookProc procedure) = 0;
    virtual HookHandle installMouseHook(MouseHookProc procedure) = 0;
    virtual bool unhook(HookHandle hook) = 0;
    // Hands the event to the hooks installed before this one; their answer (0: the event passes).
    virtual long callNextKeyboard(HookHandle hook, int code, int message, const KeyEvent& event) = 0;
    virtual long callNextMouse(HookHandle hook, int code, int message, const MouseEvent& event) = 0;
    // A key another program holds: the hooks see it but cannot swallow it.
    virtual bool isKeyHeldElsewhere(std::uint16_t virtualKey) const {
        (void)virtualKey;
        return false;
    }
};

// Installs the hook service (nullptr: none; installing a hook fails). Returns the previous one.
GlobalHooks* setGlobalHooks(GlobalHooks* hooks);
GlobalHooks* globalHooks();

} // namespace kv::platform
