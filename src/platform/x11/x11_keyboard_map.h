// The keyboard as the X server maps it: the virtual key of each key code (the first group's
// unshifted keysym, a top-row digit key's digit where Shift types it, a punctuation key no other
// key is for a key that types a sign no key of a United States keyboard types in its place; keypad
// keys also with Num Lock on), the character a key code types in a state (its group and level as the
// keyboard's XKB map gives them), the modifier bits of key codes and of Num Lock, the lowest key code of the
// keyboard's own for each keysym, and the server's modifier state (XKB's, kept up by its state
// notices).
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kv::platform::x11 {

class KeyboardMap {
  public:
    // The range of key codes the server has.
    void readRange(Display* display);
    // Reads the whole map again (the range too); the ring's key codes are none of the keyboard's own.
    // False, the key codes' keysyms left as they were, when the server gave none.
    bool load(Display* display, const std::vector<KeyCode>& ring);
    // The server's modifier state, read once and then noted from its notices.
    void readState(Display* display);
    // `lookupState`: the modifiers and group a key pressed now is read in, as a core event's state.
    void noteState(unsigned grabMods, unsigned lockedMods, unsigned baseMods, unsigned lookupState);

    int minKeycode() const { return minKeycode_; }
    int maxKeycode() const { return maxKeycode_; }
    std::uint16_t vkOf(KeyCode keycode) const { return vkOfKeycode_[keycode]; }
    std::uint16_t vkWithNumLockOf(KeyCode keycode) const { return vkOfKeycodeNumLock_[keycode]; }
    unsigned modifiersOf(KeyCode keycode) const { return modifierOfKeycode_[keycode]; }
    unsigned numLockMask() const { return numLockMask_; }
    unsigned grabMods() const { return grabMods_; }
    unsigned lockedMods() const { return lockedMods_; }
    unsigned baseMods() const { return baseMods_; }
    unsigned lookupState() const { return lookupState_; }

    // The virtual key a key code types now (a keypad key's as Num Lock says).
    std::uint16_t virtualKeyOf(KeyCode keycode) const;
    // The character the key code types in a core event's state (modifiers and group), as an
    // application reads it from the same map (a dead key's sign before a space where a United
    // States keyboard has that sign: "^" for the dead circumflex); NoCharacter for none.
    char32_t characterOf(KeyCode keycode, unsigned state) const;
    // The key code of a virtual key (0: none).
    KeyCode keycodeOf(std::uint16_t virtualKey) const;
    // The lowest key code of the keyboard's own that holds a keysym (at any level): a program that
    // types by keysym (an auto-typer) presses that one, so a ring code below it never holds it.
    KeyCode lowestOwnKeycode(KeySym keysym) const;

  private:
    void giveSignKeysSpareKeys(const KeySym* syms, int count, int perKeycode,
                               const std::vector<KeyCode>& ring);

    struct FreeXkb {
        void operator()(XkbDescPtr xkb) const { XkbFreeKeyboard(xkb, 0, True); }
    };

    int minKeycode_ = 8, maxKeycode_ = 255;
    std::array<std::uint16_t, 256> vkOfKeycode_{};
    std::array<std::uint16_t, 256> vkOfKeycodeNumLock_{};
    std::array<unsigned, 256> modifierOfKeycode_{};
    unsigned numLockMask_ = 0;
    std::map<KeySym, KeyCode> lowestKeycodeOf_;
    unsigned grabMods_ = 0; // what passive grabs are matched against
    unsigned lockedMods_ = 0;
    unsigned baseMods_ = 0; // the modifiers of the keys held down
    unsigned lookupState_ = 0;
    // The key types and keysyms of every group, as XKB has them (the core map's keysyms are only a
    // view of the first two groups).
    std::unique_ptr<XkbDescRec, FreeXkb> xkb_;
};

// The modifier states every grab is repeated for: Caps Lock and Num Lock, on and off.
std::array<unsigned, 4> lockVariants(unsigned numLockMask);

} // namespace kv::platform::x11
