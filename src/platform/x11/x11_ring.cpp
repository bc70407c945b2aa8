// The ring of spare key codes that injection remaps to the characters it types. Which key codes
// belong to which running program is kept on the root window ("_KAVIREL_RING_KEYS": pairs of an
// owner window and a key code), so that a program that died without giving its key codes back
// (killed, crashed) leaves them to the next start, and two programs on one display never take
// each other's.
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_key_names.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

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

// The keysyms of a ring key code: its slots' one or two keysyms, repeated, or none at all.
bool holdsOnlyRingKeysyms(const KeySym* syms, int perKeycode) {
    KeySym kinds[2] = {NoSymbol, NoSymbol};
    for (int i = 0; i < perKeycode; ++i) {
        if (syms[i] == NoSymbol || syms[i] == kinds[0] || syms[i] == kinds[1]) continue;
        if (kinds[1] != NoSymbol) return false;
        (kinds[0] == NoSymbol ? kinds[0] : kinds[1]) = syms[i];
    }
    return true;
}

// The keysym a slot holds until it is first given one: a character of the private use area (an
// application's Xlib fetches the change of a key code that had no keysym at all as no keysym).
std::uint32_t placeholderOf(std::uint8_t keycode, std::uint8_t level) {
    return keysymOfCodePoint(0xE000 + 0x100 * level + keycode);
}

// The keyboard's level-three key (one with ISO_Level3_Shift and a modifier), its modifier bit and
// the index of the keyboard type whose levels Shift and that modifier choose; none: 0.
struct LevelThree {
    KeyCode keycode = 0;
    unsigned mask = 0;
    int fourLevelType = -1;
};

LevelThree levelThree(Connection& c) {
    XModifierKeymap* mods = XGetModifierMapping(c.display);
    if (!mods) return {};
    LevelThree found;
    for (int m = 0; m < 8 && found.keycode == 0; ++m)
        for (int k = 0; k < mods->max_keypermod; ++k) {
            const KeyCode kc = mods->modifiermap[m * mods->max_keypermod + k];
            if (kc != 0 && XkbKeycodeToKeysym(c.display, kc, 0, 0) == XK_ISO_Level3_Shift) {
                found.keycode = kc;
                found.mask = 1u << m;
                break;
            }
        }
    XFreeModifiermap(mods);
    if (found.keycode == 0) return {};
    XkbDescPtr xkb = XkbGetMap(c.display, XkbKeyTypesMask, XkbUseCoreKbd);
    if (!xkb) return {};
    if (XkbGetNames(c.display, XkbKeyTypeNamesMask, xkb) == Success && xkb->map) {
        for (int t = 0; t < xkb->map->num_types; ++t) {
            const XkbKeyTypeRec& type = xkb->map->types[t];
            char* name = type.name != None ? XGetAtomName(c.display, type.name) : nullptr;
            const bool four = name && std::string_view(name) == "FOUR_LEVEL";
            if (name) XFree(name);
            if (four && type.num_levels == 4 && type.mods.mask == (ShiftMask | found.mask))
                found.fourLevelType = t;
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    return found.fourLevelType < 0 ? LevelThree{} : found;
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
    // From the top: the codes a keyboard is least likely to have.
    std::vector<std::uint8_t> keycodes;
    for (auto it = spare.rbegin(); it != spare.rend() && ring.size() < RingSize; ++it) {
        ring.push_back({*it});
        keycodes.push_back(*it);
        kept.emplace_back(ringOwner, *it);
    }
    const LevelThree three = levelThree(*this);
    levelThreeKeycode = three.keycode;
    levelThreeMask = three.mask;
    fourLevelType = three.fourLevelType;
    slots.assign(keycodes, fourLevelType >= 0, placeholderOf);
    writeSlots(std::vector<KeyCode>(keycodes.begin(), keycodes.end()));
    for (RingCode& r : ring)
        r.unread = false;
    writeRingList(*this, kept);
    XUngrabServer(display);
    XSync(display, False);
}

namespace {

// Keys changed in a copy of the keyboard map read through its extension, sent as one change: each
// change of the map is a notice every client of the desktop answers by reading the map again (a
// window manager may take tens of milliseconds a notice). The keys between the first and the last
// changed are written back as they were read.
class OneMapChange {
  public:
    explicit OneMapChange(X11Desktop::Connection& c)
        : c_(c),
          xkb_(c.fourLevelType >= 0 ? XkbGetMap(c.display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd)
                                    : nullptr) {}
    ~OneMapChange() {
        if (!xkb_) return;
        if (last_ >= first_) {
            changes_.changed |= XkbKeySymsMask;
            changes_.first_key_sym = KeyCode(first_);
            changes_.num_key_syms = std::uint8_t(last_ - first_ + 1);
            XkbChangeMap(c_.display, xkb_, &changes_);
            c_.noteOwnMapWrite(first_, last_ - first_ + 1);
        }
        XkbFreeKeyboard(xkb_, 0, True);
    }
    OneMapChange(const OneMapChange&) = delete;
    OneMapChange& operator=(const OneMapChange&) = delete;

    // A key's group of four levels: [a, a, b, b].
    bool setFourLevels(KeyCode kc, std::uint32_t a, std::uint32_t b) {
        if (!xkb_ || c_.fourLevelType >= xkb_->map->num_types) return false;
        int types[1] = {c_.fourLevelType};
        if (XkbChangeTypesOfKey(xkb_, kc, 1, XkbGroup1Mask, types, &changes_) != Success) return false;
        KeySym* syms = XkbResizeKeySyms(xkb_, kc, 4);
        if (!syms) return false;
        syms[0] = syms[1] = a;
        syms[2] = syms[3] = b;
        touched(kc);
        return true;
    }
    // A key with no keysym.
    bool empty(KeyCode kc) {
        int types[1] = {XkbOneLevelIndex};
        if (!xkb_ || XkbChangeTypesOfKey(xkb_, kc, 0, XkbGroup1Mask, types, &changes_) != Success)
            return false;
        touched(kc);
        return true;
    }

  private:
    void touched(KeyCode kc) {
        first_ = last_ < first_ ? kc : std::min<int>(first_, kc);
        last_ = std::max<int>(last_, kc);
    }

    X11Desktop::Connection& c_;
    XkbDescPtr xkb_;
    XkbMapChangesRec changes_{};
    int first_ = 0, last_ = -1;
};

} // namespace

void X11Desktop::Connection::writeSlots(const std::vector<KeyCode>& keycodes) {
    if (keycodes.empty()) return;
    OneMapChange change(*this);
    for (KeyCode kc : keycodes) {
        const std::vector<std::uint32_t> keysyms = slots.keysymsOf(kc);
        if (keysyms.empty()) continue;
        // One group of four levels: Shift changes nothing, the level-three key the character.
        if (keysyms.size() != 2 || !change.setFourLevels(kc, keysyms[0], keysyms[1])) {
            KeySym syms[2] = {keysyms[0], keysyms[0]};
            XChangeKeyboardMapping(display, kc, 2, syms, 1);
            noteOwnMapWrite(kc, 1);
        }
        if (RingCode* code = ringCode(kc)) {
            code->unread = true;
            code->remappedAt = std::chrono::steady_clock::now();
            ++code->remapsSent;
            code->readBy.clear();
        }
    }
}

void X11Desktop::Connection::releaseRing() {
    XGrabServer(display);
    {
        OneMapChange change(*this);
        for (const RingCode& r : ring) {
            if (change.empty(r.keycode)) continue;
            KeySym none[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(display, r.keycode, 2, none, 1);
        }
    }
    auto list = readRingList(*this);
    std::erase_if(list, [&](const auto& e) { return e.first == ringOwner; });
    writeRingList(*this, list);
    XUngrabServer(display);
    if (ringOwner != 0) XDestroyWindow(display, ringOwner);
    ringOwner = 0;
    XSync(display, False);
}

void X11Desktop::Connection::noteOwnMapWrite(int first, int count) {
    constexpr std::size_t Kept = 8;
    if (ownMapWrites.size() == Kept) ownMapWrites.erase(ownMapWrites.begin());
    ownMapWrites.emplace_back(first, count);
}

bool X11Desktop::Connection::isOwnMapWrite(int first, int count) const {
    return std::find(ownMapWrites.begin(), ownMapWrites.end(), std::pair{first, count}) != ownMapWrites.end();
}

} // namespace kv::platform::x11
