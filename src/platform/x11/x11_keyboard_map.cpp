#include "platform/x11/x11_keyboard_map.h"

#include "platform/global_hooks.h"
#include "platform/key_kinds.h"
#include "platform/key_names.h"
#include "platform/x11/x11_key_names.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>

namespace kv::platform::x11 {

namespace {

// The sign a dead key types before a space (as the X locales' compose tables have it) where it is a
// sign of the United States keyboard: what typing takes the key for while it is on, as that
// keyboard's sign key (AZERTY's and the German dead circumflex "^"); 0 for any other keysym.
char32_t deadKeySign(KeySym keysym) {
    switch (keysym) {
    case XK_dead_grave:
        return U'`';
    case XK_dead_acute:
        return U'\'';
    case XK_dead_circumflex:
        return U'^';
    case XK_dead_tilde:
        return U'~';
    case XK_dead_diaeresis:
        return U'"';
    default:
        return 0;
    }
}

} // namespace

std::array<unsigned, 4> lockVariants(unsigned numLockMask) {
    return {0u, LockMask, numLockMask, LockMask | numLockMask};
}

void KeyboardMap::readRange(Display* display) {
    XDisplayKeycodes(display, &minKeycode_, &maxKeycode_);
}

// The keymap: the virtual key of every key code and Num Lock's modifier bit.
bool KeyboardMap::load(Display* display, const std::vector<KeyCode>& ring) {
    readRange(display);
    int perKeycode = 0;
    const int count = maxKeycode_ - minKeycode_ + 1;
    KeySym* syms = XGetKeyboardMapping(display, KeyCode(minKeycode_), count, &perKeycode);
    if (!syms) return false;
    vkOfKeycode_ = {};
    vkOfKeycodeNumLock_ = {};
    lowestKeycodeOf_.clear();
    for (int i = 0; i < count; ++i) {
        const KeyCode kc = KeyCode(minKeycode_ + i);
        const KeySym* s = syms + i * perKeycode;
        if (std::find(ring.begin(), ring.end(), kc) != ring.end()) continue;
        for (int level = 0; level < perKeycode; ++level)
            if (s[level] != NoSymbol) lowestKeycodeOf_.emplace(s[level], kc);
        vkOfKeycode_[kc] = virtualKeyOfKeysym(std::uint32_t(s[0]));
        // A digit key of the top row is that digit's key on every layout, as the digit keys are
        // named by their place (AZERTY's "&" key, with "1" shifted, is the "1" key).
        if (perKeycode > 1 && s[1] >= XK_0 && s[1] <= XK_9 && !(s[0] >= XK_0 && s[0] <= XK_9))
            vkOfKeycode_[kc] = std::uint16_t(s[1]);
        if (perKeycode > 1 && IsKeypadKey(s[1]))
            vkOfKeycodeNumLock_[kc] = virtualKeyOfKeysym(std::uint32_t(s[1]));
    }
    giveSignKeysSpareKeys(syms, count, perKeycode, ring);
    XFree(syms);
    xkb_.reset(XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd));
    numLockMask_ = 0;
    modifierOfKeycode_ = {};
    if (XModifierKeymap* mods = XGetModifierMapping(display)) {
        const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
        for (int m = 0; m < 8; ++m)
            for (int k = 0; k < mods->max_keypermod; ++k) {
                const KeyCode kc = mods->modifiermap[m * mods->max_keypermod + k];
                if (kc != 0) modifierOfKeycode_[kc] |= 1u << m;
                if (numLock != 0 && kc == numLock) numLockMask_ = 1u << m;
            }
        XFreeModifiermap(mods);
    }
    return true;
}

// A key that types a sign of the United States keyboard where no key of that keyboard's types it
// (AZERTY's "!", ":" and ")", German "+" and "#") is a punctuation key no other key of this keyboard
// is: the hooks take it as one and type the sign its layout gives it.
void KeyboardMap::giveSignKeysSpareKeys(const KeySym* syms, int count, int perKeycode,
                                        const std::vector<KeyCode>& ring) {
    const auto isSign = [](KeySym s) {
        return (s > XK_space && s <= XK_asciitilde && !(s >= XK_0 && s <= XK_9) &&
                !(s >= XK_A && s <= XK_Z) && !(s >= XK_a && s <= XK_z)) ||
               deadKeySign(s) != 0;
    };
    std::vector<std::uint16_t> spare;
    for (std::uint16_t k = vk::Semicolon; k <= vk::Oem8; ++k)
        if (isPunctuationKey(k) &&
            std::find(vkOfKeycode_.begin(), vkOfKeycode_.end(), k) == vkOfKeycode_.end())
            spare.push_back(k);
    auto next = spare.begin();
    for (int i = 0; i < count && next != spare.end(); ++i) {
        const KeyCode kc = KeyCode(minKeycode_ + i);
        const KeySym* s = syms + i * perKeycode;
        if (vkOfKeycode_[kc] == 0 && vkOfKeycodeNumLock_[kc] == 0 &&
            std::find(ring.begin(), ring.end(), kc) == ring.end() &&
            (isSign(s[0]) || (perKeycode > 1 && isSign(s[1]))))
            vkOfKeycode_[kc] = *next++;
    }
}

void KeyboardMap::readState(Display* display) {
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success)
        noteState(state.compat_grab_mods, state.locked_mods, state.base_mods,
                  XkbBuildCoreState(state.lookup_mods, state.group));
}

void KeyboardMap::noteState(unsigned grabMods, unsigned lockedMods, unsigned baseMods, unsigned lookupState) {
    grabMods_ = grabMods;
    lockedMods_ = lockedMods;
    baseMods_ = baseMods;
    lookupState_ = lookupState;
}

char32_t KeyboardMap::characterOf(KeyCode keycode, unsigned state) const {
    KeySym keysym = NoSymbol;
    unsigned consumed = 0;
    if (!xkb_ || !XkbTranslateKeyCode(xkb_.get(), keycode, state, &consumed, &keysym)) return NoCharacter;
    char32_t c = codePointOfKeysym(std::uint32_t(keysym));
    if (c == 0) c = deadKeySign(keysym);
    return c == 0 ? NoCharacter : c;
}

std::uint16_t KeyboardMap::virtualKeyOf(KeyCode keycode) const {
    const std::uint16_t pad = vkOfKeycodeNumLock_[keycode];
    if (pad != 0 && (lockedMods_ & numLockMask_) != 0) return pad;
    return vkOfKeycode_[keycode];
}

KeyCode KeyboardMap::keycodeOf(std::uint16_t virtualKey) const {
    std::uint16_t k = virtualKey;
    if (k == vk::Shift) k = vk::LeftShift;
    if (k == vk::Control) k = vk::LeftControl;
    if (k == vk::Alt) k = vk::LeftAlt;
    for (int kc = minKeycode_; kc <= maxKeycode_; ++kc)
        if (vkOfKeycode_[std::size_t(kc)] == k) return KeyCode(kc);
    for (int kc = minKeycode_; kc <= maxKeycode_; ++kc)
        if (vkOfKeycodeNumLock_[std::size_t(kc)] == k) return KeyCode(kc);
    return 0;
}

KeyCode KeyboardMap::lowestOwnKeycode(KeySym keysym) const {
    const auto own = lowestKeycodeOf_.find(keysym);
    return own == lowestKeycodeOf_.end() ? 0 : own->second;
}

} // namespace kv::platform::x11
