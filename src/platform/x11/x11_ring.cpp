// The ring of spare key codes that injection remaps to the characters it types. Which key codes
// belong to which running program is kept on the root window ("_KAVIREL_RING_KEYS": pairs of an
// owner window and a key code), so that a program that died without giving its key codes back
// (killed, crashed) leaves them to the next start, and two programs on one display never take
// each other's.
#include "platform/x11/x11_ring.h"

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_key_names.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace kv::platform::x11 {

namespace {

using Connection = X11Desktop::Connection;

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
    return marked && c.errors.last() == 0;
}

// A key code a dead program of ours left holds only the kinds of keysym we write: characters
// (Latin-1 and Unicode keysyms, our placeholders among them) and keys such as Backspace or the
// selector keys (the function keysyms); none at all.
bool holdsOnlyRingKeysyms(const KeySym* syms, int perKeycode) {
    return std::all_of(syms, syms + perKeycode,
                       [](KeySym k) { return k < 0x100 || k >= 0x1000000 || (k >= 0xFE00 && k <= 0xFFFF); });
}

// The keysym a slot holds until it is first given one: a character of the private use area (an
// application's Xlib fetches the change of a key code that had no keysym at all as no keysym).
std::uint32_t placeholderOf(std::uint8_t keycode, std::uint8_t group, std::uint8_t level) {
    return keysymOfCodePoint(0xE000 + 0x100 * (group * 4u + level) + keycode);
}

// The keyboard's key with this keysym at its first level that is bound to a modifier, and that
// modifier's bit (0, 0: none).
std::pair<KeyCode, unsigned> modifierKeyOf(Connection& c, KeySym keysym) {
    XModifierKeymap* mods = XGetModifierMapping(c.display);
    if (!mods) return {0, 0};
    std::pair<KeyCode, unsigned> found{0, 0};
    for (int m = 0; m < 8 && found.first == 0; ++m)
        for (int k = 0; k < mods->max_keypermod; ++k) {
            const KeyCode kc = mods->modifiermap[m * mods->max_keypermod + k];
            if (kc != 0 && XkbKeycodeToKeysym(c.display, kc, 0, 0) == keysym) {
                found = {kc, 1u << m};
                break;
            }
        }
    XFreeModifiermap(mods);
    return found;
}

// The index of the keyboard type of this name whose levels Shift and `mask` choose, in `levels`
// levels (-1: none).
int keyTypeIndex(Connection& c, XkbDescPtr xkb, std::string_view wanted, int levels, unsigned mask) {
    if (!xkb || !xkb->map || XkbGetNames(c.display, XkbKeyTypeNamesMask, xkb) != Success) return -1;
    for (int t = 0; t < xkb->map->num_types; ++t) {
        const XkbKeyTypeRec& type = xkb->map->types[t];
        char* name = type.name != None ? XGetAtomName(c.display, type.name) : nullptr;
        const bool named = name && std::string_view(name) == wanted;
        if (name) XFree(name);
        if (named && type.num_levels == levels && (mask == 0 || type.mods.mask == mask)) return t;
    }
    return -1;
}

// How many group keys to spend of `codes` spare key codes: the most slots, the fewest keys.
std::size_t groupKeysFor(std::size_t codes, std::size_t levels) {
    std::size_t best = 0, most = 0;
    for (std::size_t keys = 0; keys <= 3 && keys < codes; ++keys) {
        const std::size_t slots = (codes - keys) * levels * (keys + 1);
        if (slots > most) {
            most = slots;
            best = keys;
        }
    }
    return best;
}

// What a key code holds in a copy of the map read with its keysyms and modifier map (none: outside
// the map).
std::optional<KeyHeld> heldIn(XkbDescPtr xkb, std::uint8_t kc) {
    if (!xkb || !xkb->map || !xkb->map->key_sym_map || kc < xkb->min_key_code || kc > xkb->max_key_code)
        return std::nullopt;
    const KeySym* syms = XkbKeySymsPtr(xkb, kc);
    KeyHeld held;
    held.keysyms.assign(syms, syms + XkbKeyNumSyms(xkb, kc));
    held.modifiers = xkb->map->modmap ? xkb->map->modmap[kc] : 0u;
    return held;
}

// Keys changed in a copy of the keyboard map read through its extension, sent as one change: each
// change of the map is a notice every client of the desktop answers by reading the map again (a
// window manager may take tens of milliseconds a notice). The keys between the first and the last
// changed are written back as they were read.
class OneMapChange {
  public:
    explicit OneMapChange(X11Desktop::Connection& c)
        : c_(c),
          xkb_(XkbGetMap(c.display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd)) {}
    ~OneMapChange() {
        if (!xkb_) return;
        if (last_ >= first_) {
            changes_.changed |= XkbKeySymsMask;
            changes_.first_key_sym = KeyCode(first_);
            changes_.num_key_syms = std::uint8_t(last_ - first_ + 1);
            if (modLast_ >= modFirst_) {
                changes_.changed |= XkbModifierMapMask;
                changes_.first_modmap_key = KeyCode(modFirst_);
                changes_.num_modmap_keys = std::uint8_t(modLast_ - modFirst_ + 1);
            }
            XkbChangeMap(c_.display, xkb_, &changes_);
            c_.ring.noteOwnMapWrite(first_, last_ - first_ + 1);
        }
        XkbFreeKeyboard(xkb_, 0, True);
    }
    OneMapChange(const OneMapChange&) = delete;
    OneMapChange& operator=(const OneMapChange&) = delete;

    XkbDescPtr desc() const { return xkb_; }
    // A key of `groups` groups of `type`, its keysyms group by group.
    bool setKey(KeyCode kc, int type, int groups, const std::vector<KeySym>& syms) {
        if (!xkb_ || type < 0 || type >= xkb_->map->num_types || groups < 1 || groups > 4) return false;
        const int width = xkb_->map->types[type].num_levels;
        if (int(syms.size()) != width * groups) return false;
        int types[4] = {type, type, type, type};
        const int groupMask = (1 << groups) - 1;
        if (XkbChangeTypesOfKey(xkb_, kc, groups, groupMask, types, &changes_) != Success) return false;
        KeySym* to = XkbResizeKeySyms(xkb_, kc, width * groups);
        if (!to) return false;
        std::copy(syms.begin(), syms.end(), to);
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
    // The modifiers a key is bound to.
    void setModifiers(KeyCode kc, unsigned mask) {
        if (!xkb_ || !xkb_->map || !xkb_->map->modmap || xkb_->map->modmap[kc] == mask) return;
        xkb_->map->modmap[kc] = static_cast<unsigned char>(mask);
        modFirst_ = modLast_ < modFirst_ ? kc : std::min<int>(modFirst_, kc);
        modLast_ = std::max<int>(modLast_, kc);
        touched(kc);
    }
    unsigned modifiersOf(KeyCode kc) const {
        return xkb_ && xkb_->map && xkb_->map->modmap ? xkb_->map->modmap[kc] : 0u;
    }
    // What the server holds on a key.
    std::optional<KeyHeld> held(KeyCode kc) const { return heldIn(xkb_, kc); }

  private:
    void touched(KeyCode kc) {
        first_ = last_ < first_ ? kc : std::min<int>(first_, kc);
        last_ = std::max<int>(last_, kc);
    }

    X11Desktop::Connection& c_;
    XkbDescPtr xkb_;
    XkbMapChangesRec changes_{};
    int first_ = 0, last_ = -1;
    int modFirst_ = 0, modLast_ = -1;
};

// Writes a slot key code's keysyms, each twice (Shift changes nothing) at the levels its type has.
bool writeSlotKey(OneMapChange& change, const Connection& c, RingState& ring, KeyCode kc,
                  const std::vector<std::uint32_t>& keysyms) {
    const SlotShape shape = c.slots.shape();
    const int type = shape.levels == 4   ? ring.selectors.eightLevelType
                     : shape.levels == 2 ? ring.selectors.fourLevelType
                                         : XkbTwoLevelIndex;
    std::vector<KeySym> syms;
    for (std::uint32_t keysym : keysyms) {
        syms.push_back(keysym);
        syms.push_back(keysym);
    }
    if (!change.setKey(kc, type, shape.groups, syms)) return false;
    ring.wrote(kc, {std::vector<std::uint32_t>(syms.begin(), syms.end()), 0});
    return true;
}

// A selector key of ours: one keysym, bound to these modifiers.
void writeSelectorKey(OneMapChange& change, RingState& ring, KeyCode kc, KeySym keysym, unsigned modifiers) {
    change.setKey(kc, XkbOneLevelIndex, 1, {keysym});
    change.setModifiers(kc, modifiers);
    ring.wrote(kc, {{std::uint32_t(keysym)}, modifiers});
}

// The root window's list read for a claim: the entries of programs alive, kept, and the key codes
// of those gone (and, claimed again, our own codes still as we wrote them), which may be taken.
struct ClaimList {
    std::vector<std::pair<Window, KeyCode>> kept;
    std::vector<KeyCode> orphaned;
    bool taken(KeyCode kc) const {
        return std::any_of(kept.begin(), kept.end(), [&](const auto& e) { return e.second == kc; });
    }
    bool isOrphaned(KeyCode kc) const {
        return std::find(orphaned.begin(), orphaned.end(), kc) != orphaned.end();
    }
};

ClaimList readClaimList(Connection& c, const std::vector<KeyCode>& ownStill, bool again) {
    ClaimList list;
    for (const auto& entry : readRingList(c)) {
        // Claimed again: our own codes that another client took are left to it.
        if (again && entry.first == c.ringOwner) {
            if (std::find(ownStill.begin(), ownStill.end(), entry.second) != ownStill.end())
                list.orphaned.push_back(entry.second);
            continue;
        }
        // The X server gives a dead client's ids to the next one: an entry under our own new
        // window is a dead program's.
        if (entry.first != c.ringOwner && ownerAlive(c, entry.first))
            list.kept.push_back(entry);
        else
            list.orphaned.push_back(entry.second);
    }
    return list;
}

// The key codes no keysym is on, and those a program of ours that is gone left holding only its
// kind of keysym (which lose their keysyms and the modifier they were bound to), not taken by a
// program alive.
std::vector<KeyCode> spareCodes(Connection& c, const ClaimList& list) {
    std::vector<KeyCode> spare;
    OneMapChange change(c);
    const int minKeycode = c.keyboard.minKeycode(), maxKeycode = c.keyboard.maxKeycode();
    int perKeycode = 0;
    const int count = maxKeycode - minKeycode + 1;
    KeySym* syms = XGetKeyboardMapping(c.display, KeyCode(minKeycode), count, &perKeycode);
    if (!syms) return spare;
    // Key code 8 stays out: some clients take it for no key at all.
    for (int i = std::max(0, 9 - minKeycode); i < count; ++i) {
        const KeyCode kc = KeyCode(minKeycode + i);
        const KeySym* s = syms + i * perKeycode;
        if (list.taken(kc)) continue;
        const bool empty = std::all_of(s, s + perKeycode, [](KeySym k) { return k == NoSymbol; });
        const bool left = list.isOrphaned(kc) && holdsOnlyRingKeysyms(s, perKeycode);
        if (!empty && !left) continue;
        if (!empty) change.empty(kc);
        if (left) change.setModifiers(kc, 0);
        spare.push_back(kc);
    }
    XFree(syms);
    return spare;
}

} // namespace

// The ring made of the spare codes: the level-three key and its type; a level-five key, ours where
// the keyboard has none and a modifier is free; group keys to make up the number of slots. The
// selectors take the lowest spare codes, the slots those from the top (the codes a keyboard is
// least likely to have). Each written as one change of the map.
void KeyRing::make(const std::vector<KeyCode>& spare) {
    Connection& c = c_;
    state_.clear();
    taken_ = false;
    // Every slot made anew: a key of ours in flight may be read as another character.
    letGoUntold_.clear();
    Selectors& selectors = state_.selectors;
    std::size_t next = 0; // the next spare code for a selector
    const auto [three, threeMask] = modifierKeyOf(c, XK_ISO_Level3_Shift);
    OneMapChange change(c);
    if (three != 0) {
        selectors.fourLevelType = keyTypeIndex(c, change.desc(), "FOUR_LEVEL", 4, ShiftMask | threeMask);
        if (selectors.fourLevelType >= 0) {
            selectors.levelThree = three;
            selectors.levelThreeMask = threeMask;
        }
    }
    if (selectors.levelThree != 0) {
        selectors.eightLevelType = keyTypeIndex(c, change.desc(), "EIGHT_LEVEL", 8, 0);
        auto [five, fiveMask] = modifierKeyOf(c, XK_ISO_Level5_Shift);
        if (five == 0 && selectors.eightLevelType >= 0 && spare.size() > 1) {
            unsigned used = 0;
            for (int kc = c.keyboard.minKeycode(); kc <= c.keyboard.maxKeycode(); ++kc)
                used |= change.modifiersOf(KeyCode(kc));
            for (unsigned m : {Mod3Mask, Mod1Mask, Mod2Mask, Mod4Mask, Mod5Mask})
                if ((used & m) == 0) {
                    five = spare[next++];
                    fiveMask = m;
                    selectors.levelFiveOurs = true;
                    writeSelectorKey(change, state_, five, XK_ISO_Level5_Shift, m);
                    break;
                }
        }
        if (five != 0 && selectors.eightLevelType >= 0) {
            selectors.levelFive = five;
            selectors.levelFiveMask = fiveMask;
        }
    }
    const std::uint8_t levels = selectors.levelFive != 0 ? 4 : selectors.levelThree != 0 ? 2 : 1;
    const std::size_t groupKeys = groupKeysFor(spare.size() - next, levels);
    for (std::size_t g = 0; g < groupKeys; ++g) {
        selectors.groups.push_back(spare[next++]);
        writeSelectorKey(change, state_, selectors.groups.back(), XK_ISO_Group_Shift, 0);
    }
    std::vector<std::uint8_t> keycodes;
    for (std::size_t i = spare.size(); i > next; --i)
        keycodes.push_back(spare[i - 1]);
    for (std::size_t i = 0; i < next; ++i)
        state_.add(spare[i]);
    for (std::uint8_t kc : keycodes)
        state_.add(kc);
    c.slots.assign(keycodes, SlotShape{std::uint8_t(groupKeys + 1), levels}, placeholderOf);
    for (std::uint8_t kc : keycodes)
        writeSlotKey(change, c, state_, kc, c.slots.keysymsOf(kc));
}

void KeyRing::claim(const std::vector<KeyCode>& ownStill, bool again) {
    Display* display = c_.display;
    if (!again) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        c_.ringOwner = XCreateWindow(display, c_.root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                     CWOverrideRedirect, &attributes);
        const long pid = long(getpid());
        XChangeProperty(display, c_.ringOwner, c_.atoms.ringOwner, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
    }
    // One program at a time reads and rewrites the list.
    XGrabServer(display);
    ClaimList list = readClaimList(c_, ownStill, again);
    // The key code range, asked of the keyboard map (read in full once the ring is known).
    c_.keyboard.readRange(display);
    make(spareCodes(c_, list));
    for (KeyCode kc : state_.codes())
        list.kept.emplace_back(c_.ringOwner, kc);
    writeRingList(c_, list.kept);
    // Our level-five key changed what the level-five modifier is: every client reads the map anew.
    if (state_.selectors.levelFiveOurs) announceNewKeyboard();
    XUngrabServer(display);
    XSync(display, False);
    // A user's press the server handles between a selector key of ours and its slot's key comes
    // with the selector's modifier: the hooks' grabs cover those states too.
    c_.grabs.setup(c_.root, state_.selectors.levelThreeMask, state_.selectors.levelFiveMask);
    keepFromRepeating();
}

bool KeyRing::writeSlots(const std::vector<KeyCode>& keycodes) {
    if (keycodes.empty()) return true;
    bool all = true;
    // Read and written with no other client's change between: a code another client took since
    // our last write is left to it.
    XGrabServer(c_.display);
    {
        OneMapChange change(c_);
        for (KeyCode kc : keycodes) {
            if (!state_.holdsAsWritten(kc, change.held(kc))) {
                taken_ = true;
                all = false;
                continue;
            }
            writeSlotKey(change, c_, state_, kc, c_.slots.keysymsOf(kc));
        }
    }
    XUngrabServer(c_.display);
    // The server gives a key code written the repeat of its keysyms.
    keepFromRepeating();
    const auto now = std::chrono::steady_clock::now();
    for (KeyCode kc : keycodes)
        c_.mapReaders.sent(kc, now);
    return all;
}

void KeyRing::release() {
    keepFromRepeating(true);
    XGrabServer(c_.display);
    {
        OneMapChange change(c_);
        for (KeyCode kc : state_.codes())
            change.empty(kc);
        if (state_.selectors.levelFiveOurs) change.setModifiers(state_.selectors.levelFive, 0);
    }
    auto list = readRingList(c_);
    std::erase_if(list, [&](const auto& e) { return e.first == c_.ringOwner; });
    writeRingList(c_, list);
    XUngrabServer(c_.display);
    if (c_.ringOwner != 0) XDestroyWindow(c_.display, c_.ringOwner);
    c_.ringOwner = 0;
    XSync(c_.display, False);
}

void KeyRing::keepFromRepeating(bool releasing) {
    XkbDescPtr xkb = XkbAllocKeyboard();
    if (!xkb) return;
    if (XkbGetControls(c_.display, XkbPerKeyRepeatMask, xkb) == Success && xkb->ctrls) {
        unsigned char* repeats = xkb->ctrls->per_key_repeat;
        bool changed = false;
        const auto setRepeat = [&](KeyCode kc, bool on) {
            const unsigned char bit = static_cast<unsigned char>(1u << (kc % 8));
            if (((repeats[kc / 8] & bit) != 0) == on) return;
            repeats[kc / 8] = static_cast<unsigned char>(on ? repeats[kc / 8] | bit : repeats[kc / 8] & ~bit);
            changed = true;
        };
        std::erase_if(keptFromRepeating_, [&](KeyCode kc) {
            if (!releasing && has(kc)) return false;
            setRepeat(kc, true);
            return true;
        });
        if (!releasing)
            for (KeyCode kc : codes()) {
                setRepeat(kc, false);
                if (std::find(keptFromRepeating_.begin(), keptFromRepeating_.end(), kc) ==
                    keptFromRepeating_.end())
                    keptFromRepeating_.push_back(kc);
            }
        if (changed) XkbSetControls(c_.display, XkbPerKeyRepeatMask, xkb);
    }
    XkbFreeKeyboard(xkb, 0, True);
}

void KeyRing::announceNewKeyboard() {
    Display* display = c_.display;
    int minKeycode = 0, maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    // The request carries the key types as they are, which the server checks it for.
    XkbDescPtr xkb = XkbGetMap(display, XkbKeyTypesMask, XkbUseCoreKbd);
    if (!xkb) return;
    if (minKeycode >= 8 && minKeycode < maxKeycode) {
        xkb->max_key_code = KeyCode(maxKeycode);
        for (const int lowest : {minKeycode + 1, minKeycode}) {
            xkb->min_key_code = KeyCode(lowest);
            XkbSetMap(display, XkbKeyTypesMask, xkb);
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
}

std::vector<KeyCode> KeyRing::codesStillOurs(bool* whole, bool* selectorsHeld) const {
    XkbDescPtr xkb = XkbGetMap(c_.display, XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd);
    std::vector<KeyCode> still =
        state_.stillOurs([&](std::uint8_t kc) { return heldIn(xkb, kc); }, whole, selectorsHeld);
    if (xkb) {
        XkbFreeKeyboard(xkb, 0, True);
    } else {
        if (whole) *whole = false;
        if (selectorsHeld) *selectorsHeld = false;
    }
    return still;
}

void KeyRing::check(int first, int count) {
    if (c_.ringOwner == 0) return;
    bool whole = false;
    codesStillOurs(&whole);
    if (!whole) claimAgain();
    // The server tells of a change as it makes it, and hands keys back in the order it handles
    // them: a key of ours still in flight on a code this change took is handled after it.
    std::vector<KeyCode> told;
    std::erase_if(letGoUntold_, [&](KeyCode kc) {
        const bool covered = kc >= first && kc < first + count;
        if (covered) told.push_back(kc);
        return covered;
    });
    if (!told.empty()) c_.typeAgainLost(told);
}

void KeyRing::claimAgain() {
    if (claimingAgain_ || !state_.mayClaimAgain(std::chrono::steady_clock::now())) return;
    const ClaimingAgain guard(*this);
    bool whole = false, selectorsHeld = false;
    const std::vector<KeyCode> still = codesStillOurs(&whole, &selectorsHeld);
    const bool slotCodeLeft =
        std::any_of(still.begin(), still.end(), [&](KeyCode kc) { return !state_.selectors.has(kc); });
    // The grabs cover the selectors' modifiers, which may change with the ring.
    c_.grabs.regrabAfterMapChange([&] {
        if (selectorsHeld && slotCodeLeft)
            letGo(still);
        else
            claim(still, true);
        c_.loadKeymap();
    });
    if (!alphabet_.empty()) c_.prepareSlots(std::u32string(alphabet_));
}

void KeyRing::letGo(const std::vector<KeyCode>& still) {
    std::vector<KeyCode> gone;
    for (KeyCode kc : state_.codes())
        if (std::find(still.begin(), still.end(), kc) == still.end()) gone.push_back(kc);
    XGrabServer(c_.display);
    auto list = readRingList(c_);
    std::erase_if(list, [&](const auto& e) {
        return e.first == c_.ringOwner && std::find(gone.begin(), gone.end(), e.second) != gone.end();
    });
    writeRingList(c_, list);
    XUngrabServer(c_.display);
    XFlush(c_.display);
    for (KeyCode kc : gone) {
        state_.remove(kc);
        c_.slots.drop(kc);
        letGoUntold_.push_back(kc);
    }
    taken_ = false;
}

bool KeyRing::claimAgainIfTaken() {
    if (taken_ && !claimingAgain_) claimAgain();
    return taken_;
}

void KeyRing::noteOwnMapWrite(int first, int count) {
    constexpr std::size_t Kept = 8;
    if (ownMapWrites_.size() == Kept) ownMapWrites_.erase(ownMapWrites_.begin());
    ownMapWrites_.emplace_back(first, count);
}

bool KeyRing::isOwnMapWrite(int first, int count) const {
    return std::find(ownMapWrites_.begin(), ownMapWrites_.end(), std::pair{first, count}) !=
           ownMapWrites_.end();
}

} // namespace kv::platform::x11
