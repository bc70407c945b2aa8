// The choices of the typing's key codes, without an X server: which slot a character takes, when a
// slot may change its character, and which keys of ours are in flight or lost.
#include "platform/x11/x11_key_slots.h"
#include "platform/x11/x11_own_keys.h"

#include <gtest/gtest.h>

namespace kv::platform::x11 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::uint32_t placeholder(std::uint8_t keycode, std::uint8_t level) {
    return 0x100E000u + 0x100u * level + keycode;
}

class KeySlotsTest : public ::testing::Test {
  protected:
    void SetUp() override { slots.assign({250, 249}, true, placeholder); }
    // Gives the keysym a slot as typing does, and presses it at `at`.
    KeySlot* type(std::uint32_t keysym, Clock::time_point at, Clock::duration keep = 50ms) {
        KeySlot* slot = slots.holding(keysym);
        if (!slot) {
            const KeySlots::Choice choice = slots.choose(0, at, keep);
            if (!choice.slot) return nullptr;
            slot = choice.slot;
            slots.give(*slot, keysym, char32_t(keysym & 0xFFFF));
        }
        slots.press(*slot, at);
        return slot;
    }
    KeySlots slots;
    const Clock::time_point t0 = Clock::now();
};

TEST_F(KeySlotsTest, EachKeyCodeHoldsTwoCharactersAndAPlaceholderUntilGivenOne) {
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots.keysymsOf(249), (std::vector<std::uint32_t>{placeholder(249, 0), placeholder(249, 1)}));
    EXPECT_EQ(slots.holding(placeholder(249, 0)), nullptr); // a placeholder is no character
    KeySlot* a = type(0x1000B85, t0);
    KeySlot* b = type(0x1000B95, t0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->keycode, b->keycode);
    EXPECT_NE(a->level, b->level);
    EXPECT_EQ(type(0x1000B85, t0 + 1ms), a); // typed again: the same slot, no change
}

// A slot whose press has not come back, or came back within the keep time, keeps its character:
// the next character waits for the first slot to be free, then takes the one used longest ago.
TEST_F(KeySlotsTest, ASlotChangesOnlyWhenItsPressesCameBackLongEnoughAgo) {
    for (std::uint32_t k = 1; k <= 4; ++k)
        type(0x1000B80 + k, t0 + std::chrono::milliseconds(k));
    // Every press in flight: the only way out is the slot used longest ago (one key's output
    // wanting more slots than there are).
    EXPECT_EQ(slots.freeCount(), 0u);
    KeySlots::Choice choice = slots.choose(0, t0 + 1s, 50ms);
    ASSERT_TRUE(choice.slot);
    EXPECT_EQ(choice.slot->keysym, 0x1000B81u);
    // All back at 100 ms: free at 150 ms, the one used longest ago first.
    for (const KeySlot& s : slots.all())
        slots.cameBack(s.keycode, s.level, t0 + 100ms);
    choice = slots.choose(0, t0 + 120ms, 50ms);
    EXPECT_EQ(choice.slot, nullptr);
    ASSERT_TRUE(choice.waitUntil);
    EXPECT_EQ(*choice.waitUntil, t0 + 150ms);
    choice = slots.choose(0, t0 + 150ms, 50ms);
    ASSERT_TRUE(choice.slot);
    EXPECT_EQ(choice.slot->keysym, 0x1000B81u);
}

// The language's letters are given slots ahead, a reserve left for the other characters; a letter
// given ahead and never typed gives way first, the last of the list first.
TEST_F(KeySlotsTest, LettersGivenAheadKeepTheirSlotsAndLeaveAReserve) {
    const std::u32string letters = U"\u0BCD\u0BBE\u0B95\u0B85";
    const auto given = slots.prepare(letters, 1, t0, 50ms, [](char32_t c) { return 0x1000000u + c; });
    ASSERT_EQ(given.size(), 3u);
    EXPECT_TRUE(slots.holding(0x1000BCD) && slots.holding(0x1000BBE) && slots.holding(0x1000B95));
    EXPECT_EQ(slots.holding(0x1000B85), nullptr);
    KeySlot* space = type(0x20, t0); // the reserve
    ASSERT_TRUE(space);
    // The next character takes the never-typed letter last in the list.
    type(0x1000BCD, t0);
    const KeySlots::Choice choice = slots.choose(0, t0, 50ms);
    ASSERT_TRUE(choice.slot);
    EXPECT_EQ(choice.slot->keysym, 0x1000B95u);
}

// A slot is taken only above the keyboard's own key for a keysym (an auto-typer presses the lowest).
TEST_F(KeySlotsTest, OnlySlotsAboveTheKeyboardsOwnKeyAreTaken) {
    const KeySlots::Choice choice = slots.choose(249, t0, 50ms);
    ASSERT_TRUE(choice.slot);
    EXPECT_EQ(choice.slot->keycode, 250);
    EXPECT_EQ(slots.choose(250, t0, 50ms).slot, nullptr);
}

TEST(OwnKeysTest, KeysComeBackInOrderAndThoseSkippedOnAKeyCodeOfOursAreLost) {
    OwnKeys keys;
    const Clock::time_point t0 = Clock::now();
    keys.push({92, false, 1, t0});
    keys.push({250, false, 1, t0, 1, U'\u0B95'});
    keys.push({250, true, 1, t0, 1, U'\u0B95'});
    keys.push({92, true, 1, t0});
    keys.push({22, false, 2, t0});
    std::vector<OwnKeys::Key> lost;
    // A key the user typed on another key code is no key of ours.
    EXPECT_FALSE(keys.take(38, false, false, t0, lost));
    // The level-three key's press never came back: the slot's key, which only we type, tells so.
    const auto slot = keys.take(250, false, true, t0 + 1ms, lost);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->codePoint, U'\u0B95');
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].keycode, 92);
    EXPECT_TRUE(keys.pendingBefore(2));
    EXPECT_FALSE(keys.pendingBefore(1));
}

// Keys are never given up for being slow, only when none has come back for the whole wait.
TEST(OwnKeysTest, KeysAreLostOnlyWhenNoneHasComeBackForTheWait) {
    OwnKeys keys;
    const Clock::time_point t0 = Clock::now();
    keys.push({250, false, 1, t0});
    keys.push({249, false, 2, t0 + 1s});
    std::vector<OwnKeys::Key> lost;
    ASSERT_TRUE(keys.take(250, false, true, t0 + 4s, lost));
    EXPECT_TRUE(keys.expire(t0 + 8s, 5s).empty()); // 6 s old, but one came back 4 s ago
    EXPECT_EQ(keys.expire(t0 + 9s, 5s).size(), 1u);
    EXPECT_EQ(keys.size(), 0u);
}

} // namespace
} // namespace kv::platform::x11
