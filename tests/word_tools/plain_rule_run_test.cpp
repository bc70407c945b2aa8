// The shipped legacy tables' plain-text run gives exactly the ordered replace-all of every rule, on
// real words and on strings of the tables' own characters.
#include "core/table_replacer.h"
#include "legacy_tables.h"
#include "support/tamil_word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kv::wordtools::test {
namespace {

struct ShippedTable {
    long id;
    RuleSide side;
    int encoding;
};

ParsedRuleTable parsed(const ShippedTable& t) {
    Text text = shippedTable(t.id);
    if (t.side == RuleSide::FromUnicode)
        text = withPlainQuoteRules(text, t.encoding == TsciiIndex ? u"TSCII 1.7" : u"TAM");
    return ParseRuleTable(text, t.side, RuleMode::Plain, true);
}

TEST(PlainRuleRun, ShippedTablesAsTheOrderedReplaceAll) {
    std::vector<ShippedTable> tables;
    for (int encoding : {TsciiIndex, TamIndex})
        for (bool option : {false, true}) {
            tables.push_back({towardUnicodeTableId(encoding, option), RuleSide::TowardUnicode, encoding});
            tables.push_back({fromUnicodeTableId(encoding, option), RuleSide::FromUnicode, encoding});
        }
    std::vector<Text> words = kv::test::aspellWords("ta");
    ASSERT_GT(words.size(), 3000u) << "the aspell-ta word list (scripts/setup installs it)";
    std::mt19937 rnd(43);
    std::shuffle(words.begin(), words.end(), rnd);
    for (const ShippedTable& t : tables) {
        SCOPED_TRACE(t.id);
        const ParsedRuleTable table = parsed(t);
        std::vector<TableLine> lines;
        for (long i = 0; i <= table.LastRule; ++i)
            lines.push_back({table.Finds[std::size_t(i)], table.Replacements[std::size_t(i)]});
        // The table's own characters, the separators and the quotes at random; and real words
        // joined three at a time, in legacy text first where the table reads it.
        Text alphabet = u" \r\n'\"‘’“”.,";
        for (const TableLine& l : lines)
            for (char16_t c : l.find)
                if (alphabet.find(c) == Text::npos) alphabet += c;
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        Text random;
        for (int n = 0; n < 60000; ++n)
            random += alphabet[pick(rnd)];
        Text prose;
        for (std::size_t n = 0; n + 2 < 9000 && n + 2 < words.size(); n += 3)
            prose += words[n] + words[n + 1] + words[n + 2] + (n % 33 == 30 ? u".\r\n" : u" ");
        if (t.side == RuleSide::TowardUnicode) prose = toLegacy(t.encoding, prose);
        for (const Text& text : {random, prose}) {
            Text plain = text;
            replaceLinesPlain(plain, lines);
            Text fast = text;
            PlainRuleRun(table).apply(fast);
            EXPECT_TRUE(fast == plain) << "differs from the ordered replace-all";
        }
    }
}

// A line that finds what an earlier line wrote (toward Unicode, a tail line that begins with a
// letter) writes a placeholder that the table's end turns back, where no line after it can take
// part of what it writes: the same text either way, whether a later line overlaps its replacement
// at its start, at its end, inside, or not at all.
TEST(PlainRuleRun, ALineThatFindsWhatAnEarlierOneWroteGivesTheOrderedReplaceAll) {
    const std::vector<std::vector<TableLine>> tables = {
        {{u"a", u"XY"}, {u"Yb", u"QR"}, {u"c", u"d"}},                  // nothing after takes part of QR
        {{u"a", u"XY"}, {u"Yb", u"QR"}, {u"Rc", u"!"}},                 // its end
        {{u"a", u"XY"}, {u"Yb", u"QR"}, {u"XQ", u"!"}},                 // its start, after the X before it
        {{u"a", u"XY"}, {u"Yb", u"QRS"}, {u"R", u"!"}},                 // inside
        {{u"a", u"XY"}, {u"Yb", u"QR"}, {u"Yc", u"QR"}, {u"RQ", u"!"}}, // two of them side by side
    };
    for (std::size_t k = 0; k < tables.size(); ++k) {
        SCOPED_TRACE(k);
        ParsedRuleTable table;
        for (const TableLine& l : tables[k]) {
            table.Finds.push_back(l.find);
            table.Replacements.push_back(l.replacement);
        }
        table.TailStart = 1;
        table.LastRule = long(tables[k].size()) - 1;
        for (long i = 1; i <= table.LastRule; ++i)
            if (tables[k][std::size_t(i)].find[0] == u'Y') table.ConvertedFindRules.push_back(i);
        for (const Text text : {u"abc", u"ab abab", u"abcacab", u"acab", u"xaby"}) {
            Text plain(text);
            replaceLinesPlain(plain, tables[k]);
            Text fast(text);
            PlainRuleRun(table).apply(fast);
            EXPECT_EQ(toUtf8(fast), toUtf8(plain)) << toUtf8(text);
        }
    }
}

} // namespace
} // namespace kv::wordtools::test
