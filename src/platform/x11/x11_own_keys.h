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

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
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
        int level = -1;         // a slot's key: its level
        std::uint8_t group = 0; // its group
        char32_t codePoint = 0; // and the character it types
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

  private:
    std::deque<Key> keys_;
    Clock::time_point lastBack_{};
};

} // namespace kv::platform::x11
