#include "platform/x11/x11_connection.h"

namespace kv::platform::x11 {

bool X11Desktop::registerHotkey(int id, std::uint32_t modifiers, std::uint16_t virtualKey,
                                HotkeyPressed pressed) {
    Connection& c = *c_;
    const KeyCode kc = c.keyboard.keycodeOf(virtualKey);
    if (c.hotkeys.count(id) || kc == 0) return false;
    unsigned mods = 0;
    if (modifiers & hotkey_modifier::Alt) mods |= Mod1Mask;
    if (modifiers & hotkey_modifier::Control) mods |= ControlMask;
    if (modifiers & hotkey_modifier::Shift) mods |= ShiftMask;
    if (modifiers & hotkey_modifier::Win) mods |= Mod4Mask;
    // Another client's grab of the same combination answers BadAccess.
    const bool grabbed = c.withoutErrors([&] {
        for (unsigned v : lockVariants(c.keyboard.numLockMask()))
            XGrabKey(c.display, kc, mods | v, c.root, False, GrabModeAsync, GrabModeAsync);
    });
    if (!grabbed) {
        c.withoutErrors([&] {
            for (unsigned v : lockVariants(c.keyboard.numLockMask()))
                XUngrabKey(c.display, kc, mods | v, c.root);
        });
        return false;
    }
    c.hotkeys[id] = {kc, mods, std::move(pressed)};
    return true;
}

bool X11Desktop::unregisterHotkey(int id) {
    Connection& c = *c_;
    const auto it = c.hotkeys.find(id);
    if (it == c.hotkeys.end()) return false;
    c.withoutErrors([&] {
        for (unsigned v : lockVariants(c.keyboard.numLockMask()))
            XUngrabKey(c.display, it->second.keycode, it->second.modifiers | v, c.root);
    });
    c.hotkeys.erase(it);
    return true;
}

} // namespace kv::platform::x11
