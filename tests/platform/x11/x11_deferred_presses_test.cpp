// The presses waiting behind keys of ours and the held key's repeat, without an X server.
#include "platform/x11/x11_deferred_presses.h"

#include <gtest/gtest.h>

namespace kv::platform::x11 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Presses, watched keys and clicks wait in the order they came; a key's release goes to its first
// press still held, so a key pressed twice before its turn is released once for each press.
TEST(DeferredPressesTest, EntriesWaitInOrderAndAReleaseGoesToTheFirstHeldPressOfItsKey) {
    DeferredPresses waiting;
    const Clock::time_point t0 = Clock::now();
    waiting.pushPress(38, 0, 1, false, t0);
    waiting.pushWatchedKey(9, 4, 1, KeyEvent{}, 256, t0 + 1ms);
    waiting.pushPress(38, 1, 2, false, t0 + 2ms);
    waiting.pushButton(MouseEvent{}, 513, t0 + 3ms);
    waiting.release(38);
    ASSERT_EQ(waiting.size(), 4u);
    EXPECT_TRUE(waiting.front().released);
    EXPECT_EQ(waiting.front().order, 1u);
    waiting.pop();
    EXPECT_EQ(waiting.front().kind, DeferredPresses::Kind::WatchedKey);
    EXPECT_EQ(waiting.front().state, 4u);
    waiting.pop();
    EXPECT_FALSE(waiting.front().released);
    waiting.release(38);
    EXPECT_TRUE(waiting.front().released);
    EXPECT_EQ(waiting.front().state, 1u);
    waiting.pop();
    EXPECT_EQ(waiting.front().kind, DeferredPresses::Kind::Button);
    waiting.pop();
    EXPECT_TRUE(waiting.empty());
}

class KeyRepeatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::array<bool, 256> keys{};
        keys[38] = true;
        repeat.setControls(true, 500ms, 30ms, keys);
    }
    KeyRepeat repeat;
    const Clock::time_point t0 = Clock::now();
};

TEST_F(KeyRepeatTest, AHeldKeyRepeatsAfterTheDelayThenEveryInterval) {
    repeat.arm(38, 1, t0);
    EXPECT_FALSE(repeat.due(t0 + 499ms));
    const auto first = repeat.due(t0 + 500ms);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->keycode, 38);
    EXPECT_EQ(first->state, 1u);
    EXPECT_FALSE(repeat.due(t0 + 529ms));
    EXPECT_TRUE(repeat.due(t0 + 530ms));
    repeat.stop();
    EXPECT_FALSE(repeat.due(t0 + 600ms));
}

// The event loop woke long after a repeat was due (a busy machine): one repeat now, the next an
// interval later, never several at one instant.
TEST_F(KeyRepeatTest, ALateWakeUpGivesOneRepeatAndTheNextAnIntervalLater) {
    repeat.arm(38, 0, t0);
    const Clock::time_point late = t0 + 500ms + 200ms;
    EXPECT_TRUE(repeat.due(late));
    EXPECT_FALSE(repeat.due(late));
    EXPECT_FALSE(repeat.due(late + 29ms));
    EXPECT_TRUE(repeat.due(late + 30ms));
}

TEST_F(KeyRepeatTest, AKeyThatDoesNotRepeatOrRepeatSwitchedOffIsNeverRepeated) {
    repeat.arm(39, 0, t0);
    EXPECT_FALSE(repeat.held());
    std::array<bool, 256> keys{};
    keys[38] = true;
    repeat.setControls(false, 500ms, 30ms, keys);
    repeat.arm(38, 0, t0);
    EXPECT_FALSE(repeat.due(t0 + 1s));
}

} // namespace
} // namespace kv::platform::x11
