// The choices of the typing's key codes, without an X server: where the alphabet is placed, when a
// slot may change its character, and which keys of ours are in flight or lost.
#include "platform/x11/x11_key_slots.h"
#include "platform/x11/x11_map_reads.h"
#include "platform/x11/x11_own_keys.h"

#include <gtest/gtest.h>

namespace kv::platform::x11 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::uint32_t placeholder(std::uint8_t keycode, std::uint8_t group, std::uint8_t level) {
    return 0x100E000u + 0x100u * (group * 4u + level) + keycode;
}

std::uint32_t letter(char32_t c) {
    return 0x1000000u + c;
}

// The keysyms of `count` characters from `first` on.
std::vector<std::uint32_t> letters(char32_t first, char32_t count) {
    std::vector<std::uint32_t> keysyms;
    for (char32_t c = first; c < first + count; ++c)
        keysyms.push_back(letter(c));
    return keysyms;
}

char32_t codePointOf(std::uint32_t keysym) {
    return char32_t(keysym & 0xFFFF);
}

// Two key codes of two groups and four levels: sixteen slots.
class KeySlotsTest : public ::testing::Test {
  protected:
    void SetUp() override { slots.assign({250, 249}, SlotShape{2, 4}, placeholder); }
    KeySlots::Placement place(const std::vector<std::uint32_t>& keysyms, bool atRest = false) {
        return slots.place(keysyms, atRest, codePointOf, [](std::uint32_t) { return 0; });
    }
    // A press of ours as typing makes it, come back from the server.
    void typeAndSeeBack(std::uint32_t keysym) {
        KeySlot* s = slots.holding(keysym);
        ASSERT_TRUE(s);
        slots.press(*s);
        slots.cameBack(s->keycode, s->group, s->level);
    }
    KeySlots slots;
};

TEST_F(KeySlotsTest, AKeyCodeHoldsEachGroupsLevelsTheCheapestFirst) {
    ASSERT_EQ(slots.size(), 16u);
    // No selector key first (both codes), then one (level three, level five, the second group),
    // then two, then three.
    const auto& all = slots.all();
    const auto reach = [&](std::size_t i) { return std::pair{int(all[i].group), int(all[i].level)}; };
    EXPECT_EQ(all[0].keycode, 250);
    EXPECT_EQ(all[1].keycode, 249);
    EXPECT_EQ(reach(1), std::pair(0, 0));
    EXPECT_EQ(reach(2), std::pair(0, 1));
    EXPECT_EQ(reach(4), std::pair(0, 2));
    EXPECT_EQ(reach(6), std::pair(1, 0));
    EXPECT_EQ(reach(8), std::pair(0, 3));
    EXPECT_EQ(reach(15), std::pair(1, 3));
    // The map's keysyms group by group, level by level; a placeholder is no character.
    const std::vector<std::uint32_t> keysyms = slots.keysymsOf(249);
    ASSERT_EQ(keysyms.size(), 8u);
    EXPECT_EQ(keysyms[5], placeholder(249, 1, 1));
    EXPECT_EQ(slots.holding(placeholder(249, 0, 0)), nullptr);
}

// The whole alphabet is placed at once, the first of the list on the cheapest slots; placed again
// (another LFK), what is held stays where it is.
TEST_F(KeySlotsTest, TheAlphabetIsPlacedAtOnceAndWhatIsHeldStays) {
    const std::vector<std::uint32_t> tamil = {0xFF08, letter(0x0BCD), letter(0x0BBE), letter(0x0B95)};
    KeySlots::Placement placed = place(tamil);
    ASSERT_EQ(placed.given.size(), 4u);
    EXPECT_TRUE(placed.waiting.empty());
    EXPECT_EQ(slots.holding(0xFF08)->level, 0);
    EXPECT_EQ(slots.holding(letter(0x0B95))->level, 1);
    EXPECT_EQ(slots.holding(letter(0x0B95))->codePoint, U'\u0B95');
    const KeySlot* ka = slots.holding(letter(0x0B95));
    placed = place({letter(0x0B95), 0xFF08, letter(0x0B9A)});
    EXPECT_EQ(placed.given.size(), 1u);
    EXPECT_EQ(slots.holding(letter(0x0B95)), ka);
}

// Choosing another LFK while text may still be unread: the letters typed keep their slots until
// typing rests; the new ones take only slots not pressed since they were written, and those that
// find none wait for the rest.
TEST_F(KeySlotsTest, ALetterTypedKeepsItsSlotUntilTypingRests) {
    const std::vector<std::uint32_t> first = letters(0x0B85, 12);
    place(first);
    for (std::uint32_t k : first)
        typeAndSeeBack(k);
    const std::vector<std::uint32_t> second = letters(0x0905, 8);
    KeySlots::Placement placed = place(second);
    EXPECT_EQ(placed.given.size(), 4u); // the four slots never written
    EXPECT_EQ(placed.waiting.size(), 4u);
    for (std::uint32_t k : first)
        EXPECT_TRUE(slots.holding(k)) << std::hex << k;
    // At rest the rest of them take the slots of the first alphabet used longest ago.
    placed = place(second, true);
    EXPECT_EQ(placed.given.size(), 4u);
    EXPECT_TRUE(placed.waiting.empty());
    EXPECT_FALSE(slots.holding(first[0]));
    EXPECT_TRUE(slots.holding(first[11]));
}

// A character outside the alphabet takes a slot that was not pressed since it was written; when
// every slot outside the alphabet was, none until typing rests, and never one of the alphabet.
TEST_F(KeySlotsTest, ACharacterOutsideTheAlphabetTakesOnlyASlotWithNoPressUnread) {
    const std::vector<std::uint32_t> alphabet = letters(0x0B85, 14);
    place(alphabet);
    for (std::uint32_t k : {letter(0x2018), letter(0x2019)}) {
        KeySlot* s = slots.choose(0, false);
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->placed);
        slots.give(*s, k, codePointOf(k));
        typeAndSeeBack(k);
    }
    EXPECT_EQ(slots.choose(0, false), nullptr);
    KeySlot* oldest = slots.choose(0, true);
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->keysym, letter(0x2018));
    // When typing rests every press is read: each slot outside the alphabet may change again.
    slots.rest();
    EXPECT_TRUE(slots.choose(0, false));
    // A press in flight keeps its slot even then.
    KeySlot* s = slots.holding(letter(0x2019));
    slots.press(*s);
    slots.rest();
    EXPECT_NE(slots.choose(0, true), s);
    EXPECT_EQ(slots.oldest(0)->keysym, letter(0x2018));
}

// An LFK chosen after another, with every slot holding the first one's letters typed a moment ago:
// a letter of the new alphabet still waiting for rest takes a slot of the old alphabet when typed
// (those are outside the alphabet now); and where the alphabet itself holds every slot, a character
// still finds one whose presses all came back.
TEST_F(KeySlotsTest, TheLettersOfTheLfkChosenBeforeGiveWayToTheNewOnes) {
    const std::vector<std::uint32_t> hindi = letters(0x0905, 16);
    place(hindi);
    for (std::uint32_t k : hindi)
        typeAndSeeBack(k);
    const std::vector<std::uint32_t> tamil = letters(0x0B85, 16);
    const KeySlots::Placement placed = place(tamil);
    EXPECT_TRUE(placed.given.empty());
    EXPECT_EQ(placed.waiting.size(), 16u);
    for (const KeySlot& s : slots.all())
        EXPECT_FALSE(s.placed);
    KeySlot* s = slots.oldest(0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->keysym, hindi[0]);
    // Every slot of the alphabet: none outside it, but one of its own that came back.
    place(tamil, true);
    EXPECT_EQ(slots.choose(0, false), nullptr);
    EXPECT_EQ(slots.oldest(0), nullptr);
    typeAndSeeBack(tamil[3]);
    KeySlot* own = slots.holding(tamil[5]);
    slots.press(*own);
    KeySlot* last = slots.oldest(0, true);
    ASSERT_TRUE(last);
    EXPECT_NE(last, own);
    slots.give(*last, letter(0x2018), 0x2018);
    EXPECT_FALSE(last->placed);
}

// An LFK chosen after another, its characters and the keys every LFK types after them more than
// the ring holds: its characters come first, on the old letters' slots and then on those of the
// alphabet's last keysyms, which wait; a slot pressed a moment ago keeps its keysym until typing
// rests. What finds no slot even then is beyond the ring's room.
TEST_F(KeySlotsTest, AFullRingAfterAnotherLfkPlacesTheNewLfksCharacters) {
    const std::vector<std::uint32_t> keys = letters(0x21, 6);
    const auto withKeys = [&](std::vector<std::uint32_t> own) {
        own.insert(own.end(), keys.begin(), keys.end());
        return own;
    };
    const std::vector<std::uint32_t> tamil = letters(0x0B85, 10);
    EXPECT_TRUE(place(withKeys(tamil)).waiting.empty());
    typeAndSeeBack(tamil[0]);
    typeAndSeeBack(keys[0]);
    const KeySlot* typed = slots.holding(tamil[0]);

    const std::vector<std::uint32_t> tscii = letters(0xC0, 12);
    KeySlots::Placement placed = place(withKeys(tscii));
    for (std::uint32_t k : tscii)
        EXPECT_TRUE(slots.holding(k)) << std::hex << k;
    EXPECT_EQ(slots.holding(tamil[0]), typed);
    EXPECT_EQ(placed.waiting, std::vector<std::uint32_t>(keys.begin() + 3, keys.end()));
    EXPECT_EQ(placed.given.size(), 12u);

    placed = place(withKeys(tscii), true);
    EXPECT_TRUE(slots.holding(keys[3]));
    EXPECT_FALSE(slots.holding(tamil[0]));
    EXPECT_EQ(placed.waiting, std::vector<std::uint32_t>(keys.begin() + 4, keys.end()));
    EXPECT_EQ(slots.beyondRoom(withKeys(tscii), [](std::uint32_t) { return 0; }), placed.waiting);
    EXPECT_TRUE(slots.beyondRoom(withKeys(tamil), [](std::uint32_t) { return 0; }).empty());
}

// A slot is taken only above the keyboard's own key for a keysym (an auto-typer presses the lowest).
TEST_F(KeySlotsTest, OnlySlotsAboveTheKeyboardsOwnKeyAreTaken) {
    KeySlot* s = slots.choose(249, false);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->keycode, 250);
    EXPECT_EQ(slots.choose(250, false), nullptr);
    const KeySlots::Placement placed =
        slots.place({0x61, 0x62}, false, codePointOf, [](std::uint32_t k) { return k == 0x61 ? 249 : 0; });
    EXPECT_EQ(slots.holding(0x61)->keycode, 250);
    EXPECT_EQ(placed.given.size(), 2u);
}

// A client has read a remapped key code only by a read the server handled after the remap; each
// client for itself, each remap anew.
TEST(MapReadsTest, AReadCountsOnlyAfterTheServerDidTheRemapAndForItsOwnClient) {
    MapReads reads;
    const Clock::time_point t0 = Clock::now();
    constexpr std::uint32_t tk = 0x400000, xterm = 0x600000;
    reads.sent(250, t0);
    EXPECT_TRUE(reads.firstPressWaits(250));
    reads.read(tk, 8, 248); // handled before our remap: the old map
    EXPECT_FALSE(reads.readSince(250, tk));
    reads.seen(240, 16);
    reads.read(tk, 8, 248);
    reads.read(xterm, 8, 200); // not this key code
    EXPECT_TRUE(reads.readSince(250, tk));
    EXPECT_FALSE(reads.readSince(250, xterm));
    EXPECT_EQ(reads.remappedAt(250), t0);
    reads.pressed(250);
    EXPECT_FALSE(reads.firstPressWaits(250));
    // Two remaps sent, one done so far: a read between them has the older.
    reads.sent(250, t0 + 1s);
    reads.sent(250, t0 + 2s);
    reads.seen(250, 1);
    reads.read(tk, 250, 1);
    EXPECT_FALSE(reads.readSince(250, tk));
    reads.seen(250, 1);
    reads.read(tk, 250, 1);
    EXPECT_TRUE(reads.readSince(250, tk));
}

TEST(OwnKeysTest, KeysComeBackInOrderAndThoseSkippedOnAKeyCodeOfOursAreLost) {
    OwnKeys keys;
    const Clock::time_point t0 = Clock::now();
    keys.push({92, false, 1, t0});
    keys.push({250, false, 1, t0, 1, 0, U'\u0B95'});
    keys.push({250, true, 1, t0, 1, 0, U'\u0B95'});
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

// Presses of ours read as another client's key (theirs on code 200): what arrived after the first
// of them is erased and the text typed again from there, only where what arrives is certain.
TEST(OwnKeysTest, LostPressesAreTypedAgainInPlaceOnlyWhereTheTextIsCertain) {
    constexpr std::uint32_t BackSpace = 0xFF08;
    const auto press = [](std::uint8_t keycode, char32_t c) {
        OwnKeys::Key k{keycode, false, 1, {}, 0, 0, c, c == 0 ? BackSpace : std::uint32_t(0x1000000 + c)};
        return k;
    };
    const auto lostOn200 = [](const OwnKeys::Key& k) { return k.keycode == 200; };
    const OwnKeys::Key ka = press(201, U'\u0B95'), ma = press(200, U'\u0BAE'), pulli = press(202, U'\u0BCD'),
                       space = press(203, U' '), back = press(204, 0), ko = press(202, U'\u0BCA');
    struct Case {
        const char* what;
        std::u32string before;
        std::vector<OwnKeys::Key> presses;
        std::optional<Retyping> wanted;
    };
    const std::vector<Case> cases = {
        {"a lost letter before a mark and a space",
         U"x",
         {ka, ma, pulli, space},
         Retyping{2, U"\u0BAE\u0BCD "}},
        {"the last press lost", U"", {ka, ma}, Retyping{0, U"\u0BAE"}},
        {"a Backspace after the lost letter took the letter before it",
         U"x\u0B95",
         {ma, back, space},
         Retyping{1, U"\u0B95 "}},
        {"a Backspace into text not known", U"", {ma, back}, std::nullopt},
        {"a two-part sign to erase", U"x", {ma, ko}, std::nullopt},
        {"nothing lost", U"x", {ka, space}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(retypingAfterLoss(c.before, c.presses, lostOn200), c.wanted) << c.what;
}

} // namespace
} // namespace kv::platform::x11
