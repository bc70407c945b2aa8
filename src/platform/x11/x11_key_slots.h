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

    // The alphabet placed ahead of the typing, the most often typed first. A keysym held already
    // stays where it is, unless one before it in the alphabet needs its slot. One not held takes a
    // slot that may change now (not pressed since given; `atRest`: also one typed before, when no
    // press can be unread), on a key code above `aboveOf(keysym)` (the keyboard's own key for it):
    // one never given, the cheapest to type first; else one outside the alphabet, the least used;
    // else the one of the alphabet's latest keysym, which then looks for another in its turn. The
    // slots given, for the map to be written, and the keysyms that found none now.
    struct Placement {
        std::vector<KeySlot*> given;
        std::vector<std::uint32_t> waiting;
    };
    template <class CodePointOf, class AboveOf>
    Placement place(const std::vector<std::uint32_t>& keysyms, bool atRest, CodePointOf codePointOf,
                    AboveOf aboveOf);
    // The keysyms of an alphabet that would find no slot with every slot free to change: more
    // keysyms than slots (above their keyboard's own keys).
    template <class AboveOf>
    std::vector<std::uint32_t> beyondRoom(const std::vector<std::uint32_t>& keysyms, AboveOf aboveOf) const;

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
    // Each keysym once, where it first stands.
    static std::vector<std::uint32_t> inOrder(const std::vector<std::uint32_t>& keysyms);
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
    const std::vector<std::uint32_t> alphabet = inOrder(keysyms);
    constexpr std::size_t Outside = std::size_t(-1);
    // Where each slot's keysym stands in the alphabet (Outside: not in it).
    std::vector<std::size_t> rankOf(slots_.size(), Outside);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].placed = false;
        if (!slots_[i].given) continue;
        const auto it = std::find(alphabet.begin(), alphabet.end(), slots_[i].keysym);
        if (it != alphabet.end()) rankOf[i] = std::size_t(it - alphabet.begin());
    }
    for (std::size_t rank = 0; rank < alphabet.size(); ++rank) {
        const std::uint32_t keysym = alphabet[rank];
        if (KeySlot* s = holding(keysym)) {
            s->placed = true;
            continue;
        }
        // Slots placed already hold keysyms before this one; the others hold one outside the
        // alphabet or one after it.
        const auto above = aboveOf(keysym);
        std::size_t best = Outside;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const KeySlot& s = slots_[i];
            if (s.keycode <= above || s.placed || s.unseen > 0 || !(fresh(s) || atRest)) continue;
            if (!s.given) {
                best = i;
                break;
            }
            if (best == Outside) {
                best = i;
                continue;
            }
            const KeySlot& b = slots_[best];
            const bool outside = rankOf[i] == Outside, bestOutside = rankOf[best] == Outside;
            if (outside != bestOutside) {
                if (outside) best = i;
            } else if (!outside) {
                if (rankOf[i] > rankOf[best]) best = i;
            } else if ((fresh(s) && !fresh(b)) || (fresh(s) == fresh(b) && s.lastUse < b.lastUse)) {
                best = i;
            }
        }
        if (best == Outside) {
            placement.waiting.push_back(keysym);
            continue;
        }
        KeySlot& slot = slots_[best];
        give(slot, keysym, codePointOf(keysym));
        slot.placed = true;
        rankOf[best] = rank;
        placement.given.push_back(&slot);
    }
    return placement;
}

template <class AboveOf>
std::vector<std::uint32_t> KeySlots::beyondRoom(const std::vector<std::uint32_t>& keysyms,
                                                AboveOf aboveOf) const {
    std::vector<std::uint32_t> beyond;
    std::vector<bool> taken(slots_.size(), false);
    for (std::uint32_t keysym : inOrder(keysyms)) {
        const auto above = aboveOf(keysym);
        std::size_t i = 0;
        while (i < slots_.size() && (taken[i] || slots_[i].keycode <= above))
            ++i;
        if (i == slots_.size())
            beyond.push_back(keysym);
        else
            taken[i] = true;
    }
    return beyond;
}

} // namespace kv::platform::x11
