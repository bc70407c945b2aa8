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

void OwnKeys::typeNothingOn(const std::vector<std::uint8_t>& keycodes) {
    for (Key& k : keys_)
        if (!k.up && std::find(keycodes.begin(), keycodes.end(), k.keycode) != keycodes.end())
            k.typesNothing = true;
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

namespace kv::platform::x11 {

namespace {
constexpr std::uint32_t BackSpaceKeysym = 0xFF08, TabKeysym = 0xFF09, ReturnKeysym = 0xFF0D;
} // namespace

bool typeInto(std::u32string& text, const OwnKeys::Key& press) {
    if (press.keysym == BackSpaceKeysym) {
        if (text.empty()) return false;
        text.pop_back();
        return true;
    }
    const char32_t c = press.keysym == ReturnKeysym ? U'\n'
                       : press.keysym == TabKeysym  ? U'\t'
                                                    : press.codePoint;
    if (c == 0) return false;
    text += c;
    return true;
}

bool erasedAlone(char32_t c) {
    if (c < 0x80 || c == 0x200C || c == 0x200D) return true;
    if (c < 0x0900 || c >= 0x0D80) return false;
    static constexpr char32_t TwoPart[] = {0x0929, 0x0931, 0x0934, 0x0958, 0x0959, 0x095A, 0x095B, 0x095C,
                                           0x095D, 0x095E, 0x095F, 0x09CB, 0x09CC, 0x09DC, 0x09DD, 0x09DF,
                                           0x0A33, 0x0A36, 0x0A59, 0x0A5A, 0x0A5B, 0x0A5E, 0x0B48, 0x0B4B,
                                           0x0B4C, 0x0B5C, 0x0B5D, 0x0B94, 0x0BCA, 0x0BCB, 0x0BCC, 0x0C48,
                                           0x0CC0, 0x0CC7, 0x0CC8, 0x0CCA, 0x0CCB, 0x0D4A, 0x0D4B, 0x0D4C};
    return std::find(std::begin(TwoPart), std::end(TwoPart), c) == std::end(TwoPart);
}

} // namespace kv::platform::x11
