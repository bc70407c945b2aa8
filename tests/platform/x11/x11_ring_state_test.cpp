// What the program holds in the keyboard map against what the server holds, and when typing rests,
// without a server.
#include "platform/x11/x11_ring_state.h"

#include <gtest/gtest.h>

#include <map>

namespace kv::platform::x11 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A ring of three slot codes and our own level-five key, on a keyboard whose level-three key is
// code 92; the server's map as the test sets it.
class RingStateTest : public ::testing::Test {
  protected:
    void SetUp() override { fresh(); }
    void fresh() {
        ring = RingState{};
        server.clear();
        ring.selectors.levelThree = 92;
        ring.selectors.levelFive = 200;
        ring.selectors.levelFiveOurs = true;
        server[92] = {{RingState::LevelThreeKeysym}, 0x80};
        write(200, {{RingState::LevelFiveKeysym}, 0x20});
        for (std::uint8_t kc : {253, 254, 255})
            write(kc, {{0x1000B85u + kc, 0x1000B85u + kc}, 0});
    }
    void write(std::uint8_t kc, const KeyHeld& held) {
        ring.add(kc);
        ring.wrote(kc, held);
        server[kc] = held;
    }
    std::vector<std::uint8_t> stillOurs(bool* whole, bool* selectorsHeld = nullptr) const {
        return ring.stillOurs(
            [&](std::uint8_t kc) {
                const auto it = server.find(kc);
                return it == server.end() ? std::optional<KeyHeld>() : std::optional<KeyHeld>(it->second);
            },
            whole, selectorsHeld);
    }

    RingState ring;
    std::map<std::uint8_t, KeyHeld> server;
};

TEST_F(RingStateTest, TheServerHoldingWhatWeWroteKeepsTheRingWhole) {
    bool whole = false;
    EXPECT_EQ(stillOurs(&whole), (std::vector<std::uint8_t>{200, 253, 254, 255}));
    EXPECT_TRUE(whole);
}

// Another client's change of a code of ours (its keysyms, the modifier it is bound to, or the code
// gone from the map), or of the keyboard's own level-three key: the ring is no longer whole, and only
// the codes still as we wrote them are ours to keep; the selector keys still hold only where slot
// codes alone were taken.
TEST_F(RingStateTest, AnyChangeOfOursOrOfTheKeyboardsSelectorKeyIsFound) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a slot's keysym", [&] { server[254].keysyms[1] = 0xFFC2; }},
        {"our level-five key's modifier", [&] { server[200].modifiers = 0x08; }},
        {"a code gone from the map", [&] { server.erase(255); }},
        {"the keyboard's level-three key",
         [&] {
             server[92] = {{0xFFE9}, 0x08};
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        fresh();
        change();
        bool whole = true, selectorsHeld = true;
        const std::vector<std::uint8_t> still = stillOurs(&whole, &selectorsHeld);
        EXPECT_FALSE(whole);
        EXPECT_EQ(still.size(), std::string_view(what) == "the keyboard's level-three key" ? 4u : 3u);
        const bool slotTaken = std::string_view(what) == "a slot's keysym" ||
                               std::string_view(what) == "a code gone from the map";
        EXPECT_EQ(selectorsHeld, slotTaken);
    }
}

TEST_F(RingStateTest, ACodeNeverWrittenIsNeverHeldAsWritten) {
    EXPECT_FALSE(ring.holdsAsWritten(100, KeyHeld{}));
    ring.clear();
    EXPECT_TRUE(ring.codes().empty());
    EXPECT_FALSE(ring.holdsAsWritten(253, server[253]));
}

TEST(RingClaims, AtMostFourClaimsAgainInFiveSeconds) {
    RingState ring;
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(ring.mayClaimAgain(t0 + i * 100ms));
    EXPECT_FALSE(ring.mayClaimAgain(t0 + 1s));
    EXPECT_FALSE(ring.mayClaimAgain(t0 + 5s));
    EXPECT_TRUE(ring.mayClaimAgain(t0 + 5s + 1ms));
}

TEST(TypingRestTest, TypingRestsOnceNothingIsInFlightForTheRestTime) {
    TypingRest rest;
    const Clock::time_point t0 = Clock::now();
    EXPECT_FALSE(rest.restAt(t0)) << "at the start typing rests";
    rest.keyCame(t0);
    EXPECT_EQ(rest.restAt(t0), t0 + RestAfter);
    EXPECT_FALSE(rest.comesToRest(false, false, t0 + RestAfter - 1ms));
    // A key of ours not come back, or a press waiting behind ours, keeps it from resting.
    EXPECT_FALSE(rest.comesToRest(true, false, t0 + 2 * RestAfter));
    EXPECT_FALSE(rest.comesToRest(false, true, t0 + 2 * RestAfter));
    EXPECT_EQ(rest.restAt(t0 + 2 * RestAfter), t0 + 2 * RestAfter);
    EXPECT_TRUE(rest.comesToRest(false, false, t0 + 2 * RestAfter));
    EXPECT_FALSE(rest.comesToRest(false, false, t0 + 3 * RestAfter)) << "once";
    EXPECT_FALSE(rest.restAt(t0 + 3 * RestAfter));
    rest.keyCame(t0 + 4 * RestAfter);
    EXPECT_TRUE(rest.comesToRest(false, false, t0 + 5 * RestAfter));
}

} // namespace
} // namespace kv::platform::x11
