#include "platform/x11/x11_ring_state.h"

namespace kv::platform::x11 {

void RingState::clear() {
    codes_.clear();
    written_.clear();
    selectors = {};
}

bool RingState::holdsAsWritten(std::uint8_t kc, const std::optional<KeyHeld>& now) const {
    const auto was = written_.find(kc);
    return was != written_.end() && now && *now == was->second;
}

void RingState::remove(std::uint8_t kc) {
    std::erase(codes_, kc);
    written_.erase(kc);
}

std::vector<std::uint8_t> RingState::stillOurs(const MapLookup& map, bool* whole, bool* selectorsHeld) const {
    std::vector<std::uint8_t> still;
    bool all = true;
    for (std::uint8_t kc : codes_) {
        if (holdsAsWritten(kc, map(kc)))
            still.push_back(kc);
        else
            all = false;
    }
    const auto first = [&](std::uint8_t kc) {
        const std::optional<KeyHeld> held = map(kc);
        return held && !held->keysyms.empty() ? held->keysyms.front() : 0u;
    };
    bool keyboards = true;
    if (selectors.levelThree != 0) keyboards = first(selectors.levelThree) == LevelThreeKeysym;
    if (keyboards && selectors.levelFive != 0 && !selectors.levelFiveOurs)
        keyboards = first(selectors.levelFive) == LevelFiveKeysym;
    if (whole) *whole = all && keyboards;
    if (selectorsHeld) {
        const auto held = [&](std::uint8_t kc) {
            return std::find(still.begin(), still.end(), kc) != still.end();
        };
        *selectorsHeld = keyboards && (!selectors.levelFiveOurs || held(selectors.levelFive)) &&
                         std::all_of(selectors.groups.begin(), selectors.groups.end(), held);
    }
    return still;
}

bool RingState::mayClaimAgain(Clock::time_point now) {
    std::erase_if(claimedAgainAt_, [&](Clock::time_point at) { return now - at > ClaimWindow; });
    if (claimedAgainAt_.size() >= MaxClaims) return false;
    claimedAgainAt_.push_back(now);
    return true;
}

} // namespace kv::platform::x11
