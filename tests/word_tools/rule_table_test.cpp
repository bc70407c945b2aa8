// The rule-table parse and its helpers: the placeholders, the marks it finds (block, tail, quote
// lines), the changes for Word's find, and the tables it refuses.
#include "base/failure.h"
#include "platform/message_box.h"
#include "support/reported_tags.h"
#include "word_tools/rule_table.h"

#include <gtest/gtest.h>

namespace kv::wordtools {
namespace {

// A table text of `count` lines "fN uN", with the lines given in `set` in their place.
Text table(long count, const std::map<long, Text>& set = {}) {
    std::vector<Text> lines;
    for (long i = 0; i < count; ++i) {
        auto it = set.find(i);
        lines.push_back(it != set.end() ? it->second : u"f" + numberText(i) + u" u" + numberText(i));
    }
    return join(lines, u"\r\n");
}

ParsedRuleTable parse(TextView text, RuleSide side, RuleMode mode = RuleMode::Plain, bool vowelSigns = true) {
    return ParseRuleTable(text, side, mode, vowelSigns);
}

TEST(RuleTable, FullwidthPunctuationBecomesThePlaceholders) {
    const std::vector<std::pair<char16_t, char16_t>> cases = {
        {0xFF01, 0x0226}, {0xFF10, 0x0235}, {0xFF20, 0x0245}, {0xFF3B, 0x0246}, {0xFF40, 0x024B},
        {0xFF5B, 0x024C}, {0xFF5E, 0x024F}, {0xFF21, 0xFF21}, {0xFF41, 0xFF41}, {0xFF5F, 0xFF5F},
    };
    for (auto [from, to] : cases)
        EXPECT_EQ(RemapFullwidthPunctuation(Text(1, from)), Text(1, to)) << std::hex << int(from);
    const Text mixed = u"a\uFF02b\uFF07";
    EXPECT_EQ(RemapFullwidthPunctuation(mixed), u"a\u0227b\u022C");
    EXPECT_EQ(mixed, u"a\uFF02b\uFF07"); // the argument stays as it was
}

TEST(RuleTable, IsAQuoteLooksAtTheFirstCharacter) {
    platform::ScriptedMessageBoxes boxes;
    for (char16_t c : {0x0227, 0x022C, 0x0250, 0x0253})
        EXPECT_TRUE(IsAQuote(Text(1, c) + u"x")) << std::hex << int(c);
    for (char16_t c : {0x0226, 0x0254, 0x0022, 0x0027})
        EXPECT_FALSE(IsAQuote(Text(1, c))) << std::hex << int(c);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(IsAQuote(u""));
    EXPECT_EQ(test::reportedTags(boxes), std::vector<Text>{u"b-Iaq"});
}

TEST(RuleTable, ALineSplitsAtItsSpacesIntoFindAndReplacement) {
    const ParsedRuleTable t = parse(u"x y z\r\nab cd", RuleSide::TowardUnicode);
    EXPECT_EQ(t.Finds, (std::vector<Text>{u"x", u"ab"}));
    EXPECT_EQ(t.Replacements, (std::vector<Text>{u"y", u"cd"}));
    EXPECT_EQ(t.LastRule, 1);
}

TEST(RuleTable, CaretsDoubleForWordsFindOnly) {
    struct Case {
        RuleSide side;
        RuleMode mode;
        Text find, replacement;
    };
    const std::vector<Case> cases = {
        {RuleSide::TowardUnicode, RuleMode::Formatted, u"a^^", u"b^^c"},
        {RuleSide::FromUnicode, RuleMode::Formatted, u"a^", u"b^^c"},
        {RuleSide::TowardUnicode, RuleMode::Plain, u"a^", u"b^c"},
        {RuleSide::FromUnicode, RuleMode::Plain, u"a^", u"b^c"},
    };
    for (const Case& c : cases) {
        // A second line keeps the from-Unicode formatted table out of the one-rule case.
        const ParsedRuleTable t = parse(u"a^ b^c\r\nx y", c.side, c.mode);
        EXPECT_EQ(t.Finds[0], c.find);
        EXPECT_EQ(t.Replacements[0], c.replacement);
    }
}

TEST(RuleTable, ThePlaceholderBlockRunsFromTheFirstToTheLastPlaceholderLedFind) {
    ParsedRuleTable t = parse(table(12, {{7, u"\uFF01x q"}}), RuleSide::TowardUnicode);
    EXPECT_EQ(t.BlockStart, 7);
    EXPECT_EQ(t.BlockEnd, 7);
    t = parse(table(12, {{5, u"\u0230 q"}, {6, u"\u0250 q"}, {9, u"\u0253 q"}}), RuleSide::FromUnicode);
    EXPECT_EQ(t.BlockStart, 5);
    EXPECT_EQ(t.BlockEnd, 9);
    EXPECT_TRUE(t.inBlock(7));
    EXPECT_FALSE(parse(table(3), RuleSide::FromUnicode).hasBlock());
}

TEST(RuleTable, WithVowelSignsClearTheTailIsLeftOut) {
    // Toward Unicode the tail starts at the first replacement led by a vowel sign or the virama.
    const Text toward = table(150, {{120, u"f \u0BBE"}, {130, u"g \u0BCD"}});
    EXPECT_EQ(parse(toward, RuleSide::TowardUnicode, RuleMode::Plain, false).TailStart, 120);
    EXPECT_EQ(parse(toward, RuleSide::TowardUnicode, RuleMode::Plain, false).LastRule, 119);
    EXPECT_EQ(parse(toward, RuleSide::TowardUnicode, RuleMode::Plain, true).LastRule, 149);
    EXPECT_EQ(parse(table(150), RuleSide::TowardUnicode, RuleMode::Plain, false).LastRule, 149);
    // From Unicode it is the find text that counts; U+0BD7 (after U+0BCD) does not start it.
    const Text from = table(10, {{3, u"\u0BD7 x"}, {4, u"\u0BCD y"}});
    EXPECT_EQ(parse(from, RuleSide::FromUnicode, RuleMode::Plain, false).LastRule, 3);
    EXPECT_EQ(parse(toward, RuleSide::FromUnicode, RuleMode::Plain, false).LastRule, 149);
}

TEST(RuleTable, TowardUnicodeStraightQuotesUpToTheQuoteRangeRunWithWildcards) {
    const Text text = table(
        20,
        {{4, u"' a"}, {10, u"x \u0250"}, {11, u"\" \uFF02"}, {12, u"y \u0253"}, {13, u"\" b"}, {15, u"' c"}});
    const ParsedRuleTable t = parse(text, RuleSide::TowardUnicode, RuleMode::Formatted);
    EXPECT_EQ(t.WildcardRules, (std::vector<long>{4, 11}));
    // Line 13 settles the end of the range: it is a straight-quote line, but not a wildcard rule.
    EXPECT_TRUE(CollectionHasKey(u"13", t.StraightQuoteLines));
    EXPECT_FALSE(CollectionHasKey(u"15", t.StraightQuoteLines));
    EXPECT_FALSE(t.isWildcard(13));

    // Without any quote placeholder every straight-quote line is a wildcard rule.
    const ParsedRuleTable none = parse(table(20, {{2, u"' a"}, {17, u"\" b"}}), RuleSide::TowardUnicode);
    EXPECT_EQ(none.WildcardRules, (std::vector<long>{2, 17}));
    // A range that reaches the last line ends there.
    const ParsedRuleTable toEnd =
        parse(table(4, {{2, u"' \u022C"}, {3, u"\" \u0227"}}), RuleSide::TowardUnicode);
    EXPECT_EQ(toEnd.WildcardRules, (std::vector<long>{2, 3}));
}

TEST(RuleTable, FromUnicodeTheFirstTwoQuotePlaceholderReplacementsRunWithWildcards) {
    EXPECT_EQ(parse(table(6, {{2, u"\" \uFF02"}}), RuleSide::FromUnicode).WildcardRules,
              std::vector<long>{2});
    const Text three = table(6, {{1, u"\" \uFF02"}, {2, u"' \uFF07"}, {4, u"\u2018 \u0250"}});
    EXPECT_EQ(parse(three, RuleSide::FromUnicode).WildcardRules, (std::vector<long>{1, 2}));
    EXPECT_TRUE(parse(table(6), RuleSide::FromUnicode).WildcardRules.empty());
}

TEST(RuleTable, FromUnicodeTheLinesBeforeTheFirstTamilFindAreItsPunctuation) {
    struct Case {
        const char* name;
        Text table;
        long lines;
    };
    const Case cases[] = {
        {"quotes and Bamini's comma", u"\" \uFF02\r\n\u2018 \u0250\r\n, >\r\n\u0B95 f\r\n\uFF02 \"", 3},
        {"a Tamil line first", u"\u0B95 f\r\n\" \uFF02", 0},
        {"no Tamil line: the quote button's", u"\u201C \\", 0},
        {"not into the placeholder block", u"\" \uFF02\r\n\uFF02 \"\r\n\u0B95 f", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(c.table, RuleSide::FromUnicode, RuleMode::Formatted).PunctuationLines, c.lines);
    }
    EXPECT_EQ(parse(u"\" \uFF02\r\nf \u0B95", RuleSide::TowardUnicode).PunctuationLines, 0);
}

TEST(RuleTable, TheQuoteButtonsOneRuleIsSetUpApart) {
    const ParsedRuleTable t = parse(u"\u0BBE \\", RuleSide::FromUnicode, RuleMode::Formatted, false);
    EXPECT_EQ(t.Replacements[0], u"^92");
    EXPECT_EQ(t.WildcardRules, std::vector<long>{0});
    EXPECT_FALSE(t.hasBlock());
    EXPECT_EQ(t.TailStart, -1);
    EXPECT_EQ(t.LastRule, 0);
    // The plain engine takes the one rule as it stands.
    EXPECT_EQ(parse(u"\" \\", RuleSide::FromUnicode).Replacements[0], u"\\");
}

TEST(RuleTable, MalformedTablesFailInTheParse) {
    const std::vector<std::pair<Text, RuleSide>> refused = {
        {u"a b\r\n", RuleSide::TowardUnicode},        // CR LF after the last line
        {u"", RuleSide::FromUnicode},                 // an empty table
        {u"a b\r\nab\r\nc d", RuleSide::FromUnicode}, // a line without a space
        {u"a b\r\n c", RuleSide::TowardUnicode},      // an empty find text
        {u"a \r\nb c", RuleSide::TowardUnicode},      // an empty Unicode side before the tail
    };
    for (const auto& [text, side] : refused)
        EXPECT_THROW(parse(text, side), FailureError) << toUtf8(text);
    // After the tail has started, an empty Unicode side is taken (asked whether it is a quote, it
    // is reported and counts as none).
    platform::ScriptedMessageBoxes boxes;
    EXPECT_EQ(parse(u"a \u0BBE\r\nb ", RuleSide::TowardUnicode).Replacements[1], u"");
}

} // namespace
} // namespace kv::wordtools
