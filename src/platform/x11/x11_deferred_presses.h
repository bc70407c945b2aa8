// The user's presses that wait for their turn behind keys of ours. Plain data, no X.
//
// A press that comes while keys of ours for earlier presses have not come back is swallowed and
// decided on in its turn, with the modifiers it was typed with; one the hooks pass is typed again
// by the program. A key the hooks only watch (it reached the application already) and a mouse
// button that come while presses wait, wait behind them too, so that the hooks see every key and
// click of the user's in the order they came (a click ends the word being typed only after the
// letters typed before it).
#pragma once

#include "platform/global_hooks.h"

#include <chrono>
#include <cstdint>
#include <deque>

namespace kv::platform::x11 {

class DeferredPresses {
  public:
    using Clock = std::chrono::steady_clock;
    enum class Kind : std::uint8_t { Press, WatchedKey, Button };
    struct Entry {
        Kind kind = Kind::Press;
        std::uint8_t keycode = 0;
        unsigned state = 0;      // the modifiers it was typed with
        std::uint64_t order = 0; // the user's presses in the order typed
        bool released = false;   // a press: its key is up again
        bool passing = false;    // a press the hooks passed, to be typed again
        Clock::time_point at{};
        // A watched key or a button: what the hooks are told of it.
        KeyEvent key{};
        MouseEvent mouse{};
        int message = 0;
    };

    void pushPress(std::uint8_t keycode, unsigned state, std::uint64_t order, bool released,
                   Clock::time_point at) {
        entries_.push_back(entry(Kind::Press, keycode, state, order, released, at));
    }
    void pushWatchedKey(std::uint8_t keycode, unsigned state, std::uint64_t order, const KeyEvent& key,
                        int message, Clock::time_point at) {
        Entry& e = entries_.emplace_back(entry(Kind::WatchedKey, keycode, state, order, true, at));
        e.key = key;
        e.message = message;
    }
    void pushButton(const MouseEvent& mouse, int message, Clock::time_point at) {
        Entry& e = entries_.emplace_back(entry(Kind::Button, 0, 0, 0, true, at));
        e.mouse = mouse;
        e.message = message;
    }
    // The key went up: the first waiting press of it is released.
    void release(std::uint8_t keycode) {
        for (Entry& e : entries_)
            if (e.kind == Kind::Press && e.keycode == keycode && !e.released) {
                e.released = true;
                return;
            }
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    Entry& front() { return entries_.front(); }
    void pop() { entries_.pop_front(); }

  private:
    static Entry entry(Kind kind, std::uint8_t keycode, unsigned state, std::uint64_t order, bool released,
                       Clock::time_point at) {
        Entry e;
        e.kind = kind;
        e.keycode = keycode;
        e.state = state;
        e.order = order;
        e.released = released;
        e.at = at;
        return e;
    }

    std::deque<Entry> entries_;
};

} // namespace kv::platform::x11
