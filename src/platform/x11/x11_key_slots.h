// Which character each spare key code of ours types. A key code holds several characters, each a
// slot: one for each level our own selector keys reach (with the level-three key, the level-five
// key, both, or none held) in each of its groups (chosen by how many of our group keys are held).
// Shift changes none of them, so a Shift the user holds never changes our character.
//
// An application looks a press up in its own copy of the keyboard map, which it may have read
// again since the press was made: a slot's character is changed only when no press of it may still
// be unread. So the whole alphabet of the language is placed at once, before the typing (when
// typing starts or an LFK is chosen), and typing itself changes no slot: a slot takes a new
// character only while it has not been pressed since it was written, or when typing rests.
//
// Plain data and choices, no X: the connection writes what is chosen into the keyboard map.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace kv::platform::x11 {

struct KeySlot {
    std::uint8_t keycode = 0;
    std::uint8_t group = 0;    // typed with that many group keys held
    std::uint8_t level = 0;    // bit 0: with the level-three key; bit 1: with the level-five key
    std::uint32_t keysym = 0;  // what it holds
    char32_t codePoint = 0;    // the character it types (0: a key such as Backspace, or nothing yet)
    bool given = false;        // holds a keysym given to it (else a placeholder)
    bool placed = false;       // holds a keysym of the alphabet placed ahead
    std::uint64_t lastUse = 0; // 0: not pressed since it was given its keysym
    unsigned unseen = 0;       // presses injected and not yet come back
};

// What a key code can hold: groups (1 to 4) times levels (1, 2 or 4).
struct SlotShape {
    std::uint8_t groups = 1;
    std::uint8_t levels = 1;
    std::size_t perKeycode() const { return std::size_t(groups) * levels; }
};

class KeySlots {
  public:
    // Slots on these key codes, each holding the keysym placeholder(code, group, level) until it is
    // given one; the cheapest to type (fewest selector keys) first.
    template <class Placeholder>
    void assign(const std::vector<std::uint8_t>& keycodes, SlotShape shape, Placeholder placeholder) {
        slots_.clear();
        shape_ = shape;
        for (const auto& [group, level] : reachByCost(shape))
            for (std::uint8_t keycode : keycodes)
                slots_.push_back({keycode, group, level, placeholder(keycode, group, level)});
    }
    SlotShape shape() const { return shape_; }
    bool empty() const { return slots_.empty(); }
    std::size_t size() const { return slots_.size(); }
    std::vector<KeySlot>& all() { return slots_; }
    // The slots of a key code the ring no longer holds (another client took it) go with it.
    void drop(std::uint8_t keycode) {
        std::erase_if(slots_, [&](const KeySlot& s) { return s.keycode == keycode; });
    }
    const std::vector<KeySlot>& all() const { return slots_; }

    // The slot given this keysym, if any.
    KeySlot* holding(std::uint32_t keysym);
    KeySlot* at(std::uint8_t keycode, std::uint8_t group, std::uint8_t level);
    // The keysyms of a key code's slots, group by group and level by level within a group.
    std::vector<std::uint32_t> keysymsOf(std::uint8_t keycode) const;

    // The alphabet placed ahead of the typing, the most often typed first: keysyms held already stay
    // where they are; the others take slots that may change now (never given, or not pressed since
    // given and outside the alphabet; `atRest`: also those typed before, when no press can be
    // unread), the cheapest to type first, each on a key code above `aboveOf(keysym)` (the
    // keyboard's own key for it). The slots given, for the map to be written, and the keysyms that
    // found none now.
    struct Placement {
        std::vector<KeySlot*> given;
        std::vector<std::uint32_t> waiting;
    };
    template <class CodePointOf, class AboveOf>
    Placement place(const std::vector<std::uint32_t>& keysyms, bool atRest, CodePointOf codePointOf,
                    AboveOf aboveOf);

    // The slot a keysym outside the alphabet may take, on key codes above `above`: one never given
    // or not pressed since given, outside the alphabet; `atRest`, else the one outside it used
    // longest ago whose presses all came back. None: nothing can change now.
    KeySlot* choose(std::uint8_t above, bool atRest);
    // The last resort where nothing can change now (more characters outside the alphabet in one
    // burst than there are slots for them): the slot outside the alphabet used longest ago, one
    // whose presses all came back first. `alsoAlphabet`: where the alphabet holds every slot, one
    // of its own whose presses all came back.
    KeySlot* oldest(std::uint8_t above, bool alsoAlphabet = false);
    // When typing rests, every slot's presses are read: each may change again.
    void rest();

    // Gives the slot a keysym; the slot is typed next with press().
    void give(KeySlot& slot, std::uint32_t keysym, char32_t codePoint);
    void press(KeySlot& slot);
    // A press of ours on the slot came back from the server (or was lost).
    void cameBack(std::uint8_t keycode, std::uint8_t group, std::uint8_t level);

  private:
    // Each (group, level) a key code has, the fewest selector keys first.
    static std::vector<std::pair<std::uint8_t, std::uint8_t>> reachByCost(SlotShape shape);
    // May take a new keysym now without a press of it left unread.
    static bool fresh(const KeySlot& s) { return !s.given || s.lastUse == 0; }

    std::vector<KeySlot> slots_;
    SlotShape shape_;
    std::uint64_t uses_ = 0;
};

template <class CodePointOf, class AboveOf>
KeySlots::Placement KeySlots::place(const std::vector<std::uint32_t>& keysyms, bool atRest,
                                    CodePointOf codePointOf, AboveOf aboveOf) {
    Placement placement;
    for (KeySlot& s : slots_)
        s.placed = false;
    std::vector<std::uint32_t> missing;
    for (std::uint32_t keysym : keysyms) {
        if (KeySlot* s = holding(keysym))
            s->placed = true;
        else if (std::find(missing.begin(), missing.end(), keysym) == missing.end())
            missing.push_back(keysym);
    }
    for (std::uint32_t keysym : missing) {
        KeySlot* best = nullptr;
        const auto above = aboveOf(keysym);
        for (KeySlot& s : slots_) {
            if (s.keycode <= above || s.placed || s.unseen > 0 || !(fresh(s) || atRest)) continue;
            if (!s.given) {
                best = &s;
                break;
            }
            if (!best || (fresh(s) && !fresh(*best)) ||
                (fresh(s) == fresh(*best) && s.lastUse < best->lastUse))
                best = &s;
        }
        if (!best) {
            placement.waiting.push_back(keysym);
            continue;
        }
        give(*best, keysym, codePointOf(keysym));
        best->placed = true;
        placement.given.push_back(best);
    }
    return placement;
}

} // namespace kv::platform::x11
