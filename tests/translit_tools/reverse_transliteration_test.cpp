// A whole run: the dictionary pass, the tokens (plain and with backquoted parts kept), the engine, and
// the two-part vowel signs composed first.
#include "reverse_fixture.h"
#include "start_window/tanglish_conversion.h"
#include "translit_tools/reverse_tokens.h"
#include "translit_tools/reverse_transliteration.h"

using namespace kv;
using namespace kv::translit;

namespace {

class ReverseRunTest : public test::ReverseFixture {
  protected:
    Text convert(TextView input, translit::ReverseOptions options = {}) {
        const translit::ReverseTables tables = translit::loadReverseTables();
        translit::ReverseRunState state;
        return translit::reverseTransliterate(tables, state, options, Text(input)).output;
    }
};

std::vector<Text> plainTokens(TextView text) {
    std::vector<Text> out;
    for (TextView t : tokenisePlain(text, [] {}))
        out.emplace_back(t);
    return out;
}

std::vector<Text> backquotedTokens(TextView text) {
    std::vector<Text> out;
    for (TextView t : tokeniseBackquoted(text, [] {}))
        out.emplace_back(t);
    return out;
}

TEST(ReverseTokens, RunsOfTamilAndOtherCharacters) {
    EXPECT_EQ(plainTokens(u"தமிழ்,நாடு"), (std::vector<Text>{u"தமிழ்", u",", u"நாடு", u" "}));
    EXPECT_EQ(plainTokens(u"a  b"), (std::vector<Text>{u"a", u" ", u" ", u"b", u" "}));
    EXPECT_EQ(plainTokens(u" "), (std::vector<Text>{u" ", u" "}));
    // U+0B7F right before a Tamil letter belongs to its run.
    EXPECT_EQ(plainTokens(u"a\u0B7Fக"), (std::vector<Text>{u"a\u0B7Fக", u" "}));
    EXPECT_EQ(plainTokens(u"க\u0B7F"), (std::vector<Text>{u"க", u"\u0B7F", u" "}));
}

TEST(ReverseTokens, BackquotedPartsStayWhole) {
    EXPECT_EQ(backquotedTokens(u"அ `b c` ஆ"), (std::vector<Text>{u"அ", u" ", u"`b c`", u" ", u"ஆ", u" "}));
    EXPECT_EQ(backquotedTokens(u"`x`"), (std::vector<Text>{u"`x`", u" "}));
    EXPECT_EQ(backquotedTokens(u"அ `x` `"), (std::vector<Text>{u"அ", u" ", u"`x`", u" ", u"`", u" "}));
}

TEST_F(ReverseRunTest, BackquotedPartsAreKeptWhenAsked) {
    struct Case {
        const char16_t* text;
        bool backquotes;
        const char16_t* tanglish;
    } cases[] = {
        {u"தமிழ் `keep தமிழ்` நாடு", true, u"thamizh `keep தமிழ்` naadu"},
        {u"அ `கா`", true, u"a `கா`"},            // ending in a kept part
        {u"அ `கா` ஆ `இ", true, u"a `கா` aa `i"}, // after an unmatched backquote the rest converts
        {u"அ `கா` ஆ `", true, u"a `கா` aa `"},
        {u"அ`ஆ", true, u"a`aa"}, // one backquote: a plain run
        {u"`கா`", false, u"`kaa`"},
        {u"அ  ஆ ", true, u"a  aa "},
    };
    for (const auto& c : cases) {
        ReverseOptions options;
        options.backquotes = c.backquotes;
        EXPECT_EQ(convert(c.text, options), c.tanglish) << toUtf8(c.text);
    }
}

TEST_F(ReverseRunTest, DictionaryWordsTakeTheirSpelling) {
    putTable(WordDictionaryId, u"நாடு NAADU\r\nஇருநூறு irunhooRu");
    EXPECT_EQ(convert(u"தமிழ் நாடு, இருநூறு.\r\nநாடுகள்"), u"thamizh NAADU, irunhooRu.\r\nnaadugaL");
    EXPECT_TRUE(boxes.shown.empty());
    // The shipped dictionary.
    putShippedTable(WordDictionaryId);
    EXPECT_EQ(convert(u"\"அய்யா\" அநாதை."), u"\"ayyaa\" anhaathai.");
    // Not at the very start or end of the text.
    EXPECT_EQ(convert(u"அய்யா"), u"aiyaa");
}

TEST_F(ReverseRunTest, DictionaryLineWithoutSpaceStopsTheRun) {
    putTable(WordDictionaryId, u"நாடு NAADU\r\nbroken\r\nx y");
    const ReverseTables tables = loadReverseTables();
    ReverseRunState state;
    const ReverseRunResult r = reverseTransliterate(tables, state, {}, u"நாடு");
    EXPECT_EQ(r.end, ReverseRunEnd::Failed);
    EXPECT_EQ(r.output, u"");
    EXPECT_EQ(tags(), std::vector<Text>{u"RT 1"});
}

// A vowel sign written in two parts converts as the one character it stands for, here and in the
// start window's two reverse conversions.
TEST_F(ReverseRunTest, TwoPartVowelSignsAreComposedFirst) {
    const Text twoParts = u"\u0B95\u0BC6\u0BBE \u0B95\u0BC7\u0BBE \u0B95\u0BC6\u0BD7 \u0B92\u0BD7";
    const Text oneChar = u"\u0B95\u0BCA \u0B95\u0BCB \u0B95\u0BCC \u0B94";
    EXPECT_EQ(convert(twoParts), u"ko kO kow ow");
    EXPECT_EQ(convert(twoParts), convert(oneChar));
    const Text toggler = u"~";
    overrideToggler(&toggler);
    EXPECT_EQ(runReverseConvertButton(twoParts), runReverseConvertButton(oneChar));
    EXPECT_EQ(runReverseKeepEnglishButton(twoParts), runReverseKeepEnglishButton(oneChar));
    overrideToggler(nullptr);
}

// The run in parts gives, joined, what the whole run gives: on a text of many parts, plain and with
// backquoted parts, and it stops when the writer says no.
TEST_F(ReverseRunTest, RunInPartsGivesTheWholeRun) {
    Text text;
    while (text.size() < 100000)
        text += u"ஸ்ரீ அய்யா, தமிழ்நாடு கொ\r\nவணக்கம்  நன்றி ௨௦௨௪ 😀 `kept\r\nபச்சை` கட்சி\r\n";
    for (const Text& input : {text, replaceAll(text, u"`", u"")}) {
        Text joined;
        std::size_t parts = 0;
        const ReverseRunEnd end = reverseTransliterateInParts(input, {}, [&](TextView part) {
            joined += part;
            ++parts;
            return true;
        });
        EXPECT_EQ(end, ReverseRunEnd::Converted);
        EXPECT_GT(parts, 2u);
        EXPECT_EQ(joined, convert(input));
    }
    std::size_t calls = 0;
    reverseTransliterateInParts(text, {}, [&](TextView) { return ++calls < 2; });
    EXPECT_EQ(calls, 2u);
    EXPECT_EQ(reverseTransliterateInParts(Text(), {}, [](TextView) { return true; }),
              ReverseRunEnd::NothingToDo);
}

} // namespace
