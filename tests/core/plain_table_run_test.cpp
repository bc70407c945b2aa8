// The plain run: every line in file order over the whole text, with the fix-ups after each.
#include "core/plain_table_run.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(PlainTableRun, LinesInOrderEachOverTheWholeText) {
    Text text = u"abab ba";
    // The second line sees what the first wrote; a line never searches its own replacement again.
    replaceLinesPlain(text, {{u"a", u"bb"}, {u"bb", u"b"}, {u"b", u"ab"}});
    EXPECT_EQ(text, u"ababab abab");
}

TEST(PlainTableRun, FixUpsFollowEveryLine) {
    Text text = u"x xa";
    // The fix-up after the first line turns its "c"s into "s"s before the second line looks for "ca".
    replaceLinesPlain(text, {{u"x", u"c"}, {u"ca", u"Q"}}, LineFixUps::LeadingCToS);
    EXPECT_EQ(text, u"s sa");
    Text continued = u"x";
    replaceLinesPlain(continued, {{u"x", u"c"}}, LineFixUps::LeadingCToS, false);
    EXPECT_EQ(continued, u"c");
}
