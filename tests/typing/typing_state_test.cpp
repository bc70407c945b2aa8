/*
 * Checks the typing state on its own: the LFK select keys, GetHookVar, the lookup of a language by
 * its exact name, and the ending of a scoped output pause and busy flag. Each test installs a new
 * typing state for as long as it runs.
 */
#include "base/service_slot.h"
#include "typing/typing_state.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::typing;

namespace {

// A fresh typing state for each test.
class FreshTypingState {
    // Installed as the typing state for the object's lifetime, so the free functions under test
    // act on this state.
    TypingState state_;
    ScopedService<TypingState> installed_{setTypingState, &state_};
};

TEST(TypingStateTest, LfkSelectKeys) {
    FreshTypingState state;
    for (long slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(lfkSelectKey(slot), NoLfkSelectKey);
    SetLfkSelectKey(1, 44);
    SetLfkSelectKey(2, u"20");
    // Slot 3 is left unset because "shift" is not a number. Slot 4 is outside slots 1 to 3 and is
    // ignored.
    SetLfkSelectKey(3, u"shift"); // no number: passed over
    SetLfkSelectKey(4, 99);       // no such slot
    EXPECT_EQ(lfkSelectKey(1), 44);
    EXPECT_EQ(lfkSelectKey(2), 20);
    EXPECT_EQ(lfkSelectKey(3), NoLfkSelectKey);
    SetLfkSelectKey(1, NoLfkSelectKey);
    SetLfkSelectKey(2, NoLfkSelectKey);
    EXPECT_EQ(lfkSelectKey(1), NoLfkSelectKey);
}

TEST(TypingStateTest, HookVarAndLanguageIndex) {
    FreshTypingState state;
    typingState().busy.set(Busy::HotkeyToggle, true);
    EXPECT_EQ(GetHookVar(0), true);
    typingState().busy.set(Busy::HotkeyToggle, false);
    EXPECT_EQ(GetHookVar(0), false);
    // Only index 0 is answered; any other index gives no value.
    EXPECT_EQ(GetHookVar(1), std::nullopt);
    const std::vector<Text> names = {u"Tamil", u"Hindi", u"Telugu", u"Hindi"};
    EXPECT_EQ(lfkLanguageIndex(u"Hindi", names), 1);
    // The match is case-sensitive. A name that is not found, or differs only in case, gives 0, as
    // the missing "Bengali" does. The first of the two "Hindi" entries wins.
    EXPECT_EQ(lfkLanguageIndex(u"hindi", names), 0);
    EXPECT_EQ(lfkLanguageIndex(u"Bengali", names), 0);
}

// A pause and a busy flag last as long as their scope, a failure that leaves it included.
TEST(TypingStateTest, OutputPauseAndBusyFlagsEndWithTheirScope) {
    FreshTypingState state;
    try {
        const TypingOutputPause paused;
        const BusyFlags::Scope busy(typingState().busy, Busy::KeyProcessing);
        EXPECT_EQ(typingState().TypingOutputMode(), 2);
        EXPECT_TRUE(typingState().busy.holdTimer());
        // Throwing leaves the scope early; the checks after the catch show both guards were undone
        // anyway.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(typingState().TypingOutputMode(), 0);
    EXPECT_FALSE(typingState().busy.holdTimer());
}

} // namespace
