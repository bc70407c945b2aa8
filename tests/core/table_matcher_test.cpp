// The matcher: which tables run in stages, and which lines it names in a text.
#include "core/table_matcher.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {
std::vector<std::uint32_t> marked(const std::vector<std::uint64_t>& marks) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t n = 0; n < marks.size() * 64; ++n)
        if (marks[n >> 6] >> (n & 63) & 1) out.push_back(n);
    return out;
}
} // namespace

TEST(TableMatcher, StagesWhereNoLineFeedsALaterOne) {
    // Letters, then the placeholder back: two stages.
    const std::vector<TableLine> legacy = {
        {u"ab", u"X"}, {u"a", u"Y"}, {u"'", u"\u0250"}, {u"\u0250", u"Z'"}};
    const TableMatcher staged(legacy, true);
    EXPECT_FALSE(staged.all.has_value());
    EXPECT_EQ(staged.stages.size(), 2u);
    // A chain that feeds itself needs more stages than are kept apart.
    const std::vector<TableLine> chain = {
        {u"a", u"b"}, {u"b", u"c"}, {u"c", u"d"}, {u"d", u"e"}, {u"e", u"f"}};
    const TableMatcher lineByLine(chain, true);
    EXPECT_TRUE(lineByLine.all.has_value());
    EXPECT_TRUE(lineByLine.stages.empty());
    // Without staging (fix-ups after every line) always line by line.
    EXPECT_TRUE(TableMatcher(legacy, false).all.has_value());
}

TEST(TableMatcher, CollectNamesTheLinesThatOccur) {
    const std::vector<TableLine> lines = {
        {u"ab", u"b"}, {u"b", u"c"}, {u"q", u"r"}, {u"abc", u"x"}, {u"b", u"z"}};
    const TableMatcher m(lines, false);
    const Text text = u"xxabcx";
    std::vector<std::uint64_t> marks(1, 0);
    std::vector<std::uint32_t> hits(text.size());
    m.collect(text.data(), 0, text.size(), 0, marks, hits.data());
    EXPECT_EQ(marked(marks), (std::vector<std::uint32_t>{0, 1, 3, 4}));
    // From line 2 on, within the first four characters.
    marks.assign(1, 0);
    m.collect(text.data(), 0, 4, 2, marks, hits.data());
    EXPECT_EQ(marked(marks), (std::vector<std::uint32_t>{4}));
    EXPECT_TRUE(m.feedsLater[0]);  // "b" feeds the lines looking for "b"
    EXPECT_FALSE(m.feedsLater[2]); // "r" feeds nothing
    EXPECT_EQ(m.sameFindNext[1], 4u);
    EXPECT_EQ(m.reachAfter[0], 2u); // "abc" comes later
}

TEST(TableMatcher, KeptForTheSameLines) {
    const std::vector<TableLine> lines = {{u"kept", u"K"}};
    const auto first = matcherFor(lines, true);
    EXPECT_EQ(matcherFor(std::vector<TableLine>(lines), true), first);
    EXPECT_NE(matcherFor({{u"kept", u"L"}}, true), first);
}
