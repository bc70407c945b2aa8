// The presses waiting behind keys of ours, without an X server.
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

} // namespace
} // namespace kv::platform::x11
