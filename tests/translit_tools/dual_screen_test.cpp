// The dual screen window's update text and its coalesced updates.
#include "translit_tools/dual_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace kv;
using namespace kv::translit;

namespace {

TEST(DualScreen, ConvertsTheFirstCharactersAndCountsThemAll) {
    const Text long_(2500, u'a');
    EXPECT_EQ(dualScreenInput(long_).size(), 2000u);
    EXPECT_EQ(dualScreenInput(u"abc"), u"abc");
    EXPECT_EQ(dualScreenOutput(u"\u0B85", 2500), u"\u0B85 2500");
    EXPECT_EQ(dualScreenOutput(u"", 0), u" 0");
}

// Changes that come while an update serves the message loop: no nested update, one more after it.
TEST(DualScreen, ChangesDuringAnUpdateAreCoalesced) {
    CoalescedUpdates updates;
    int runs = 0, depth = 0, deepest = 0;
    std::function<bool()> update = [&] {
        ++runs;
        deepest = std::max(deepest, ++depth);
        if (runs == 1)
            for (int i = 0; i < 3; ++i) // three changes arrive during the first update
                updates.request(update);
        --depth;
        return true;
    };
    updates.request(update);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(updates.busy());
    updates.request(update);
    EXPECT_EQ(runs, 3);

    // An update that throws leaves the updates free for the next change.
    EXPECT_THROW(updates.request([]() -> bool { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_FALSE(updates.busy());
}

} // namespace
