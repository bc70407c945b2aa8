// Which character each spare key code of ours types. A key code holds one character, or two where
// the keyboard has a level-three key (the second is typed with that key held); each is a slot.
//
// An application looks a press up in its own copy of the keyboard map, which it may have read
// again since the press was made: a slot's character is changed only when no press that used it
// may still be looked up. So the language's letters are given slots all at once, before the
// typing, and keep them; the other characters share the slots left, the one used longest ago
// giving way, and only a while after its last press came back.
//
// Plain data and choices, no X: the connection writes what is chosen into the keyboard map.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kv::platform::x11 {

struct KeySlot {
    using Clock = std::chrono::steady_clock;
    std::uint8_t keycode = 0;
    std::uint8_t level = 0;    // 0: plain; 1: with the level-three key
    std::uint32_t keysym = 0;  // what it holds
    char32_t codePoint = 0;    // the character it types (0: a key such as Backspace, or nothing yet)
    bool given = false;        // holds a keysym given to it (else a placeholder)
    std::uint64_t lastUse = 0; // 0: never typed since it was given its keysym
    std::uint32_t rank = 0;    // given ahead of the typing: its place in the list (1: first)
    unsigned unseen = 0;       // presses injected and not yet come back
    Clock::time_point injectedAt{};
    Clock::time_point deliveredAt{};
};

class KeySlots {
  public:
    using Clock = KeySlot::Clock;

    // Slots on these key codes (one a code, or two), each holding the keysym placeholder(code,
    // level) until it is given one.
    template <class Placeholder>
    void assign(const std::vector<std::uint8_t>& keycodes, bool twoLevels, Placeholder placeholder) {
        slots_.clear();
        for (std::uint8_t keycode : keycodes)
            for (std::uint8_t level = 0; level < (twoLevels ? 2 : 1); ++level)
                slots_.push_back({keycode, level, placeholder(keycode, level)});
    }
    bool empty() const { return slots_.empty(); }
    std::size_t size() const { return slots_.size(); }
    std::vector<KeySlot>& all() { return slots_; }
    const std::vector<KeySlot>& all() const { return slots_; }

    // The slot given this keysym, if any.
    KeySlot* holding(std::uint32_t keysym);
    KeySlot* at(std::uint8_t keycode, std::uint8_t level);
    // The keysyms of a key code's slots, level by level.
    std::vector<std::uint32_t> keysymsOf(std::uint8_t keycode) const;

    struct Choice {
        KeySlot* slot = nullptr;                    // the slot to give the keysym to
        std::optional<Clock::time_point> waitUntil; // none free yet: ask again then
    };
    // The slot a keysym that holds none may take, on key codes above `above`: one never given a
    // keysym, else one given but never typed (the last given ahead first), else of those whose
    // presses have all come back at least `keep` ago the one used longest ago; when every one is
    // more recent, the time the first is free. Only when every slot still waits for a press to come
    // back (one key's output wanting more slots than there are) is the one used longest ago taken
    // all the same. No slot: none above `above`.
    Choice choose(std::uint8_t above, Clock::time_point now, Clock::duration keep);

    // Gives the slot a keysym; the slot is typed next with press().
    void give(KeySlot& slot, std::uint32_t keysym, char32_t codePoint, std::uint32_t rank = 0);
    void press(KeySlot& slot, Clock::time_point now);
    // A press of ours on the slot came back from the server (or was lost).
    void cameBack(std::uint8_t keycode, std::uint8_t level, Clock::time_point now);
    // Slots with no press in flight.
    std::size_t freeCount() const;

    // Characters given slots ahead of the typing, the first in the list first; `keysymOf` gives a
    // character's keysym. Slots typed within `keep` are left alone, and `reserve` slots are left
    // for the other characters. The slots given, for the map to be written.
    template <class KeysymOf>
    std::vector<KeySlot*> prepare(std::u32string_view characters, std::size_t reserve, Clock::time_point now,
                                  Clock::duration keep, KeysymOf keysymOf);

  private:
    static bool inFlight(const KeySlot& s) { return s.unseen > 0; }

    std::vector<KeySlot> slots_;
    std::uint64_t uses_ = 0;
};

template <class KeysymOf>
std::vector<KeySlot*> KeySlots::prepare(std::u32string_view characters, std::size_t reserve,
                                        Clock::time_point now, Clock::duration keep, KeysymOf keysymOf) {
    std::vector<KeySlot*> changed;
    // The earlier list's ranks no longer hold.
    for (KeySlot& s : slots_)
        s.rank = 0;
    const std::size_t room = slots_.size() > reserve ? slots_.size() - reserve : 0;
    std::size_t placed = 0;
    std::uint32_t rank = 0;
    for (char32_t c : characters) {
        if (placed >= room) break;
        const std::uint32_t keysym = keysymOf(c);
        ++rank;
        if (KeySlot* s = holding(keysym)) {
            s->rank = rank;
            ++placed;
            continue;
        }
        // A slot never given, else one given and not typed, else the one used longest ago; never
        // one of this list, nor one whose press is in flight.
        KeySlot* best = nullptr;
        const auto order = [](const KeySlot& s) { return s.given ? (s.lastUse == 0 ? 1 : 2) : 0; };
        for (KeySlot& s : slots_) {
            if (s.rank != 0 || inFlight(s) || (s.lastUse != 0 && now - s.deliveredAt < keep)) continue;
            if (!best || order(s) < order(*best) || (order(s) == order(*best) && s.lastUse < best->lastUse))
                best = &s;
        }
        if (!best) break;
        give(*best, keysym, c, rank);
        changed.push_back(best);
        ++placed;
    }
    return changed;
}

} // namespace kv::platform::x11
