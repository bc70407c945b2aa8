// A staged run gives what the plain run gives, across its chunks and where finds overlap.
#include "core/plain_table_run.h"
#include "core/staged_run.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(StagedRun, AsThePlainRun) {
    const std::vector<TableLine> lines = {{u"'", u"\u0250"}, {u"abc", u"X"}, {u"ab", u"Y"},     {u"bc", u"Z"},
                                          {u"b", u"W"},      {u"a", u""},    {u"\u0250", u"Q'"}};
    const TableMatcher matcher(lines, true);
    ASSERT_FALSE(matcher.all.has_value());
    Text text;
    for (int n = 0; n < 8000; ++n) // longer than a chunk, with words that run across a chunk's end
        text += n % 5 == 0 ? u"'abcbab " : n % 5 == 1 ? u"aabbcc" : u"bcab'a.";
    StagedRun run;
    for (int pass = 0; pass < 2; ++pass) {
        Text out = u"<";
        run.run(matcher, text, out);
        Text plain = text;
        replaceLinesPlain(plain, lines);
        EXPECT_EQ(out, u"<" + plain);
    }
}
