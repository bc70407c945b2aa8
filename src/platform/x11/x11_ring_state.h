// What the program holds in the keyboard map, as it last wrote it: the ring of key codes it
// claimed, what each of them holds, and the selector keys typed around a slot's key. The server's
// map is the truth: whatever another client (a new keyboard map, a key remapped by another
// program) wrote over a key code of ours since is found by comparing the two, and such a code is
// never written again; the ring is then claimed again on the map as it is.
//
// Also when typing rests: no key of ours in flight, no press waiting and no key for RestAfter,
// after which no press of ours can be left unread by a client that keeps up at all (slots typed
// may change again then, and what waited for rest is placed).
//
// Plain data and choices, no X: the connection reads and writes the map.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kv::platform::x11 {

// The keysyms a key code holds (group by group, level by level) and the modifiers it is bound to.
struct KeyHeld {
    std::vector<std::uint32_t> keysyms;
    unsigned modifiers = 0;
    bool operator==(const KeyHeld&) const = default;
};

// The keys held around a slot's key to reach its level and group: the keyboard's level-three key,
// a level-five key (the keyboard's, or one of ours bound to a modifier no key used), and group keys
// of ours (each adds one to the group while held). None: fewer slots a key code.
struct Selectors {
    std::uint8_t levelThree = 0;
    unsigned levelThreeMask = 0;
    std::uint8_t levelFive = 0;
    unsigned levelFiveMask = 0;
    bool levelFiveOurs = false;
    std::vector<std::uint8_t> groups;
    // The keyboard types whose levels Shift and those keys choose (-1: none).
    int fourLevelType = -1;
    int eightLevelType = -1;
    bool has(std::uint8_t kc) const {
        return kc != 0 && (kc == levelThree || kc == levelFive ||
                           std::find(groups.begin(), groups.end(), kc) != groups.end());
    }
};

class RingState {
  public:
    using Clock = std::chrono::steady_clock;
    // The keysyms the keyboard's own selector keys hold at their first level.
    static constexpr std::uint32_t LevelThreeKeysym = 0xFE03;
    static constexpr std::uint32_t LevelFiveKeysym = 0xFE11;
    // At most this many claims again in ClaimWindow.
    static constexpr std::size_t MaxClaims = 4;
    static constexpr auto ClaimWindow = std::chrono::seconds(5);

    // The server's map as read: what a key code holds (none: outside the map).
    using MapLookup = std::function<std::optional<KeyHeld>(std::uint8_t)>;

    // A new claim: no key code, nothing written, no selector key.
    void clear();
    void add(std::uint8_t kc) { codes_.push_back(kc); }
    // A key code another client took, left to it.
    void remove(std::uint8_t kc);
    const std::vector<std::uint8_t>& codes() const { return codes_; }
    bool has(std::uint8_t kc) const { return std::find(codes_.begin(), codes_.end(), kc) != codes_.end(); }

    // What a key code of ours holds as we last wrote it.
    void wrote(std::uint8_t kc, KeyHeld held) { written_[kc] = std::move(held); }
    // Whether the map holds on a key code of ours what we last wrote (never, for a code we did not).
    bool holdsAsWritten(std::uint8_t kc, const std::optional<KeyHeld>& now) const;
    // The key codes of ours the map holds as written; `whole`: all of them, and the keyboard's own
    // selector keys still what they were; `selectorsHeld`: the selector keys, ours and the
    // keyboard's, are (only slot codes may have been taken).
    std::vector<std::uint8_t> stillOurs(const MapLookup& map, bool* whole,
                                        bool* selectorsHeld = nullptr) const;
    // A claim again may be made now (it is counted), unless MaxClaims were made in ClaimWindow: a
    // server that kept rewriting what we write, or another program that fights over the codes,
    // must not keep the program claiming.
    bool mayClaimAgain(Clock::time_point now);

    Selectors selectors;

  private:
    std::vector<std::uint8_t> codes_;
    std::map<std::uint8_t, KeyHeld> written_;
    std::vector<Clock::time_point> claimedAgainAt_;
};

// Typing rests when no key has come for this long (and none of ours is in flight).
inline constexpr auto RestAfter = std::chrono::seconds(1);

class TypingRest {
  public:
    using Clock = std::chrono::steady_clock;

    // A key came (the user's or ours): typing no longer rests.
    void keyCame(Clock::time_point now) {
        lastKeyAt_ = now;
        rested_ = false;
    }
    // No key of ours in flight, no press waiting, no key for RestAfter.
    bool atRest(bool ownKeysInFlight, bool pressesWait, Clock::time_point now) const {
        return !ownKeysInFlight && !pressesWait && now - lastKeyAt_ >= RestAfter;
    }
    // True once each time typing comes to rest.
    bool comesToRest(bool ownKeysInFlight, bool pressesWait, Clock::time_point now) {
        if (rested_ || !atRest(ownKeysInFlight, pressesWait, now)) return false;
        rested_ = true;
        return true;
    }
    // When typing may come to rest (none: it rests).
    std::optional<Clock::time_point> restAt(Clock::time_point now) const {
        if (rested_) return std::nullopt;
        return std::max(lastKeyAt_ + RestAfter, now);
    }

    // The keysyms of the alphabet that found no slot that could change at once: placed at rest.
    std::vector<std::uint32_t> waiting;

  private:
    Clock::time_point lastKeyAt_{};
    bool rested_ = true;
};

} // namespace kv::platform::x11
