// The line-by-line run gives what the plain run gives, piece by piece and with the fix-ups.
#include "core/line_run.h"
#include "core/plain_table_run.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(LineRun, AsThePlainRun) {
    // A chain of lines feeding each other, a line that joins its neighbours, and "c"s for the fix-ups.
    const std::vector<TableLine> lines = {{u"x", u"c"},  {u"a", u"b"}, {u"b", u"cc"}, {u"-", u""},
                                          {u"cc", u"d"}, {u"d", u"e"}, {u"sd", u"S"}, {u"e", u"f"}};
    const Text texts[] = {u"xa a-a 'xa \"ca c-x", u"cab, xab, xab. ab-ab", Text(3000, u'a') + u" xa"};
    for (LineFixUps fixUps : {LineFixUps::None, LineFixUps::LeadingCToS}) {
        const TableMatcher matcher(lines, false);
        LineRun run(fixUps);
        for (const Text& text : texts)
            for (bool atStart : {true, false}) {
                Text out;
                run.run(matcher, text, out, atStart);
                Text plain = text;
                replaceLinesPlain(plain, lines, fixUps, atStart);
                EXPECT_EQ(out, plain) << toUtf8(text);
            }
    }
}
