#include "platform/x11/x11_key_slots.h"

#include <algorithm>
#include <bit>

namespace kv::platform::x11 {

std::vector<std::pair<std::uint8_t, std::uint8_t>> KeySlots::reachByCost(SlotShape shape) {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> reach;
    for (std::uint8_t group = 0; group < shape.groups; ++group)
        for (std::uint8_t level = 0; level < shape.levels; ++level)
            reach.emplace_back(group, level);
    // A group takes as many group keys held as its number.
    const auto cost = [](const auto& r) { return r.first + std::popcount(unsigned(r.second)); };
    std::stable_sort(reach.begin(), reach.end(),
                     [&](const auto& a, const auto& b) { return cost(a) < cost(b); });
    return reach;
}

std::vector<std::uint32_t> KeySlots::inOrder(const std::vector<std::uint32_t>& keysyms) {
    std::vector<std::uint32_t> once;
    once.reserve(keysyms.size());
    for (std::uint32_t keysym : keysyms)
        if (std::find(once.begin(), once.end(), keysym) == once.end()) once.push_back(keysym);
    return once;
}

KeySlot* KeySlots::holding(std::uint32_t keysym) {
    const auto it = std::find_if(slots_.begin(), slots_.end(),
                                 [&](const KeySlot& s) { return s.given && s.keysym == keysym; });
    return it == slots_.end() ? nullptr : &*it;
}

KeySlot* KeySlots::at(std::uint8_t keycode, std::uint8_t group, std::uint8_t level) {
    const auto it = std::find_if(slots_.begin(), slots_.end(), [&](const KeySlot& s) {
        return s.keycode == keycode && s.group == group && s.level == level;
    });
    return it == slots_.end() ? nullptr : &*it;
}

std::vector<std::uint32_t> KeySlots::keysymsOf(std::uint8_t keycode) const {
    std::vector<std::uint32_t> keysyms(shape_.perKeycode());
    bool any = false;
    for (const KeySlot& s : slots_)
        if (s.keycode == keycode) {
            keysyms[std::size_t(s.group) * shape_.levels + s.level] = s.keysym;
            any = true;
        }
    if (!any) keysyms.clear();
    return keysyms;
}

KeySlot* KeySlots::choose(std::uint8_t above, bool atRest) {
    KeySlot* best = nullptr;
    for (KeySlot& s : slots_) {
        if (s.keycode <= above || s.placed || s.unseen > 0) continue;
        if (!s.given) return &s;
        if (!fresh(s) && !atRest) continue;
        if (!best || (fresh(s) && !fresh(*best)) || (fresh(s) == fresh(*best) && s.lastUse < best->lastUse))
            best = &s;
    }
    return best;
}

KeySlot* KeySlots::oldest(std::uint8_t above, bool alsoAlphabet) {
    KeySlot* best = nullptr;
    for (KeySlot& s : slots_) {
        if (s.keycode <= above || (s.placed && !(alsoAlphabet && s.unseen == 0))) continue;
        if (!best || (s.unseen == 0 && best->unseen > 0) ||
            ((s.unseen == 0) == (best->unseen == 0) && s.lastUse < best->lastUse))
            best = &s;
    }
    return best;
}

void KeySlots::rest() {
    for (KeySlot& s : slots_)
        if (s.unseen == 0) s.lastUse = 0;
}

void KeySlots::give(KeySlot& slot, std::uint32_t keysym, char32_t codePoint) {
    slot.keysym = keysym;
    slot.codePoint = codePoint;
    slot.given = true;
    // Placing sets it again where the keysym is of the alphabet.
    slot.placed = false;
    slot.lastUse = 0;
}

void KeySlots::press(KeySlot& slot) {
    slot.lastUse = ++uses_;
    ++slot.unseen;
}

void KeySlots::cameBack(std::uint8_t keycode, std::uint8_t group, std::uint8_t level) {
    if (KeySlot* s = at(keycode, group, level); s && s->unseen > 0) --s->unseen;
}

} // namespace kv::platform::x11
