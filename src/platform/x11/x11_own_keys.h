// The program's own keys in flight: injected and not yet seen back from the X server. XTest
// events carry no mark of their origin, so a watched key is the program's own when it matches one
// of these; the server handles the program's keys in the order they were injected, so a key seen
// back on a key code only the program types (a slot's) tells that every key of ours before it was
// handled (one of those not seen back was dropped by the server). Keys are never given up because
// they are slow: on a busy machine many seconds of them may wait in the server's queue behind the
// user's. Only when none has come back for a long while are those in flight taken as lost.
//
// Plain data, no X.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::platform::x11 {

class OwnKeys {
  public:
    using Clock = std::chrono::steady_clock;
    struct Key {
        std::uint8_t keycode = 0;
        bool up = false;
        std::uint64_t order = 0; // the user's press whose hooks injected it
        Clock::time_point at{};
        int level = -1;            // a slot's key: its level
        std::uint8_t group = 0;    // its group
        char32_t codePoint = 0;    // and the character it types
        std::uint32_t keysym = 0;  // and the keysym it holds
        bool typesNothing = false; // read as another client's key (its code was taken)
    };

    void push(const Key& key);
    Key& newest() { return keys_.back(); }
    // The key of ours a watched key is (the earliest in flight that matches), if any. `ours`: the
    // key code is one only the program types, so the keys before the match were handled without
    // being seen and are lost; they are added to `lost`.
    std::optional<Key> take(std::uint8_t keycode, bool up, bool ours, Clock::time_point now,
                            std::vector<Key>& lost);
    // Keys of ours for presses typed before the press numbered `order`.
    bool pendingBefore(std::uint64_t order) const;
    // Keys in flight while none has come back for `after` (the server dropped them): taken off,
    // and returned.
    std::vector<Key> expire(Clock::time_point now, Clock::duration after);
    std::size_t size() const { return keys_.size(); }
    // In the order injected.
    const std::deque<Key>& inFlight() const { return keys_; }
    // The presses in flight on these key codes are read as another client's key.
    void typeNothingOn(const std::vector<std::uint8_t>& keycodes);

  private:
    std::deque<Key> keys_;
    Clock::time_point lastBack_{};
};

// A press of ours applied to the end of the text it types into, as the application takes it: false
// where it is none of a character, a Backspace that erases one of this text, Return and Tab.
bool typeInto(std::u32string& text, const OwnKeys::Key& press);

// A character every toolkit's Backspace erases alone, as Tk's does: an ASCII one, a joiner, or one
// of the Indian scripts' blocks without a canonical decomposition (GTK erases a two-part letter or
// vowel sign, and a mark after one, otherwise). Sinhala's block is left out.
bool erasedAlone(char32_t c);

// Where presses of ours in flight are read as another client's key (`lost`), what makes the text
// right behind them: erase `erase` characters of what arrives, then type `text`. `before`: the end
// of the text as the keys before them left it; `presses`: those in flight, in order (without keys
// held around others). None where nothing is lost or it is not certain: a press that types no
// character, a Backspace into the text before, a character to erase some toolkit erases otherwise.
struct Retyping {
    std::size_t erase = 0;
    std::u32string text;
    bool operator==(const Retyping&) const = default;
};
template <class Lost>
std::optional<Retyping> retypingAfterLoss(std::u32string_view before,
                                          const std::vector<OwnKeys::Key>& presses, Lost lost) {
    std::u32string wanted(before), arrives(before);
    for (const OwnKeys::Key& k : presses)
        if (!typeInto(wanted, k) || (!lost(k) && !typeInto(arrives, k))) return std::nullopt;
    std::size_t same = 0;
    while (same < wanted.size() && same < arrives.size() && wanted[same] == arrives[same])
        ++same;
    if (wanted == arrives || !std::all_of(arrives.begin() + std::ptrdiff_t(same), arrives.end(), erasedAlone))
        return std::nullopt;
    return Retyping{arrives.size() - same, wanted.substr(same)};
}

} // namespace kv::platform::x11
