/*
 * Checks StringConcat's growth. A non-empty add reserves room in steps of 1000 units, an empty add
 * reserves nothing, and GetStr gives the joined text as often as it is called.
 */
#include "core/string_concat.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(StringConcatTest, GrowsInWholeStepsOfAThousand) {
    StringConcat s;
    EXPECT_EQ(s.GetStr(), u"");
    EXPECT_EQ(s.lngAllocated(), 0);
    s.Add(u"");
    EXPECT_EQ(s.lngAllocated(), 0);
    s.Add(u"a");
    // One unit is enough to reserve a whole first step.
    EXPECT_EQ(s.lngAllocated(), 1000);
    s.Add(Text(999, u'b'));
    EXPECT_EQ(s.lngAllocated(), 1000);
    EXPECT_EQ(s.lngUsed(), 1000);
    // The 1001st unit goes one past the first step, so a second step is taken.
    s.Add(u"c");
    EXPECT_EQ(s.lngAllocated(), 2000);
    EXPECT_EQ(s.GetStr(), u"a" + Text(999, u'b') + u"c");
}

TEST(StringConcatTest, LongAppendReservesTheShortfallPlusOneStep) {
    StringConcat one;
    one.Add(u"x");
    one.Add(Text(2500, u'y'));
    // 2501 units are held in 3000. A 1000-unit add onto an empty one below gives 2000, one step
    // more than it needs.
    EXPECT_EQ(one.lngAllocated(), 3000);
    EXPECT_EQ(one.GetStr().size(), 2501u);

    StringConcat exact;
    exact.Add(Text(1000, u'z'));
    EXPECT_EQ(exact.lngAllocated(), 2000);
}

TEST(StringConcatTest, GetStrIsRepeatable) {
    StringConcat s;
    s.Add(u"ab");
    s.Add(u"cd");
    EXPECT_EQ(s.GetStr(), u"abcd");
    EXPECT_EQ(s.GetStr(), u"abcd");
}
