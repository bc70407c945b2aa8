// The ring of key codes the program claims in the keyboard map, with what it holds as last
// written (RingState): claiming it on the spare codes, writing its slots, checking it after a
// change of the map that was not ours and claiming it again, giving it back. Shared by the X11
// desktop's source files only.
#pragma once

#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_ring_state.h"

#include <X11/Xlib.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::platform::x11 {

class KeyRing {
  public:
    explicit KeyRing(X11Desktop::Connection& c) : c_(c) {}
    KeyRing(const KeyRing&) = delete;
    KeyRing& operator=(const KeyRing&) = delete;

    // What the ring holds now.
    const Selectors& selectors() const { return state_.selectors; }
    const std::vector<std::uint8_t>& codes() const { return state_.codes(); }
    bool has(KeyCode kc) const { return state_.has(kc); }
    // The characters of the alphabet last placed ahead: placed again on a ring claimed again.
    const std::u32string& alphabet() const { return alphabet_; }
    void setAlphabet(std::u32string_view characters) { alphabet_ = characters; }

    // The ring: spare key codes, and those a program of ours that is gone left holding only its
    // kind of keysym, claimed under the root window's list; given back empty. `ownStill`: claimed
    // again while running, the codes of our ring that still hold what we wrote (the others are
    // left to whoever took them).
    void claim(const std::vector<KeyCode>& ownStill = {}, bool again = false);
    void release();
    // Writes the keysyms of key codes' slots into the keyboard map, as one change where the
    // keyboard has a level-three key. A code another client took since our last write is left to
    // it, and the ring is claimed again before the next slot is handed out: false when one was.
    bool writeSlots(const std::vector<KeyCode>& keycodes);
    // The codes of the ring that hold what we wrote, and whether the selector keys do too: all of
    // them, or the ring was changed by another client (or a new keyboard map) and is claimed again.
    std::vector<KeyCode> codesStillOurs(bool* whole, bool* selectorsHeld = nullptr) const;
    // A change of the map that was not ours, covering the key codes [first, first + count).
    void check(int first, int count);
    // After a change of the map that was not ours: the ring claimed again and the alphabet placed
    // again where any code of it (or a selector key) was taken. Where only slot codes were taken,
    // the ring keeps every other code and slot as they are (a key of ours in flight on one still
    // types its character when the application reads it after the change) and the characters of
    // the codes taken are placed again; else it is claimed anew on the map as it is now.
    void claimAgain();
    // Claims the ring again if a write found a code of it taken; true while one stays taken (no
    // claim again could be made now).
    bool claimAgainIfTaken();
    // Xlib keeps each client's copy of the key types, whose modifier masks follow from the
    // binding of the virtual modifiers; a change of the map tells such a client only which keys'
    // keysyms changed. A client that read the map before our level-five key was bound would read
    // a press with its modifier at the key's first level. A new keyboard makes every client read
    // the whole map again: the key code range is narrowed by its lowest code (which no key uses)
    // and widened back.
    void announceNewKeyboard();
    // The key codes our last writes to the map covered, [first, first + count), newest last: the
    // notices of them are no change of the keyboard's own (a write of many slots covers the keys
    // between them too, written back as they were).
    void noteOwnMapWrite(int first, int count);
    bool isOwnMapWrite(int first, int count) const;
    // A held key is repeated by the X server, the key pressed last on any keyboard: a key of ours
    // typed while the user holds one would end its repeat, so the ring's key codes repeat not
    // (set again after each write of ours, which gives a code the repeat of its keysyms). Those
    // that leave the ring, and all of them as it is given back (`releasing`), repeat again.
    void keepFromRepeating(bool releasing = false);

  private:
    // While the ring is claimed again, a write that finds a code taken claims nothing more.
    class ClaimingAgain {
      public:
        explicit ClaimingAgain(KeyRing& ring) : ring_(ring) { ring_.claimingAgain_ = true; }
        ~ClaimingAgain() { ring_.claimingAgain_ = false; }
        ClaimingAgain(const ClaimingAgain&) = delete;
        ClaimingAgain& operator=(const ClaimingAgain&) = delete;

      private:
        KeyRing& ring_;
    };
    void make(const std::vector<KeyCode>& spare);
    // The ring without the codes of it that are not `still` ours: their slots go, and the root
    // window's list no longer names them.
    void letGo(const std::vector<KeyCode>& still);

    X11Desktop::Connection& c_;
    RingState state_;
    std::u32string alphabet_;
    // A write found a key code taken since: the ring is claimed again before the next slot is
    // handed out.
    bool taken_ = false;
    bool claimingAgain_ = false;
    // Slot codes let go whose change has not been told of yet: the keys of ours in flight on them
    // when it is are read as the other client's key.
    std::vector<KeyCode> letGoUntold_;
    std::vector<std::pair<int, int>> ownMapWrites_;
    std::vector<KeyCode> keptFromRepeating_;
};

} // namespace kv::platform::x11
