// The ring of spare key codes that injection remaps to the characters it types. Which key codes
// belong to which running program is kept on the root window ("_KAVIREL_RING_KEYS": pairs of an
// owner window and a key code), so that a program that died without giving its key codes back
// (killed, crashed) leaves them to the next start, and two programs on one display never take
// each other's.
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_key_names.h"

#include <X11/Xatom.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace kv::platform::x11 {

namespace {

using Connection = X11Desktop::Connection;

constexpr std::size_t RingSize = 24;

// The root window's list as (owner, key code) pairs.
std::vector<std::pair<Window, KeyCode>> readRingList(Connection& c) {
    std::vector<std::pair<Window, KeyCode>> pairs;
    c.withoutErrors([&] {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(c.display, c.root, c.atoms.ringKeys, 0, 4096, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data) {
            const auto* longs = reinterpret_cast<const long*>(data);
            if (type == XA_CARDINAL && format == 32)
                for (unsigned long i = 0; i + 1 < items; i += 2)
                    pairs.emplace_back(Window(longs[i]), KeyCode(longs[i + 1]));
            XFree(data);
        }
    });
    return pairs;
}

void writeRingList(Connection& c, const std::vector<std::pair<Window, KeyCode>>& pairs) {
    if (pairs.empty()) {
        XDeleteProperty(c.display, c.root, c.atoms.ringKeys);
        return;
    }
    std::vector<long> longs;
    for (const auto& [owner, keycode] : pairs) {
        longs.push_back(long(owner));
        longs.push_back(long(keycode));
    }
    XChangeProperty(c.display, c.root, c.atoms.ringKeys, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(longs.data()), int(longs.size()));
}

// An owner is alive while its window exists and is marked as one (a window id a later client was
// given again lacks the mark).
bool ownerAlive(Connection& c, Window owner) {
    bool marked = false;
    c.withoutErrors([&] {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(c.display, owner, c.atoms.ringOwner, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data) {
            marked = type == XA_CARDINAL && items == 1;
            XFree(data);
        }
    });
    return marked && c.lastError == 0;
}

// The keysyms of a ring key code: one keysym, repeated, or none at all.
bool holdsOnlyRingKeysyms(const KeySym* syms, int perKeycode) {
    KeySym one = NoSymbol;
    for (int i = 0; i < perKeycode; ++i) {
        if (syms[i] == NoSymbol) continue;
        if (one != NoSymbol && syms[i] != one) return false;
        one = syms[i];
    }
    return true;
}

} // namespace

void X11Desktop::Connection::claimRing() {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    ringOwner = XCreateWindow(display, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                              CWOverrideRedirect, &attributes);
    const long pid = long(getpid());
    XChangeProperty(display, ringOwner, atoms.ringOwner, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // One program at a time reads and rewrites the list.
    XGrabServer(display);
    std::vector<std::pair<Window, KeyCode>> kept;
    std::vector<KeyCode> orphaned;
    for (const auto& entry : readRingList(*this)) {
        // The X server gives a dead client's ids to the next one: an entry under our own new
        // window is a dead program's.
        if (entry.first != ringOwner && ownerAlive(*this, entry.first))
            kept.push_back(entry);
        else
            orphaned.push_back(entry.second);
    }
    const auto taken = [&](KeyCode kc) {
        return std::any_of(kept.begin(), kept.end(), [&](const auto& e) { return e.second == kc; });
    };
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    int perKeycode = 0;
    const int count = maxKeycode - minKeycode + 1;
    std::vector<KeyCode> spare;
    if (KeySym* syms = XGetKeyboardMapping(display, KeyCode(minKeycode), count, &perKeycode)) {
        for (int i = 0; i < count; ++i) {
            const KeyCode kc = KeyCode(minKeycode + i);
            const KeySym* s = syms + i * perKeycode;
            if (taken(kc)) continue;
            const bool empty = std::all_of(s, s + perKeycode, [](KeySym k) { return k == NoSymbol; });
            const bool left = std::find(orphaned.begin(), orphaned.end(), kc) != orphaned.end() &&
                              holdsOnlyRingKeysyms(s, perKeycode);
            if (!empty && !left) continue;
            if (!empty) {
                KeySym none[2] = {NoSymbol, NoSymbol};
                XChangeKeyboardMapping(display, kc, 2, none, 1);
            }
            spare.push_back(kc);
        }
        XFree(syms);
    }
    // From the top: the codes a keyboard is least likely to have. Each holds a character of the
    // private use area until it is first typed: an application's Xlib fetches the change of a key
    // code that had no keysym at all as no keysym.
    for (auto it = spare.rbegin(); it != spare.rend() && ring.size() < RingSize; ++it) {
        ring.push_back({*it, 0, KeySym(keysymOfCodePoint(0xE000 + *it))});
        kept.emplace_back(ringOwner, *it);
        KeySym placeholder[2];
        placeholder[0] = placeholder[1] = ring.back().keysym;
        XChangeKeyboardMapping(display, *it, 2, placeholder, 1);
    }
    writeRingList(*this, kept);
    XUngrabServer(display);
    XSync(display, False);
}

void X11Desktop::Connection::releaseRing() {
    XGrabServer(display);
    for (const RingKey& r : ring) {
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(display, r.keycode, 2, none, 1);
    }
    auto list = readRingList(*this);
    std::erase_if(list, [&](const auto& e) { return e.first == ringOwner; });
    writeRingList(*this, list);
    XUngrabServer(display);
    if (ringOwner != 0) XDestroyWindow(display, ringOwner);
    ringOwner = 0;
    XSync(display, False);
}

} // namespace kv::platform::x11
