// Replace-alls held back and made as one batch give what making them one by one gives: the same
// answers to every search, the same characters with the same formats, the same spans, the same
// undo, and no more runs in the saved file. Random documents (runs in the legacy font, the new font
// and another, bold and italic set for one script or both, tabs, objects, tables) take random rule
// tables run as the fonts converter runs them: overlapping find texts and prefixes of each other, a
// block of rules without font criteria, wildcard rules, rules that delete, and passes that skip the
// new font's text in any font, as the converter runs from Unicode with "Any Font".
#include "word/docx/document_search.h"
#include "word/docx/docx_fixture.h"
#include "word/docx/held_replace_alls.h"
#include "word/hosted_word.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace kv::word {
namespace {

const Text Fonts[] = {u"LegacyX", u"UniY", u"Other"};

struct Rule {
    Text find, replacement;
    bool wildcards = false;
    bool searchFirst = true; // as the converter does; else the replace-all alone
};

struct RuleTable {
    std::vector<Rule> rules;
    std::size_t blockStart = 0, blockEnd = 0; // the rules without font criteria: [start, end)
    // The table runs once for each pair of fonts (find, replace), as the converter runs it for
    // each legacy font in turn; the two may be the same.
    std::vector<std::pair<Text, Text>> passes;
    // Font-name prefixes every rule but the block's skips, as the converter skips the To
    // encoding's fonts from Unicode; may be empty.
    Text skipped;
};

class Random {
  public:
    explicit Random(unsigned seed) : rng_(seed) {}
    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    Text text(const Text& letters, int minLen, int maxLen) {
        Text t;
        for (int i = minLen + pick(maxLen - minLen + 1); i > 0; --i)
            t += letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
        return t;
    }

  private:
    std::mt19937 rng_;
};

std::string randomBody(Random& r, int paragraphs) {
    const std::string fonts[] = {"LegacyX", "LegacyX", "UniY", "Other"};
    std::string body;
    auto paragraph = [&] {
        std::string p = "<w:p>";
        for (int k = 1 + r.pick(6); k > 0; --k) {
            const std::string font = fonts[r.pick(4)];
            std::string props;
            // python-docx's font.name sets ascii and hAnsi only: Tamil takes the theme's font.
            props += r.pick(3) ? "<w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font + "\" w:cs=\"" +
                                     font + "\"" + (r.pick(6) ? "" : " w:hint=\"cs\"") + "/>"
                               : "<w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font + "\"/>";
            const int look = r.pick(6);
            if (look == 1) props += "<w:b/>";
            if (look == 2) props += "<w:b/><w:bCs/>";
            if (look == 3) props += "<w:i/>";
            if (look == 4) props += "<w:cs/>";
            if (r.pick(5) == 0) props += "<w:color w:val=\"FF0000\"/>";
            const int kind = r.pick(12);
            if (kind == 0)
                p += "<w:r><w:rPr>" + props + "</w:rPr><w:tab/></w:r>";
            else if (kind == 1)
                p += "<w:r><w:drawing/></w:r>";
            else
                p += test::run(toUtf8(r.text(u"abcabcab \u0b95", 1, 12)), props);
        }
        return p + "</w:p>";
    };
    for (int i = 0; i < paragraphs; ++i) {
        if (r.pick(8) == 0)
            body += "<w:tbl><w:tr><w:tc>" + paragraph() + "</w:tc><w:tc>" + paragraph() +
                    "</w:tc></w:tr></w:tbl>";
        body += paragraph();
    }
    return body;
}

RuleTable randomTable(Random& r) {
    RuleTable t;
    const int count = 20 + r.pick(30);
    for (int i = 0; i < count; ++i) {
        Rule rule{r.text(u"abcabc\u0b95", 1, 3), r.text(u"\u0b85\u0b86\u0b95\u0bbe xa", 1, 3)};
        const int kind = r.pick(20);
        if (kind == 0) rule.replacement.clear(); // deletes
        if (kind == 1) rule.find += u"^t";
        if (kind == 2) rule = Rule{u"(a)[bc]", u"\\1Z", true};
        if (kind == 3) rule = Rule{u"b?", u"Q", true};
        rule.searchFirst = r.pick(4) != 0;
        t.rules.push_back(rule);
    }
    t.blockStart = static_cast<std::size_t>(r.pick(count));
    t.blockEnd =
        std::min<std::size_t>(t.blockStart + 1 + static_cast<std::size_t>(r.pick(4)), t.rules.size());
    t.passes.push_back({Fonts[0], Fonts[1]});
    for (int i = r.pick(3); i > 0; --i)
        t.passes.push_back({Fonts[r.pick(3)], Fonts[r.pick(3)]});
    if (r.pick(2)) {
        // From Unicode with "Any Font": no find font, and text in the new font's is skipped.
        t.skipped = u"uniy, Oth";
        t.passes.push_back({u"", Fonts[1]});
    }
    return t;
}

struct Outcome {
    std::vector<bool> answers;
    std::vector<long> reads;
    Text text;
    std::vector<CharacterFormat> formats;
    Span range, selection;
    Text undone;
    std::string saved;
    // Written, and the spaces found in each font (then bold), as the replace-alls left the story:
    // a whole change may have joined converted words with the spaces between them.
    std::string savedAtOnce;
    std::vector<std::size_t> spacesFound;
    std::size_t joined = 0; // the pieces so joined
};

// Whether c draws alike in a and b. A space between two converted words is saved in their format
// where only what chooses its face differs: fonts, bold, italic, language, the other set's size.
bool drawnAlike(CharacterFormat a, CharacterFormat b, char16_t c) {
    if (c == u' ') {
        const bool latin = !a.complexScript && !a.hintCs && !b.complexScript && !b.hintCs;
        for (CharacterFormat* f : {&a, &b}) {
            f->name = f->nameHAnsi = f->nameBi = f->language = Text();
            f->bold = f->boldBi = f->italic = f->italicBi = false;
            (latin ? f->sizeBi : f->size) = 0;
        }
    }
    return a == b;
}

std::vector<CharacterFormat> formatsOf(DocxDocument& doc) {
    std::vector<CharacterFormat> out;
    for (std::size_t pos = 0; pos < doc.length(); ++pos)
        out.push_back(doc.formatAt(pos));
    return out;
}

// Where a space is found with each font as criteria, then with bold: the starts of the matches.
std::vector<std::size_t> spacesFound(DocxDocument& doc) {
    const FindPattern space(u" ", false, true, false);
    std::vector<std::size_t> out;
    std::vector<FormatChange> criteria(std::size(Fonts) + 1);
    for (std::size_t k = 0; k < std::size(Fonts); ++k)
        criteria[k].name = Fonts[k];
    criteria.back().bold = true;
    for (const FormatChange& c : criteria) {
        for (const Match& m : findMatches(doc.readJoined(), space, &c, 0, doc.length(), std::size_t(-1)))
            out.push_back(m.start);
        out.push_back(std::size_t(-1));
    }
    return out;
}

// The rules run as the converter runs a whole document: a search, then the replace-all when it
// finds anything. readEvery: the document is read after about one rule in readEvery (0: never).
Outcome convert(const std::string& bytes, const RuleTable& t, bool hold, Span selection, unsigned readEvery) {
    HostedWord word;
    word.adopt(DocxDocument::fromBytes(bytes));
    const auto doc = word.document();
    doc->setHoldingReplaceAlls(hold);
    word.select(selection.start, selection.end);
    const auto app = word.application();
    const RangePtr r = app->ActiveDocument()->Range();
    WordFind& f = r->Find();
    f.ClearFormatting();
    f.Replacement().ClearFormatting();
    f.SetMatchCase(true);
    f.SetForward(true);
    f.SetWrap(wdFindContinue);
    Random reads(readEvery);
    Outcome out;
    for (std::size_t i = 0; i < t.rules.size() * t.passes.size(); ++i) {
        // Each pass takes the rules from another one on, so that it does not only repeat the one
        // before it.
        const std::size_t pass = i / t.rules.size();
        const std::size_t j = (i + pass * 7) % t.rules.size();
        const auto& [findFont, newFont] = t.passes[pass];
        if (i % t.rules.size() == 0) {
            f.Font().SetName(findFont);
            f.Replacement().Font().SetName(newFont);
            f.SetSkippedFonts(t.skipped);
        }
        f.SetText(t.rules[j].find);
        f.Replacement().SetText(t.rules[j].replacement);
        f.SetMatchWildcards(t.rules[j].wildcards);
        if (j == t.blockStart) {
            f.SetFormat(false);
            f.Font().SetName(u"");
            f.SetSkippedFonts(u"");
        }
        if (j == t.blockEnd) {
            f.SetFormat(true);
            f.Font().SetName(findFont);
            f.SetSkippedFonts(t.skipped);
        }
        out.answers.push_back(!t.rules[j].searchFirst || f.Execute());
        if (out.answers.back()) out.answers.push_back(f.Execute(wdReplaceAll));
        // What is read is compared too: the range's end, the selection, the text.
        if (readEvery && reads.pick(int(readEvery)) == 0)
            out.reads.push_back(j % 3 == 0   ? r->End()
                                : j % 3 == 1 ? long(word.selection().start)
                                             : long(doc->text().size()));
    }
    out.range = Span{std::size_t(r->Start()), std::size_t(r->End())};
    out.selection = word.selection();
    out.text = doc->text();
    out.spacesFound = spacesFound(*doc);
    for (const Piece* p : doc->readJoined().story().pieces())
        out.joined += p->joinedSpaces;
    out.savedAtOnce = DocxPackage::fromBytes(doc->toBytes()).find("word/document.xml")->data;
    out.formats = formatsOf(*doc);
    out.saved = DocxPackage::fromBytes(doc->toBytes()).find("word/document.xml")->data;
    doc->undo();
    out.undone = doc->text();
    return out;
}

std::size_t runsIn(const std::string& xml) {
    std::size_t n = 0;
    for (std::size_t at = xml.find("<w:r>"); at != std::string::npos; at = xml.find("<w:r>", at + 1))
        ++n;
    for (std::size_t at = xml.find("<w:r "); at != std::string::npos; at = xml.find("<w:r ", at + 1))
        ++n;
    return n;
}

struct HeldCase {
    unsigned seed;
    int paragraphs;
    unsigned readEvery;
};

class HeldAgainstOneByOne : public testing::TestWithParam<HeldCase> {};

INSTANTIATE_TEST_SUITE_P(Documents, HeldAgainstOneByOne,
                         testing::Values(HeldCase{1, 3, 0}, HeldCase{2, 8, 0}, HeldCase{3, 20, 0},
                                         HeldCase{4, 8, 5}, HeldCase{5, 30, 9}, HeldCase{6, 2, 0},
                                         HeldCase{7, 12, 3}));

TEST_P(HeldAgainstOneByOne, HeldReplaceAllsGiveWhatTheReplaceAllsOneByOneGive) {
    const HeldCase c = GetParam();
    Random r(c.seed);
    std::size_t joined = 0;
    for (int round = 0; round < 12; ++round) {
        const std::string bytes = test::docxWithBody(randomBody(r, c.paragraphs));
        const RuleTable table = randomTable(r);
        const std::size_t length = DocxDocument::fromBytes(bytes)->length();
        std::size_t a = std::size_t(r.pick(int(length))), b = std::size_t(r.pick(int(length)));
        const Span selection{std::min(a, b), std::max(a, b)};
        const unsigned readEvery = c.readEvery ? c.readEvery + unsigned(round) : 0;
        const Outcome one = convert(bytes, table, false, selection, readEvery);
        const Outcome held = convert(bytes, table, true, selection, readEvery);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(held.answers, one.answers);
        ASSERT_EQ(held.reads, one.reads);
        ASSERT_EQ(held.text, one.text);
        // Converted words joined with the spaces between them are searched as the pieces apart,
        // and written as they are once parted, byte for byte.
        EXPECT_EQ(held.spacesFound, one.spacesFound);
        EXPECT_EQ(held.savedAtOnce, held.saved);
        joined += held.joined;
        for (std::size_t pos = 0; pos < one.formats.size(); ++pos)
            ASSERT_TRUE(held.formats[pos] == one.formats[pos]) << "the character at " << pos;
        EXPECT_EQ(held.range.start, one.range.start);
        EXPECT_EQ(held.range.end, one.range.end);
        EXPECT_EQ(held.selection.start, one.selection.start);
        EXPECT_EQ(held.selection.end, one.selection.end);
        EXPECT_EQ(held.undone, one.undone);
        EXPECT_LE(runsIn(held.saved), runsIn(one.saved));
        const auto reread = DocxDocument::fromBytes(
            test::fixtureBytes({held.saved, test::fixtureStyles(), test::fixtureTheme(), {}, {}}));
        ASSERT_EQ(reread->text(), one.text);
        const std::vector<CharacterFormat> saved = formatsOf(*reread);
        for (std::size_t pos = 0; pos < one.formats.size(); ++pos)
            ASSERT_TRUE(drawnAlike(saved[pos], one.formats[pos], one.text[pos]))
                << "the character at " << pos;
    }
    // A document of twenty paragraphs, not read between rules, is converted whole, some of its
    // words joined.
    if (c.paragraphs >= 20 && c.readEvery == 0) {
        EXPECT_GT(joined, 0u);
    }
}

std::string described(const CharacterFormat& f) {
    return toUtf8(f.name + u"/" + f.nameHAnsi + u"/" + f.nameBi) + (f.bold ? " b" : "") +
           (f.boldBi ? " bCs" : "") + (f.italic ? " i" : "") + (f.italicBi ? " iCs" : "");
}

std::string described(const Span& s) {
    return std::to_string(s.start) + "-" + std::to_string(s.end);
}

std::string mainPartOf(const std::string& docx) {
    return DocxPackage::fromBytes(docx).find("word/document.xml")->data;
}

struct EntryCase {
    const char* entry;
    // What the entry answers, written out.
    std::function<std::string(DocxDocument&, const std::string& folder)> use;
};

void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.entry;
}

const EntryCase EntryCases[] = {
    {"text", [](DocxDocument& d, auto&) { return toUtf8(d.text()); }},
    {"length", [](DocxDocument& d, auto&) { return std::to_string(d.length()); }},
    {"story",
     [](DocxDocument& d, auto&) {
         std::string out;
         for (const Piece* p : d.story().pieces())
             out += toUtf8(p->text) + "|";
         return out;
     }},
    {"settled",
     [](DocxDocument& d, auto&) {
         FormatChange criteria;
         criteria.name = u"UniY";
         std::string out;
         for (const Match& m : findMatches(d.readJoined(), FindPattern(u"\u0b95", false, true, false),
                                           &criteria, 0, d.readJoined().length(), 100))
             out += std::to_string(m.start) + " ";
         return out;
     }},
    {"formatAt", [](DocxDocument& d, auto&) { return described(d.formatAt(1)); }},
    {"formatOf",
     [](DocxDocument& d, auto&) {
         const StretchFormat f = d.formatOf(0, 2);
         return toUtf8(f.name.value_or(u"?")) + (f.bold ? (*f.bold ? " b" : " -") : " ?") +
                (f.boldBi ? (*f.boldBi ? " bCs" : " -") : " ?");
     }},
    {"track",
     [](DocxDocument& d, auto&) {
         const auto span = d.track(3, 6);
         d.setText(0, 0, u"x");
         return described(*span);
     }},
    {"setText",
     [](DocxDocument& d, auto&) {
         const std::size_t end = d.setText(2, 4, u"yz");
         return std::to_string(end) + " " + toUtf8(d.text());
     }},
    {"applyEdits",
     [](DocxDocument& d, auto&) {
         FormatChange italic;
         italic.italic = true;
         d.applyEdits({Edit{0, 1, u"Q"}, Edit{5, 6, u"R"}}, italic);
         return toUtf8(d.text()) + " " + described(d.formatAt(5));
     }},
    {"applyFormat",
     [](DocxDocument& d, auto&) {
         FormatChange italic;
         italic.italic = true;
         d.applyFormat(1, 4, italic);
         return described(d.formatAt(3)) + ", " + described(d.formatAt(4));
     }},
    {"toBytes", [](DocxDocument& d, auto&) { return mainPartOf(d.toBytes()); }},
    {"saveAs",
     [](DocxDocument& d, const std::string& folder) {
         d.saveAs(folder + "/saved.docx", false);
         return DocxPackage::fromFile(folder + "/saved.docx").find("word/document.xml")->data;
     }},
    {"undo",
     [](DocxDocument& d, auto&) {
         const bool undone = d.undo();
         return std::to_string(undone) + " " + toUtf8(d.text());
     }},
    {"clearUndo",
     [](DocxDocument& d, auto&) {
         d.clearUndo();
         return std::to_string(d.undoCount()) + " " + std::to_string(d.undo());
     }},
    {"closeUndoBatch",
     [](DocxDocument& d, auto&) {
         d.closeUndoBatch();
         d.setText(0, 1, u"Z");
         d.undo();
         return toUtf8(d.text());
     }},
    {"close",
     [](DocxDocument& d, auto&) {
         d.close();
         return std::to_string(d.closed()) + " " + toUtf8(d.text());
     }},
    {"settle", [](DocxDocument& d, auto&) { return d.settle(), std::string(); }},
    {"setHoldingReplaceAlls",
     [](DocxDocument& d, auto&) { return d.setHoldingReplaceAlls(true), std::string(); }},
    {"revision", [](DocxDocument& d, auto&) { return std::to_string(d.revision()); }},
    {"undoCount", [](DocxDocument& d, auto&) { return std::to_string(d.undoCount()); }},
    {"path", [](DocxDocument& d, auto&) { return d.path(); }},
};

// Every public entry of the document reads or edits it with the held replace-alls made: after a
// conversion's replace-alls, held, each entry answers what it answers after the same replace-alls
// made one by one, and leaves the document in the same state.
class HeldBeforeAnEntry : public testing::TestWithParam<EntryCase> {};

INSTANTIATE_TEST_SUITE_P(Entries, HeldBeforeAnEntry, testing::ValuesIn(EntryCases),
                         [](const auto& p) { return std::string(p.param.entry); });

TEST_P(HeldBeforeAnEntry, TheEntrySeesTheHeldReplaceAllsMade) {
    const EntryCase& c = GetParam();
    const std::string legacy = "<w:rFonts w:ascii=\"LegacyX\" w:hAnsi=\"LegacyX\" w:cs=\"LegacyX\"/>";
    // Bold for the Latin set alone, so the new Tamil text takes bold into its own set.
    const std::string bytes = test::docxWithBody("<w:p>" + test::run("abc abd", legacy + "<w:b/>") +
                                                 test::run("abc", "<w:rFonts w:ascii=\"Other\"/>") +
                                                 "<w:r><w:drawing/></w:r>" + test::run("cab dab", legacy) +
                                                 "</w:p><w:p>" + test::run("dcab", legacy) + "</w:p>");
    const std::pair<Text, Text> rules[] = {
        {u"ab", u"\u0b95"}, {u"c", u"\u0b85\u0bbe"}, {u"zz", u"\u0b9f"}, {u"d", u"\u0b9f"}};
    FormatChange criteria;
    criteria.name = u"LegacyX";
    std::string answers[2], states[2];
    for (const bool hold : {false, true}) {
        HostedWord word;
        word.adopt(DocxDocument::fromBytes(bytes, "held.docx"));
        const auto doc = word.document();
        doc->setHoldingReplaceAlls(hold);
        word.select(2, 9);
        const auto tracked = doc->track(4, 14);
        const RangePtr r = word.application()->ActiveDocument()->Range();
        WordFind& f = r->Find();
        f.ClearFormatting();
        f.Replacement().ClearFormatting();
        f.SetMatchCase(true);
        f.SetWrap(wdFindContinue);
        f.Font().SetName(u"LegacyX");
        f.Replacement().Font().SetName(u"UniY");
        for (const auto& [find, replacement] : rules) {
            f.SetText(find);
            f.Replacement().SetText(replacement);
            if (f.Execute()) f.Execute(wdReplaceAll);
        }
        ASSERT_EQ(doc->answersWhileHeld(FindPattern(u"d", false, true, false), criteria), hold);
        const test::TempDir folder;
        answers[hold] = c.use(*doc, folder.path());
        const SettledDocument& after = doc->readJoined();
        std::string formats;
        for (std::size_t pos = 0; pos < after.length(); ++pos)
            formats += described(after.formatAt(pos)) + ",";
        states[hold] = toUtf8(after.text()) + " " + formats + " " + described(*tracked) + " " +
                       described(word.selection()) + " " + std::to_string(after.undoCount()) + " " +
                       std::to_string(after.revision());
    }
    EXPECT_EQ(answers[true], answers[false]);
    EXPECT_EQ(states[true], states[false]);
}

// Held replace-alls are numbered in 16 bits: the last number that fits still finds its new text,
// and then no more are held.
TEST(HeldReplaceAllsNumbers, TheLastNumberKeepsItsTextAndThenTheBatchIsFull) {
    const std::size_t count = 0xFFFF;
    Text work;
    for (std::size_t i = 0; i <= count; ++i)
        work += u"ab";
    HeldReplaceAlls held(work, {}, {});
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_FALSE(held.full());
        ASSERT_EQ(held.take(u"ab", i + 1 == count ? u"last" : u"x", 2 * i, 2 * i + 2), 1u);
    }
    EXPECT_TRUE(held.full());
    std::size_t seen = 0, lastStart = 0;
    Text lastText;
    held.forEachTaking([&](std::size_t start, std::size_t end, const Text& text) {
        EXPECT_EQ(start, 2 * seen);
        EXPECT_EQ(end, start + 2);
        ++seen, lastStart = start, lastText = text;
    });
    EXPECT_EQ(seen, count);
    EXPECT_EQ(lastStart, 2 * (count - 1));
    EXPECT_EQ(lastText, u"last");
}

// The index reads the text in segments of 65,536 positions: literals found and taken across the
// segments' edges, in ranges that start and end inside them or at them, are those a plain search
// of the text finds (leftmost, never over a character taken before).
TEST(HeldReplaceAllsIndex, FindsAndTakesAsAPlainSearchAcrossItsSegments) {
    std::mt19937 rnd(11);
    const char16_t units[] = {u'a', u'b', u'c', HeldReplaceAlls::Taken};
    Text work(3 * 65536 + 321, u'a');
    for (char16_t& c : work)
        c = units[rnd() % 4];
    HeldReplaceAlls held(work, {}, {});
    std::vector<std::pair<std::size_t, std::size_t>> taken; // start, literal's length
    const auto plainFirst = [&](const Text& literal, std::size_t from, std::size_t to) {
        for (std::size_t p = from; p + literal.size() <= to; ++p)
            if (work.compare(p, literal.size(), literal) == 0) return p;
        return Text::npos;
    };
    const std::size_t edges[] = {0, 1, 65535, 65536, 65537, 131072, 196607, 196608, work.size()};
    for (int round = 0; round < 300; ++round) {
        Text literal;
        for (std::size_t k = 1 + rnd() % 3; k > 0; --k)
            literal += units[rnd() % 3];
        std::size_t from = round % 3 ? rnd() % work.size() : edges[rnd() % 9];
        std::size_t to = round % 3 ? rnd() % (work.size() + 1) : edges[rnd() % 9];
        if (from > to) std::swap(from, to);
        SCOPED_TRACE(testing::Message() << "round " << round << " from " << from << " to " << to);
        const std::size_t expected = plainFirst(literal, from, to);
        const auto found = held.first(literal, from, to);
        ASSERT_EQ(found ? found->first : Text::npos, expected);
        std::size_t count = 0;
        for (std::size_t p = expected; p != Text::npos; p = plainFirst(literal, p + literal.size(), to)) {
            std::fill_n(work.begin() + long(p), literal.size(), HeldReplaceAlls::Taken);
            taken.push_back({p, literal.size()});
            ++count;
        }
        ASSERT_EQ(held.take(literal, u"x", from, to), count);
    }
    std::sort(taken.begin(), taken.end());
    std::vector<std::pair<std::size_t, std::size_t>> seen;
    held.forEachTaking([&](std::size_t start, std::size_t end, const Text&) {
        seen.push_back({start, end - start});
    });
    EXPECT_EQ(seen, taken);
    EXPECT_GT(taken.size(), 1000u);
}

} // namespace
} // namespace kv::word
