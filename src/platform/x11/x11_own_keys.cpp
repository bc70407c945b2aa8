#include "platform/x11/x11_own_keys.h"

#include <algorithm>

namespace kv::platform::x11 {

void OwnKeys::push(const Key& key) {
    // The wait for the first key back starts with it.
    if (keys_.empty()) lastBack_ = key.at;
    keys_.push_back(key);
}

std::optional<OwnKeys::Key> OwnKeys::take(std::uint8_t keycode, bool up, bool ours, Clock::time_point now,
                                          std::vector<Key>& lost) {
    const auto it = std::find_if(keys_.begin(), keys_.end(),
                                 [&](const Key& k) { return k.keycode == keycode && k.up == up; });
    if (it == keys_.end()) return std::nullopt;
    const Key key = *it;
    if (ours) {
        lost.insert(lost.end(), keys_.begin(), it);
        keys_.erase(keys_.begin(), it + 1);
    } else {
        keys_.erase(it);
    }
    lastBack_ = now;
    return key;
}

bool OwnKeys::pendingBefore(std::uint64_t order) const {
    return std::any_of(keys_.begin(), keys_.end(), [&](const Key& k) { return k.order < order; });
}

std::vector<OwnKeys::Key> OwnKeys::expire(Clock::time_point now, Clock::duration after) {
    std::vector<Key> lost;
    if (keys_.empty() || now - lastBack_ < after) return lost;
    lost.assign(keys_.begin(), keys_.end());
    keys_.clear();
    return lost;
}

} // namespace kv::platform::x11
