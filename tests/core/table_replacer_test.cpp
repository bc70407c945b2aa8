// The fast table run gives exactly what the plain ordered replace-all gives.
#include "base/failure.h"
#include "core/table_replacer.h"
#include "core/table_run_fault.h"
#include "support/table_data.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <stdexcept>

using namespace kv;

namespace {

std::string hexOf(TextView t) {
    std::string out;
    for (char16_t c : t) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

// Runs the same replacer twice, so that the second run takes every piece from what it kept.
void expectSameAsPlain(const std::vector<TableLine>& lines, TextView text, LineFixUps fixUps) {
    Text plain(text);
    replaceLinesPlain(plain, lines, fixUps);
    TableReplacer replacer(lines, fixUps);
    for (int pass = 0; pass < 2; ++pass) {
        Text fast(text);
        replacer.apply(fast);
        if (fast != plain) {
            ADD_FAILURE() << "pass " << pass << "\ninput: " << toUtf8(text) << "\nplain: " << toUtf8(plain)
                          << "\nfast:  " << toUtf8(fast) << "\ninput units: " << hexOf(text);
            return;
        }
    }
}

std::vector<TableLine> lines(std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs) {
    std::vector<TableLine> out;
    for (auto& [f, r] : pairs)
        out.push_back({f, r});
    return out;
}

Text randomText(std::mt19937& rnd, TextView alphabet, std::size_t maxLength) {
    std::uniform_int_distribution<std::size_t> len(0, maxLength), pick(0, alphabet.size() - 1);
    Text t;
    for (std::size_t n = len(rnd); n > 0; --n)
        t += alphabet[pick(rnd)];
    return t;
}

// Every code unit that occurs in a table, and the characters that split texts.
Text alphabetOf(const std::vector<TableLine>& table) {
    Text chars = u" ,.\r\n'\"-!?;:0123456789";
    for (const auto& l : table)
        for (char16_t c : l.find + l.replacement)
            if (chars.find(c) == Text::npos) chars += c;
    return chars;
}

} // namespace

TEST(TableReplacer, EmbeddedTablesOnRealTexts) {
    const auto& t = test::embeddedTables();
    ASSERT_FALSE(t.forward.empty());
    ASSERT_FALSE(t.reverse.empty());
    const Text prose = fromUtf8(test::readFixture("tamil-prose.txt"));
    const Text words = join(test::fixtureLines("tamil-words.txt"), u" ");
    const Text tanglish = fromUtf8(test::readFixture("tanglish-paragraphs.txt"));
    for (const Text& text : {prose, words}) {
        expectSameAsPlain(t.reverse, text, LineFixUps::None);
        expectSameAsPlain(t.reverse, text, LineFixUps::LeadingCToS);
    }
    const Text tanglishOfProse = reverseConvertToTanglish(prose, t.reverse);
    for (const Text& text : {tanglish, tanglishOfProse, prose})
        expectSameAsPlain(t.forward, text, LineFixUps::None);
}

TEST(TableReplacer, EmbeddedTablesOnGeneratedTexts) {
    const auto& t = test::embeddedTables();
    std::mt19937 rnd(2024);
    const Text latin = u"aAiIuUeEoOkgcsSjtdTDNnpbmMyrRlLvwzZhHxXfqQG .,'\"\r\n0123456789~`";
    const Text tamil = alphabetOf(t.reverse);
    for (int i = 0; i < 300; ++i) {
        expectSameAsPlain(t.forward, randomText(rnd, latin, 80), LineFixUps::None);
        expectSameAsPlain(t.reverse, randomText(rnd, tamil, 80), LineFixUps::None);
        expectSameAsPlain(t.reverse, randomText(rnd, tamil + u"csc", 80), LineFixUps::LeadingCToS);
    }
}

// Small random tables over a few letters, with separators, quotes and "c"/"s" inside their lines.
TEST(TableReplacer, RandomTablesOnRandomTexts) {
    std::mt19937 rnd(99);
    const Text letters = u"abcsx '\",\n";
    for (int round = 0; round < 400; ++round) {
        std::vector<TableLine> table;
        std::uniform_int_distribution<int> count(1, 8);
        for (int n = count(rnd); n > 0; --n)
            table.push_back({randomText(rnd, letters, 3), randomText(rnd, letters, 4)});
        for (int k = 0; k < 5; ++k) {
            const Text text = randomText(rnd, letters + u"!-;", 40);
            expectSameAsPlain(table, text, LineFixUps::None);
            expectSameAsPlain(table, text, LineFixUps::LeadingCToS);
        }
    }
}

// Texts and tables built to defeat the shortcuts.
TEST(TableReplacer, TextsBuiltAgainstTheShortcuts) {
    struct Case {
        const char* what;
        std::vector<TableLine> table;
        Text text;
    } cases[] = {
        {"a line writes a separator", lines({{u"a", u"a b"}, {u"b", u"B"}}), u"a a, ab"},
        {"a find spans a separator", lines({{u"a b", u"X"}, {u"X", u"Y"}}), u"a b a  b a,b"},
        {"a line removes characters and joins neighbours", lines({{u"-", u""}, {u"ab", u"Z"}}), u"a-b a--b"},
        {"a line's first character appears only later", lines({{u"a", u"b"}, {u"bb", u"c"}, {u"c", u"d"}}),
         u"aa ab ba"},
        {"a character goes and comes back", lines({{u"a", u""}, {u"bb", u"ba"}, {u"a", u"X"}}), u"bab abba"},
        {"overlapping matches", lines({{u"aa", u"a"}, {u"aaa", u"!"}}), u"aaaa aaaaa aaa"},
        {"an empty find text does nothing", lines({{u"", u"x"}, {u"a", u"b"}}), u"a a"},
        {"the same word at the start, after a space and after a comma", lines({{u"x", u"c"}, {u"ca", u"Q"}}),
         u"x x,x 'x \"x x"},
        {"fix-ups write an s a later line reads", lines({{u"x", u"c"}, {u"sy", u"Z"}}), u"xy xy,xy"},
        {"fix-ups act on the text as it came even when the first line finds nothing", lines({{u"q", u"r"}}),
         u"cat cat,cat 'cat"},
        {"a long piece without separators", lines({{u"ab", u"ba"}, {u"bb", u"b"}}), Text(5000, u'a') + u"b"},
        {"a noncharacter in the table and the text", lines({{u"n", u"\uFDD0n"}, {u"\uFDD0n", u"N"}}),
         u"\uFDD0 n \uFDD0\uFDD0n"},
        {"no lines", {}, u"cat"},
        {"a long find text after a line that completes it, short ones after that",
         lines({{u"q", u"b"}, {u"abcd", u"X"}, {u"x", u"bc"}, {u"ab", u"Z"}, {u"cc", u"W"}}),
         u"aqcd axd aqqcd xcx abxcd aqcdx"},
        {"finds at the last places of pieces of every length",
         lines({{u"ab", u"Y"}, {u"b", u"Z"}, {u"ba", u"W"}}),
         [] {
             Text t;
             for (std::size_t n = 1; n <= 40; ++n)
                 t += Text(n, u'a') + u"b " + Text(n, u'b') + u"a " + Text(n, u'a') + u" ";
             return t;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectSameAsPlain(c.table, c.text, LineFixUps::None);
        expectSameAsPlain(c.table, c.text, LineFixUps::LeadingCToS);
    }
}

// Many texts through one replacer: what it keeps from one text never leaks into another.
TEST(TableReplacer, KeepsPiecesApartAcrossTexts) {
    const auto& t = test::embeddedTables();
    TableReplacer replacer(t.forward);
    for (const Text& text : test::fixtureLines("tanglish-paragraphs.txt")) {
        Text plain(text), fast(text);
        replaceLinesPlain(plain, t.forward);
        replacer.apply(fast);
        EXPECT_EQ(fast, plain) << toUtf8(text);
    }
}

// Thousands of new words, then the same words again: the replacer stops keeping pieces while they
// do not repeat and starts again when they do, without the result changing.
TEST(TableReplacer, ManyNewWordsThenRepeats) {
    const auto table = lines({{u"x", u"c"}, {u"ab", u"ba"}, {u"sb", u"S"}, {u"cb", u"C"}});
    Text words;
    for (unsigned n = 0; n < 20000; ++n) {
        words += n % 3 == 0 ? u"x" : n % 3 == 1 ? u"'x" : u"\"";
        for (unsigned bits = n; bits > 0; bits >>= 1)
            words += bits & 1 ? u'b' : u'a';
        words += u' ';
    }
    const Text text = words + words + words;
    expectSameAsPlain(table, text, LineFixUps::None);
    expectSameAsPlain(table, text, LineFixUps::LeadingCToS);
}

// Pieces kept in every form: one block of Unicode (kept a byte a character) or several, short and
// longer than eight characters, converted to Latin, to Tamil, to a mix or to nothing; each word
// twice, so that the second is taken from what was kept, and more words than the memo holds.
TEST(TableReplacer, KeepsPiecesOfEveryForm) {
    const auto table = lines({{u"\u0B95", u"ka"},
                              {u"\u0C95", u"\u0B95"},
                              {u"\u0B9F", u""},
                              {u"\u0BAE\u0BAE", u"\u0BAE\u200C"},
                              {u"a", u"\u0B95a"},
                              {u"\u200Cz", u"q"},
                              // A chain that feeds itself: too many stages for a staged run.
                              {u"q", u"r"},
                              {u"r", u"t"},
                              {u"t", u"u"},
                              {u"u", u"v"},
                              {u"v", u"w"}});
    std::mt19937 rnd(5);
    // The first converts to Tamil alone.
    const Text alphabets[] = {u"\u0C95\u0B9F", u"\u0B95\u0C95\u0B9F\u0BAE\u0BAEaz\u200C"};
    Text text;
    for (int n = 0; n < 40000; ++n) {
        Text word = randomText(rnd, alphabets[n % 3 == 0 ? 0 : 1], n % 2 ? 9 : 40);
        if (word.empty()) word = u"\u0B9F";
        text += word + u' ' + word + u' ';
    }
    expectSameAsPlain(table, text, LineFixUps::None);
    expectSameAsPlain(table, text, LineFixUps::LeadingCToS);
}

// Tables laid out as the legacy fonts' are, longest find texts first, large enough to run in stages:
// lines that feed later ones (into and out of placeholders, and replacements that later find texts
// read) among many that do not, on texts long enough to be run in several chunks.
TEST(TableReplacer, LayeredTablesOnLongTexts) {
    std::mt19937 rnd(7);
    const Text finds = u"abcdefgh", written = u"ABCDEFGH", placeholders = u"\u0250\u0251";
    std::uniform_int_distribution<int> coin(0, 9);
    for (int round = 0; round < 40; ++round) {
        std::vector<TableLine> table;
        for (char16_t p : placeholders) // into placeholders first, out of them last
            table.push_back({Text(1, finds[std::size_t(coin(rnd)) % finds.size()]), Text(1, p)});
        for (std::size_t length = 3; length >= 1; --length)
            for (int n = 0; n < 12; ++n) {
                Text find = randomText(rnd, finds, length);
                if (find.size() != length) find = Text(length, u'a');
                // Mostly written characters; now and then a find character, which feeds a later line.
                const Text repl = coin(rnd) == 0 ? randomText(rnd, finds, 2) : randomText(rnd, written, 3);
                table.push_back({find, repl});
            }
        if (coin(rnd) < 3) table.push_back({Text(1, finds[0]), Text()}); // joins its neighbours
        for (char16_t p : placeholders)
            table.push_back({Text(1, p), u"'" + Text(1, written[0])});
        for (int k = 0; k < 2; ++k) {
            const Text text = randomText(rnd, finds + u"  .\r\n", 40000);
            expectSameAsPlain(table, text, LineFixUps::None);
        }
    }
}

// The replacer keeps its own copy of the lines: a table given as a temporary is not read once gone.
TEST(TableReplacer, KeepsItsOwnLines) {
    TableReplacer replacer(lines({{u"a", u"b"}, {u"bb", u"c"}}));
    std::vector<TableLine> scratch(64, TableLine{u"overwrite", u"the stack"});
    Text text = u"aa ab";
    replacer.apply(text);
    EXPECT_EQ(text, u"c c");
}

// A fault of the fast runs reaches the caller; only running out of memory hands the text to the
// plain run.
TEST(TableReplacer, FastRunFaultsAreSeen) {
    struct Restore {
        ~Restore() { setFastTableRunFault(nullptr); }
    } restore;
    const auto staged = lines({{u"a", u"b"}});
    const auto lineByLine = lines({{u"a", u"b"}, {u"b", u"c"}, {u"c", u"d"}, {u"d", u"e"}, {u"e", u"f"}});
    for (const auto* table : {&staged, &lineByLine}) {
        TableReplacer replacer(*table);
        setFastTableRunFault(std::make_exception_ptr(std::logic_error("fast run broken")));
        Text text = u"abc";
        EXPECT_THROW(replacer.apply(text), std::logic_error);
        setFastTableRunFault(std::make_exception_ptr(std::bad_alloc()));
        Text out;
        replacer.apply(u"abc", out);
        Text plain = u"abc";
        replaceLinesPlain(plain, *table);
        EXPECT_EQ(out, plain);
        setFastTableRunFault(nullptr);
    }
}

// Tables whose lines grow again what earlier lines grew: a short text would grow past what memory
// holds, so the run ends in a failure that says why, whichever run the table takes.
TEST(TableReplacer, RunawayTablesEndInAFailure) {
    const std::vector<TableLine> doubling(40, TableLine{u"a", u"aa"}); // line by line
    const std::vector<TableLine> hundredfold = {
        {u"a", Text(100, u'b')}, {u"b", Text(100, u'c')}, {u"c", Text(100, u'd')}}; // in stages
    const Text text(20, u'a');
    for (const auto* table : {&doubling, &hundredfold})
        for (LineFixUps fixUps : {LineFixUps::None, LineFixUps::LeadingCToS}) {
            TableReplacer replacer(*table, fixUps);
            Text fast = text;
            try {
                replacer.apply(fast);
                ADD_FAILURE() << "no failure; the text grew to " << fast.size();
            } catch (const FailureError& e) {
                EXPECT_NE(e.failure().description.find(u"grow"), Text::npos) << e.what();
            }
            Text plain = text;
            EXPECT_THROW(replaceLinesPlain(plain, *table, fixUps), FailureError);
        }
}

// A piece that grows a lot in a text that does not (one long replacement among many spaces) still
// converts, as the plain run converts it.
TEST(TableReplacer, OneLongReplacementInALongerTextConverts) {
    const std::vector<TableLine> table = {
        {u"x", Text(1000, u'y')}, {u"y", u"z"}, {u"z", u"w"}, {u"w", u"v"}, {u"v", u"u"}};
    const Text text = u"x" + Text(5000, u' ') + u"x";
    expectSameAsPlain(table, text, LineFixUps::None);
    expectSameAsPlain({{u"x", Text(1000, u'y')}}, text, LineFixUps::None);
}

// Lines that find what earlier lines wrote run in a stage after those lines, found only around the
// last characters of their find texts where those lie in a narrower range than the first ones, and
// written over the stage's text where no replacement is longer than its find text: the same
// result as the whole table, where what they find is made by a replacement whole, by the end of
// one, by a chain of lines, left as it was, or next to an empty replacement. Short texts and long
// ones, in which the places to look at stand apart and close together.
TEST(TableReplacer, LinesThatFindWhatEarlierLinesWroteGiveTheWholeTable) {
    const std::vector<std::vector<TableLine>> tables = {
        lines({{u"a", u"XY"}, {u"Yb", u"Q"}, {u"b", u"c"}}),
        lines({{u"a", u"Z"}, {u"Z", u"Y"}, {u"Yb", u"Q"}, {u"Yd", u"R"}, {u"b", u"c"}}),
        lines({{u"a", u"VWY"}, {u"ca", u"WY"}, {u"WYb", u"Q"}, {u"Y", u"a"}}),
        lines({{u"ab", u"Y"}, {u"c", u"b"}, {u"Yb", u"QY"}, {u"YQ", u"!"}, {u"b", u"Y"}}),
        lines({{u"d", u""}, {u"a", u"Y"}, {u"Yb", u"Q"}}),
        lines({{u"a", u"Y"}, {u"Yb", u"Q"}}),
    };
    std::mt19937 rnd(78);
    for (std::size_t k = 0; k < tables.size(); ++k) {
        SCOPED_TRACE(k);
        TableReplacer replacer(tables[k]);
        const Text alphabet = u"abcdVWYZQ  ", dense = u"aYbbbbbb";
        for (int n = 0; n < 400; ++n) {
            const Text text = n == 0       ? Text(u"ab cab aab Yb ZZ")
                              : n % 8 == 0 ? randomText(rnd, alphabet, 600)
                              : n % 8 == 4 ? randomText(rnd, dense, 600)
                                           : randomText(rnd, alphabet, 40);
            Text plain(text);
            replaceLinesPlain(plain, tables[k]);
            Text fast(text);
            replacer.apply(fast);
            if (fast != plain) {
                ADD_FAILURE() << toUtf8(text) << " gives " << toUtf8(fast) << ", not " << toUtf8(plain);
                break;
            }
        }
    }
}
