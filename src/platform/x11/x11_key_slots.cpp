#include "platform/x11/x11_key_slots.h"

#include <algorithm>

namespace kv::platform::x11 {

KeySlot* KeySlots::holding(std::uint32_t keysym) {
    const auto it = std::find_if(slots_.begin(), slots_.end(),
                                 [&](const KeySlot& s) { return s.given && s.keysym == keysym; });
    return it == slots_.end() ? nullptr : &*it;
}

KeySlot* KeySlots::at(std::uint8_t keycode, std::uint8_t level) {
    const auto it = std::find_if(slots_.begin(), slots_.end(),
                                 [&](const KeySlot& s) { return s.keycode == keycode && s.level == level; });
    return it == slots_.end() ? nullptr : &*it;
}

std::vector<std::uint32_t> KeySlots::keysymsOf(std::uint8_t keycode) const {
    std::vector<std::uint32_t> keysyms;
    for (const KeySlot& s : slots_)
        if (s.keycode == keycode) keysyms.push_back(s.keysym);
    return keysyms;
}

KeySlots::Choice KeySlots::choose(std::uint8_t above, Clock::time_point now, Clock::duration keep) {
    Choice choice;
    KeySlot* unused = nullptr;
    KeySlot* best = nullptr;
    KeySlot* oldest = nullptr;
    for (KeySlot& s : slots_) {
        if (s.keycode <= above) continue;
        if (!oldest || s.lastUse < oldest->lastUse) oldest = &s;
        if (!s.given) {
            choice.slot = &s;
            return choice;
        }
        if (s.lastUse == 0) {
            // Given ahead and never typed: the last of the list gives way first.
            if (!unused || s.rank == 0 || (unused->rank != 0 && s.rank > unused->rank)) unused = &s;
            continue;
        }
        if (inFlight(s)) continue;
        const Clock::time_point free = s.deliveredAt + keep;
        if (free <= now) {
            if (!best || s.lastUse < best->lastUse) best = &s;
        } else if (!choice.waitUntil || free < *choice.waitUntil) {
            choice.waitUntil = free;
        }
    }
    if (unused) {
        choice.slot = unused;
        choice.waitUntil.reset();
    } else if (best) {
        choice.slot = best;
        choice.waitUntil.reset();
    } else if (!choice.waitUntil) {
        choice.slot = oldest;
    }
    return choice;
}

void KeySlots::give(KeySlot& slot, std::uint32_t keysym, char32_t codePoint, std::uint32_t rank) {
    slot.keysym = keysym;
    slot.codePoint = codePoint;
    slot.given = true;
    slot.lastUse = 0;
    slot.rank = rank;
}

void KeySlots::press(KeySlot& slot, Clock::time_point now) {
    slot.lastUse = ++uses_;
    ++slot.unseen;
    slot.injectedAt = now;
}

void KeySlots::cameBack(std::uint8_t keycode, std::uint8_t level, Clock::time_point now) {
    if (KeySlot* s = at(keycode, level); s && s->unseen > 0) {
        --s->unseen;
        s->deliveredAt = now;
    }
}

std::size_t KeySlots::freeCount() const {
    return std::size_t(
        std::count_if(slots_.begin(), slots_.end(), [](const KeySlot& s) { return !inFlight(s); }));
}

} // namespace kv::platform::x11
