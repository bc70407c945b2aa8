#include "base/text.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Where a line of a data file ends: CR LF, LF alone and CR alone, each a line end of its own, mixed
// or not, at either end of the text and one after another.
TEST(LineEnds, EveryLineEndEndsOneLine) {
    struct Case {
        TextView text;
        std::vector<Text> lines;
    };
    const Case cases[] = {
        {u"", {u""}},
        {u"a", {u"a"}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"a\nb", {u"a", u"b"}},
        {u"a\rb", {u"a", u"b"}},
        {u"a\r\n", {u"a", u""}},
        {u"a\r", {u"a", u""}},
        {u"\na", {u"", u"a"}},
        {u"a\n\rb", {u"a", u"", u"b"}}, // LF then CR: two ends, not one
        {u"a\r\r\nb", {u"a", u"", u"b"}},
        {u"a\nb\r\nc\rd", {u"a", u"b", u"c", u"d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.text));
        EXPECT_EQ(splitLines(c.text), c.lines);
        EXPECT_EQ(withCrLfLineEnds(c.text), join(c.lines, u"\r\n"));
    }
}

} // namespace
