// The letter tables, the word-boundary test and the context table's loading.
#include "reverse_fixture.h"

using namespace kv;
using namespace kv::translit;

namespace {

class ReverseTablesTest : public test::ReverseFixture {};

TEST_F(ReverseTablesTest, GridHoldsEachConsonantBareAndWithTheElevenSigns) {
    ReverseTables t;
    setAllCharsUnicode(t);
    EXPECT_EQ(t.SyllableGrid[22], u"\u0B95\u0BCD\u0BB7"); // cell (0, 23): the cluster KSSA
    EXPECT_EQ(t.SyllableGrid[24], u"\u0B95\u0BBE");       // KA with AA
    EXPECT_EQ(t.SyllableGrid[11 * 24 + 23], u"\u0BB6\u0BCC");
    // Row 5 is UU, row 6 E: the codes U+0BC3 to U+0BC5 between them are no signs.
    EXPECT_EQ(t.SyllableGrid[5 * 24], u"\u0B95\u0BC2");
    EXPECT_EQ(t.SyllableGrid[6 * 24], u"\u0B95\u0BC6");
    EXPECT_EQ(t.SyllableGrid[9 * 24], u"\u0B95\u0BCA");
    EXPECT_EQ(t.ConsonantsWithPulli[22], u"\u0B95\u0BCD\u0BB7\u0BCD");
    EXPECT_EQ(t.SriLigature, u"\u0BB8\u0BCD\u0BB0\u0BC0");
    rtspeech(t);
    EXPECT_EQ(t.ConsonantSpellings[7], u"n");
    EXPECT_EQ(t.ConsonantSpellings[17], u"n");
    EXPECT_EQ(t.VowelSpellings[12], u"ow");
    EXPECT_EQ(t.SignNames[5], u"as above");
}

TEST(ReverseTables, WordBoundaryCharacters) {
    for (char16_t c : {9, 10, 13, 32, 48, 64, 91, 95, 96, 123, 126})
        EXPECT_TRUE(IsWordBoundaryChar(c)) << int(c);
    for (char16_t c : {0, 11, 31, 65, 90, 97, 122, 127, 160, 0x0B95, 0x0BCD, 0xFFFF})
        EXPECT_FALSE(IsWordBoundaryChar(c)) << int(c);
}

TEST_F(ReverseTablesTest, ContextLinesThatCannotBeReadEndTheLoad) {
    struct Case {
        const char16_t* text;
        std::size_t keys; // entries that stay
        bool reported;
    } cases[] = {
        {u"\u0B85 abc\r\n\u0B86 def", 2, false},
        {u"\u0B85 abc\r\n\u0B86 def\r\n", 2, true},        // a final CR LF leaves an empty line
        {u"\u0B85 abc\r\nnospace\r\n\u0B86 def", 1, true}, // a line without a space
        {u"\u0B85 abc\r\n\u0B85 def", 1, true},            // a repeated key
        {u"", 0, false},
    };
    for (const auto& c : cases) {
        boxes.shown.clear();
        ReverseTables t;
        loadSyllableContextsFrom(t, c.text);
        EXPECT_EQ(t.SyllableContexts.size(), c.keys) << toUtf8(c.text);
        EXPECT_EQ(tags(), c.reported ? std::vector<Text>{u"RT-sk"} : std::vector<Text>{}) << toUtf8(c.text);
    }
    // Of a line with more spaces, the value is the text between the first and the second.
    ReverseTables t;
    loadSyllableContextsFrom(t, u"\u0B85 first second");
    EXPECT_EQ(t.SyllableContexts.at(u"\u0B85"), u"first");
}

TEST_F(ReverseTablesTest, EmptyResourceGivesAnEmptyTableQuietly) {
    putTable(SyllableContextsId, u"");
    ReverseTables t;
    LoadSyllableContexts(t);
    EXPECT_TRUE(t.SyllableContexts.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

// Every syllable the engine can record has 65 letters: 13 vowels, 24 consonants with the virama,
// 24 bare consonants (the cluster KSSA among them), 24 x 11 with a sign, and Sri.
TEST_F(ReverseTablesTest, ShippedContextTableHasEverySyllable) {
    const ReverseTables t = loadReverseTables();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(t.SyllableContexts.size(), 326u);
    std::vector<Text> keys(t.VowelLetters.begin(), t.VowelLetters.end());
    keys.insert(keys.end(), t.ConsonantsWithPulli.begin(), t.ConsonantsWithPulli.end());
    keys.insert(keys.end(), t.SyllableGrid.begin(), t.SyllableGrid.end());
    keys.push_back(t.SriLigature);
    ASSERT_EQ(keys.size(), 326u);
    for (const Text& k : keys) {
        auto it = t.SyllableContexts.find(k);
        ASSERT_NE(it, t.SyllableContexts.end()) << toUtf8(k);
        EXPECT_EQ(it->second.size(), 65u) << toUtf8(k);
        for (char16_t c : it->second)
            EXPECT_TRUE((c >= u'a' && c <= u'z') || c == u'K') << toUtf8(k);
    }
}

} // namespace
