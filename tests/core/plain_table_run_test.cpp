// The plain run: every line in file order over the whole text, with the fix-ups after each.
#include "core/plain_table_run.h"

#include "base/failure.h"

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

// A line that would make the text longer than mostRunLength allows ends the run, before it grows.
TEST(PlainTableRun, ARunawayTableEndsBeforeTheTextGrows) {
    Text text(4, u'a');
    const std::vector<TableLine> table = {{u"a", Text(1024, u'b')}, {u"b", Text(1024, u'c')}, {u"c", u"d"}};
    EXPECT_THROW(replaceLinesPlain(text, table), FailureError);
    EXPECT_EQ(text.size(), 4u * 1024);
    Text grown(4, u'a');
    replaceLinesPlain(grown, {{u"a", Text(1024, u'b')}, {u"b", u"c"}});
    EXPECT_EQ(grown, Text(4 * 1024, u'c'));
}
