// The whole-word dictionary pass.
#include "translit_tools/word_dictionary.h"

#include <gtest/gtest.h>

#include <random>

using namespace kv;
using namespace kv::translit;

namespace {

const Text W = u"\u0BA8\u0BBE\u0B9F\u0BC1"; // நாடு

Text replaced(TextView text, const std::vector<DictionaryLine>& lines = {{W, u"NAADU"}}) {
    Text t(text);
    replaceDictionaryWords(t, lines);
    Text slow(text);
    replaceDictionaryWordsLineByLine(slow, lines);
    EXPECT_EQ(t, slow) << toUtf8(text);
    return t;
}

TEST(WordDictionary, WordsBetweenBoundaryCharactersOnly) {
    struct Case {
        Text text;
        Text expected;
    } cases[] = {
        {u" " + W + u" ", u" NAADU "},
        {u"(" + W + u"),", u"(NAADU),"},
        {u"1" + W + u"a", u"1NAADUa"},
        {u"\r\n" + W + u"\t", u"\r\nNAADU\t"},
        {W + u" x", W + u" x"},                         // at the start
        {u"x " + W, u"x " + W},                         // at the end
        {u" \u0BA4" + W + u" ", u" \u0BA4" + W + u" "}, // next to another Tamil letter
        {u" " + W + u"\u200C ", u" " + W + u"\u200C "}, // next to a character above U+0B7F
        {u"\u0008" + W + u" ", u"\u0008" + W + u" "},   // a control character before Tab
        {u"\u0B7F" + W + u"\u0B7F", u"\u0B7FNAADU\u0B7F"},
        // Of two words one space apart, the space belongs to the first match.
        {u" " + W + u" " + W + u" ", u" NAADU " + W + u" "},
        {u" " + W + u"  " + W + u" ", u" NAADU  NAADU "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replaced(c.text), c.expected) << toUtf8(c.text);
}

// A match in other letter case finds the boundaries; the replacement itself is exact.
TEST(WordDictionary, LatinWordsMatchWithoutRegardToCase) {
    EXPECT_EQ(replaced(u" ROAD road ", {{u"road", u"x"}}), u" ROAD x ");
    EXPECT_EQ(replaced(u" ROAD ", {{u"road", u"x"}}), u" ROAD ");
    // The boundary class is taken literally: the Kelvin sign is no K.
    EXPECT_EQ(replaced(u" \u212Aa ", {{u"ka", u"x"}}), u" \u212Aa ");
}

// The replace-all of each match reaches every exact occurrence with the same boundary characters,
// also one that the match scan passed over.
TEST(WordDictionary, EachMatchReplacesAllOccurrencesWithItsBoundaries) {
    EXPECT_EQ(replaced(u" " + W + u"," + W + u" ," + W + u" "), u" NAADU,NAADU ,NAADU ");
    EXPECT_EQ(replaced(u" " + W + u" " + W + u" " + W + u" " + W + u" "), u" NAADU NAADU NAADU NAADU ");
}

TEST(WordDictionary, LinesApplyInOrder) {
    const Text other = u"\u0BA8\u0BBE";
    EXPECT_EQ(replaced(u" " + W + u" " + other + u",", {{W, u"first"}, {W, u"second"}, {other, u"naa"}}),
              u" first naa,");
}

// Random texts of a few words, boundaries and other characters agree with the line-by-line pass.
TEST(WordDictionary, RunsAgreeWithTheLineByLinePass) {
    const std::vector<DictionaryLine> lines = {
        {W, u"A"}, {u"\u0B85", u""}, {u"\u0B85\u0B86", u"BB"}, {W, u"C"}, {u"\u0B86", u"d,e"}};
    const Text pieces[] = {W, u"\u0B85", u"\u0B86", u"\u0B85\u0B86", u" ", u",", u"\r\n", u"\u0B95", u"x"};
    std::mt19937 rnd(3);
    for (int i = 0; i < 3000; ++i) {
        Text text;
        for (int n = int(rnd() % 12); n > 0; --n)
            text += pieces[rnd() % std::size(pieces)];
        Text fast = text, slow = text;
        replaceDictionaryWords(fast, lines);
        replaceDictionaryWordsLineByLine(slow, lines);
        ASSERT_EQ(fast, slow) << toUtf8(text);
    }
}

TEST(WordDictionary, ParsingStopsAtALineWithoutASpace) {
    EXPECT_TRUE(parseWordDictionary(u"").lines.empty());
    EXPECT_EQ(parseWordDictionary(u"").badLine, -1);
    const ParsedDictionary good = parseWordDictionary(u"a b c\r\nd e");
    ASSERT_EQ(good.lines.size(), 2u);
    EXPECT_EQ(good.lines[0].replacement, u"b");
    EXPECT_EQ(parseWordDictionary(u"a b\r\nc d\r\n").badLine, 2);
    EXPECT_EQ(parseWordDictionary(u"a b\r\nc\r\nd e").badLine, 1);
}

} // namespace
