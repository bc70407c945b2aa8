// Word's find and replace over the model: the find rules, scopes, criteria and replacements.
#include "word/docx/docx_fixture.h"
#include "word/docx/word_errors.h"
#include "word/hosted_word.h"

#include <gtest/gtest.h>

namespace kv::word {
namespace {

using test::failureOf;

using test::run;

// Each Doc holds its own HostedWord built from a body of paragraph XML. The application is taken
// after adopt(), and content() asks it for the whole-document range on every call.
struct Doc {
    HostedWord word;
    std::shared_ptr<WordApplication> app;
    explicit Doc(const std::string& body) {
        word.adopt(DocxDocument::fromBytes(test::docxWithBody(body)));
        app = word.application();
    }
    RangePtr content() { return app->ActiveDocument()->Content(); }
    Text text() { return content()->Text(); }
};

// One paragraph holding one run. props are passed to run() unchanged and are empty by default.
std::string para(const std::string& text, const std::string& props = "") {
    return "<w:p>" + run(text, props) + "</w:p>";
}

// Replaces every match of find in the whole document (wrap on) and returns the text.
Text replaceAll(const std::string& body, TextView find, TextView replacement, bool wildcards,
                bool matchCase = true) {
    Doc d(body);
    auto r = d.content();
    WordFind& f = r->Find();
    f.SetText(find);
    f.Replacement().SetText(replacement);
    f.SetMatchWildcards(wildcards);
    // matchCase defaults to true. Only the case-folding row in the table passes false.
    f.SetMatchCase(matchCase);
    f.SetWrap(wdFindContinue);
    f.Execute(wdReplaceAll);
    // The text ends each paragraph with its mark "\r", which is why every expected result in the
    // table ends in one.
    return d.text();
}

// Each row is run on its own document. For example, "^$^#^?" (letter, digit, any character) turns
// "x1y" and "z2a" into "_". "b3" is left alone because only the paragraph mark follows it, and ^?
// does not take that mark.
TEST(FindReplace, FindRulesAsTable) {
    // Straight quotes around a, then curly pairs around b and c. Without wildcards the straight
    // quote finds all six, and with wildcards it finds only the two straight ones.
    const std::string quotes = para("\"a\" “b” ”c“");
    struct Case {
        const char* what;
        std::string body;
        const char16_t* find;
        const char16_t* replacement;
        bool wildcards;
        bool matchCase;
        const char16_t* result;
    } cases[] = {
        {"a straight quote finds the curly ones", quotes, u"\"", u"Q", false, true, u"QaQ QbQ QcQ\r"},
        {"with wildcards only the straight one", quotes, u"\"", u"Q", true, true, u"QaQ “b” ”c“\r"},
        {"^^ is a caret", para("a^b ab"), u"a^^b", u"X", false, true, u"X ab\r"},
        {"^92 in a replacement is a backslash", para("q"), u"q", u"^92", true, true, u"\\\r"},
        {"^nnn, ^0nnn and ^unnnn name characters", para("A– க"), u"^65^0150 ^u2965", u"ok", false, true,
         u"ok\r"},
        {"^t and ^p", para("a\tb") + para("c"), u"b^pc", u"B^pC", false, true, u"a\tB\rC\r"},
        {"^? ^# ^$", para("x1y z2a b3"), u"^$^#^?", u"_", false, true, u"_ _ b3\r"},
        {"any character stops at a paragraph mark", para("ab") + para("cd"), u"b*d", u"X", true, true,
         u"ab\rcd\r"},
        {"case folds unless MatchCase", para("Abc aBC"), u"abc", u"x", false, false, u"x x\r"},
        {"MatchCase keeps case", para("Abc abc"), u"abc", u"x", false, true, u"Abc x\r"},
        {"wildcard classes, ranges and counts", para("கா₂ கி³ க5"), u"[கசடதபஜ]{1}[ா-்]{1}[₁-₄¹²³⁴1-4]{1}",
         u"<^&>", true, true, u"<கா₂> <கி³> க5\r"},
        {"negated class, @ and groups", para("aaab xyz"), u"(a@)([!a])", u"\\2\\1", true, true,
         u"baaa xyz\r"},
        {"{n,} and {n,m}", para("aaaa b aa"), u"a{3,}", u"3", true, true, u"3 b aa\r"},
        {"* is the shortest", para("&lt;a&gt;&lt;b&gt;"), u"\\<*\\>", u"T", true, true, u"TT\r"},
        {"< and > are word ends", para("cat concat cats"), u"<cat>", u"dog", true, true,
         u"dog concat cats\r"},
        {"^& is the match", para("ab"), u"b", u"[^&]", false, true, u"a[b]\r"},
        {"an object never matches",
         para("a") + "<w:p><w:r><w:t>x</w:t></w:r><w:r><w:drawing/></w:r><w:r><w:t>y</w:t></w:r></w:p>",
         u"x^?y", u"Z", false, true, u"a\rx\x01y\r"},
        {"a match across an object gives way to the next one",
         "<w:p><w:r><w:t>x1</w:t></w:r><w:r><w:drawing/></w:r><w:r><w:t xml:space=\"preserve\">y x2y</w:t>"
         "</w:r></w:p>",
         u"x*y", u"Z", true, true, u"x1\x01y Z\r"},
        {"a surrogate pair is one character", para("𝔸b"), u"?b", u"c", true, true, u"c\r"},
    };
    // Each row names its own case in the failure message, since one loop runs them all.
    for (const auto& c : cases)
        EXPECT_EQ(replaceAll(c.body, c.find, c.replacement, c.wildcards, c.matchCase), Text(c.result))
            << c.what;
}

// Malformed wildcard patterns must fail with BadPattern when Execute runs. Each pattern gets a
// fresh document, so one failure cannot change what the next pattern sees.
TEST(FindReplace, BadPatternsAreWordErrors) {
    const char16_t* bad[] = {u"[]", u"[!]", u"[z-a]", u"a{2", u"(a", u"a)", u"@a", u"{2}", u"^#", u"a\\"};
    for (const char16_t* pattern : bad) {
        Doc d(para("abc"));
        auto r = d.content();
        r->Find().SetText(pattern);
        r->Find().SetMatchWildcards(true);
        EXPECT_EQ(failureOf([&] { r->Find().Execute(); }), word_error::BadPattern) << toUtf8(pattern);
    }
    // These caret codes are rejected even without wildcards, because MatchWildcards is never set
    // here.
    for (const char16_t* code : {u"^x", u"^", u"^300", u"^u0"}) {
        Doc d(para("abc"));
        auto r = d.content();
        r->Find().SetText(code);
        EXPECT_EQ(failureOf([&] { r->Find().Execute(); }), word_error::BadPattern) << toUtf8(code);
    }
    Doc d(para("abc"));
    auto r = d.content();
    r->Find().SetText(u"b");
    r->Find().Replacement().SetText(u"^?");
    // A bad code in the replacement fails the replace-all as well. The check after it shows no "b"
    // was replaced before the failure.
    EXPECT_EQ(failureOf([&] { r->Find().Execute(wdReplaceAll); }), word_error::BadPattern);
    EXPECT_EQ(d.text(), u"abc\r");
}

// In "ab ab ab" the middle "ab" spans 3 to 5. A range that is not collapsed searches only within
// itself, so the same bounds come back.
TEST(FindReplace, CollapsedRangeSearchesOnAndARangeWithinItself) {
    Doc d(para("ab ab ab"));
    auto r = d.content();
    r->SetStart(3);
    r->SetEnd(5); // the middle "ab"
    r->Find().SetText(u"ab");
    EXPECT_TRUE(r->Find().Execute());
    EXPECT_EQ(r->Start(), 3);
    EXPECT_EQ(r->End(), 5);
    r->SetStart(4); // "b" alone: no "ab" within it
    EXPECT_FALSE(r->Find().Execute());
    // A collapsed range searches forward from where it stands. From 4 the next "ab" starts at 6.
    r->Collapse(wdCollapseStart); // collapsed at 4: searches on to the end
    EXPECT_TRUE(r->Find().Execute());
    EXPECT_EQ(r->Start(), 6);
    r->Collapse(wdCollapseEnd);
    // Collapsed at the end, 8, nothing is left ahead. With the default wrap the search stops, and
    // with wdFindContinue it starts again at 0.
    EXPECT_FALSE(r->Find().Execute()); // Wrap 0 stops at the end
    r->Find().SetWrap(wdFindContinue);
    EXPECT_TRUE(r->Find().Execute());
    EXPECT_EQ(r->Start(), 0);
}

// With the default wrap, replace-all stays inside the range 3 to 5, so only the middle pair
// becomes "yy". With wdFindContinue it covers the whole document.
TEST(FindReplace, WrapDecidesTheScopeOfReplaceAll) {
    Doc d(para("xx xx xx"));
    auto r = d.content();
    r->SetStart(3);
    r->SetEnd(5);
    WordFind& f = r->Find();
    f.SetText(u"x");
    f.Replacement().SetText(u"y");
    EXPECT_TRUE(f.Execute(wdReplaceAll));
    EXPECT_EQ(d.text(), u"xx yy xx\r");
    f.SetWrap(wdFindContinue);
    EXPECT_TRUE(f.Execute(wdReplaceAll));
    EXPECT_EQ(d.text(), u"yy yy yy\r");
    // No "x" is left, so replace-all reports that it changed nothing.
    EXPECT_FALSE(f.Execute(wdReplaceAll));
}

TEST(FindReplace, AfterAFoundSearchTheRangeIsTheMatchAndWrapStillCoversTheDocument) {
    Doc d(para("one two one two"));
    auto r = d.content();
    WordFind& f = r->Find();
    f.SetText(u"two");
    f.Replacement().SetText(u"2");
    f.SetWrap(wdFindContinue);
    // A successful Execute moves the range onto the match, "two" at 4 to 7. The replace-all that
    // follows still reaches the "two" at 12 because wrap is on.
    ASSERT_TRUE(f.Execute());
    EXPECT_EQ(r->Text(), u"two");
    EXPECT_EQ(r->Start(), 4);
    EXPECT_TRUE(f.Execute(wdReplaceAll));
    EXPECT_EQ(d.text(), u"one 2 one 2\r");
}

// Two Bamini "a"s and one Arial "a". Once Format is turned off, the font criterion stays set but
// no longer counts.
TEST(FindReplace, FontCriteriaCountOnlyWhileFormatIsOn) {
    const std::string body = "<w:p>" + run("a-a", "<w:rFonts w:ascii=\"Bamini\" w:hAnsi=\"Bamini\"/>") +
                             run("a", "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/>") + "</w:p>";
    Doc d(body);
    auto r = d.content();
    WordFind& f = r->Find();
    f.SetText(u"a");
    f.Replacement().SetText(u"b");
    f.SetWrap(wdFindContinue);
    f.Font().SetName(u"Bamini");
    EXPECT_TRUE(f.Format()); // setting a criterion turns Format on
    f.Execute(wdReplaceAll);
    EXPECT_EQ(d.text(), u"b-ba\r"); // the Arial text is left alone
    f.SetFormat(false);
    f.Execute(wdReplaceAll);
    EXPECT_EQ(d.text(), u"b-bb\r");
}

// Only the second "கா" has the complex-script font Vijaya, so only it is replaced.
TEST(FindReplace, ComplexScriptCriterionAndReplacementFormat) {
    const std::string body = "<w:p>" + run("கா", "<w:rFonts w:cs=\"Latha\"/>") + run(" ") +
                             run("கா", "<w:rFonts w:cs=\"Vijaya\"/><w:b/><w:bCs/>") + "</w:p>";
    Doc d(body);
    auto r = d.content();
    WordFind& f = r->Find();
    f.SetWrap(wdFindContinue);
    f.Font().SetNameBi(u"Vijaya");
    f.SetText(u"கா");
    f.Replacement().SetText(u"\u00AA");
    f.Replacement().Font().SetName(u"Bamini");
    f.Replacement().SetLanguageID(1033);
    EXPECT_TRUE(f.Execute(wdReplaceAll));
    EXPECT_EQ(d.text(), u"கா \u00AA\r");
    auto doc = d.word.document();
    // "கா" is two characters and a space follows it, so the replacement stands at 3. Its language
    // reads as "en-US" after SetLanguageID(1033).
    const CharacterFormat converted = doc->formatAt(3);
    EXPECT_EQ(converted.name, u"Bamini");
    EXPECT_EQ(converted.language, u"en-US");
    EXPECT_TRUE(converted.bold); // the first matched character's format stays under the change
    // The first run has only a complex-script font, and its name reads as "Calibri".
    EXPECT_EQ(doc->formatAt(0).name, u"Calibri");
    // An empty Font.Name lifts every name criterion.
    f.Font().SetName(u"");
    EXPECT_EQ(f.Font().NameBi(), u"");
}

// The converter's own criteria: fonts skipped by the beginning of their names (ASCII case ignored),
// each character by the font of its script; and criteria on a match's last character alone.
TEST(FindReplace, SkippedFontsAndCriteriaOnTheLastCharacter) {
    const std::string body = "<w:p>" + run("a;", "<w:rFonts w:ascii=\"Bamini\" w:hAnsi=\"Bamini\"/>") +
                             run("b;", "<w:rFonts w:ascii=\"BAAMINI 2\" w:hAnsi=\"BAAMINI 2\"/>") +
                             run("க;", "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Bamini\"/>") +
                             "</w:p>";
    {
        Doc d(body);
        auto r = d.content();
        WordFind& f = r->Find();
        f.SetWrap(wdFindContinue);
        // Skipped fonts match by the start of the name, ignoring ASCII case, so "baamini" also
        // skips "BAAMINI 2". Each character is judged by the font slot of its script.
        f.SetSkippedFonts(u"Bamini, baamini");
        EXPECT_TRUE(f.Format());
        f.SetText(u";");
        f.Replacement().SetText(u"@");
        f.Execute(wdReplaceAll);
        // The Tamil letter is in a skipped font, its semicolon (Latin) in Arial.
        EXPECT_EQ(d.text(), u"a;b;க@\r");
        f.SetText(u"க");
        f.Replacement().SetText(u"x");
        // The Tamil letter's script slot is Bamini, which is skipped, so nothing matches.
        EXPECT_FALSE(f.Execute(wdReplaceAll));
        f.ClearFormatting(); // lifts them
        EXPECT_TRUE(f.Execute(wdReplaceAll));
    }
    Doc d(body);
    auto r = d.content();
    WordFind& f = r->Find();
    f.SetWrap(wdFindContinue);
    f.Font().SetName(u"Arial");
    // Only the match's last character must meet the criteria. In "b;க;" the "b" is in BAAMINI 2,
    // but the last ";" is in Arial, so the match counts.
    f.SetCriteriaOnLastCharacter(true);
    f.SetText(u"b;க;");
    f.Replacement().SetText(u"X");
    EXPECT_TRUE(f.Execute(wdReplaceAll)); // the last semicolon is Arial's
    EXPECT_EQ(d.text(), u"a;X\r");
    f.SetText(u"a;");
    // The ";" after "a" is in Bamini, so the last character fails the Arial criterion.
    EXPECT_FALSE(f.Execute(wdReplaceAll));
}

// The converter's search of many fonts at once: text in any of them meets the criteria, text in
// another font does not; held back as one change (the whole story, wrap on) or made at once, the
// document ends the same. nullptr and ClearFormatting lift the criterion.
TEST(FindReplace, FontsAmongFindTheTextOfAnyOfThem) {
    const auto font = [](const std::string& name) {
        return "<w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\"/>";
    };
    const std::string body = "<w:p>" + run("ab", font("TSCu_A")) + run("ab", font("Arial")) +
                             run("ab", font("TSCu_B")) + "</w:p><w:p>" + run("ba", font("tscu_a")) + "</w:p>";
    // "Absent" names a font no run uses. The last paragraph's "tscu_a" stays untouched in the
    // results below, so these names are matched with case kept, unlike skipped fonts.
    const auto among = std::make_shared<const FontNames>(FontNames{u"TSCu_A", u"TSCu_B", u"Absent"});
    // Both wrap settings must leave the document the same, whether the change is held back as one
    // or made at once.
    for (const int wrap : {wdFindContinue, wdFindStop}) {
        SCOPED_TRACE(wrap);
        Doc d(body);
        auto r = d.content();
        WordFind& f = r->Find();
        f.SetWrap(wrap);
        f.SetFontsAmong(among);
        EXPECT_TRUE(f.Format());
        f.Replacement().Font().SetName(u"Latha");
        for (const auto& [find, replacement] : {std::pair{u"a", u"\u0B85"}, std::pair{u"b", u"\u0B86"}}) {
            f.SetText(find);
            f.Replacement().SetText(replacement);
            EXPECT_TRUE(f.Execute(wdReplaceAll));
        }
        EXPECT_EQ(toUtf8(d.text()), toUtf8(u"\u0B85\u0B86ab\u0B85\u0B86\rba\r"));
        // Position 1 holds the "b" replaced in the TSCu_A run, now in Latha. Position 2 starts the
        // Arial "ab", which is left alone.
        EXPECT_EQ(d.word.document()->formatAt(1).name, u"Latha");
        EXPECT_EQ(d.word.document()->formatAt(2).name, u"Arial");
        // With the criterion lifted, "a" is replaced in every font, including Arial and tscu_a.
        f.SetFontsAmong(nullptr);
        f.SetText(u"a");
        f.Replacement().SetText(u"x");
        EXPECT_TRUE(f.Execute(wdReplaceAll));
        EXPECT_EQ(toUtf8(d.text()), toUtf8(u"\u0B85\u0B86xb\u0B85\u0B86\rbx\r"));
    }
    Doc d(body);
    const auto r = d.content();
    WordFind& f = r->Find();
    // No text is in "Absent", so the search fails until ClearFormatting lifts the criterion.
    f.SetFontsAmong(std::make_shared<const FontNames>(FontNames{u"Absent"}));
    f.SetText(u"a");
    EXPECT_FALSE(f.Execute());
    f.ClearFormatting();
    EXPECT_TRUE(f.Execute());
}

// Replacements formatted alike that end up side by side in one run share one run when the
// document is written; the rest of the run keeps its own properties and attributes.
TEST(FindReplace, FormattedReplacementsSideBySideShareARunWhenWritten) {
    // One run with an rsid attribute and a complex-script font. Replacing "a" and "b" leaves "x"
    // and "y" side by side twice, around the untouched "c".
    Doc d("<w:p><w:r w:rsidR=\"00A1\"><w:rPr><w:rFonts w:cs=\"Latha\"/></w:rPr>"
          "<w:t>abcab</w:t></w:r></w:p>");
    for (const auto& [find, replacement] : {std::pair{u"a", u"x"}, std::pair{u"b", u"y"}}) {
        auto r = d.content();
        WordFind& f = r->Find();
        f.SetWrap(wdFindContinue);
        f.SetText(find);
        f.Replacement().SetText(replacement);
        f.Replacement().Font().SetName(u"Arial");
        f.Execute(wdReplaceAll);
    }
    EXPECT_EQ(d.text(), u"xycxy\r");
    const std::string xml =
        DocxPackage::fromBytes(d.word.document()->toBytes()).find("word/document.xml")->data;
    // Font.Name names the font of every character: the complex-script slot takes it too.
    const std::string arial = "<w:r w:rsidR=\"00A1\"><w:rPr><w:rFonts w:cs=\"Arial\" w:ascii=\"Arial\" "
                              "w:hAnsi=\"Arial\"/></w:rPr><w:t>xy</w:t></w:r>";
    // Each "xy" pair must be written as one run that keeps w:rsidR. The "c" stays in a run with
    // the original properties.
    EXPECT_NE(xml.find("<w:p>" + arial +
                       "<w:r w:rsidR=\"00A1\"><w:rPr><w:rFonts w:cs=\"Latha\"/></w:rPr><w:t>c</w:t></w:r>" +
                       arial + "</w:p>"),
              std::string::npos)
        << xml;
}

// The pattern is a consonant, then a vowel sign, then a subscript, superscript or digit from 1 to
// 4. In "ப4" no vowel sign follows "ப", so only two matches are found.
TEST(FindReplace, FormatOnlySearchAndTheColorizingLoop) {
    Doc d(para("கா₂ தா³ ப4"));
    auto r = d.content();
    WordFind& f = r->Find();
    f.ClearFormatting();
    f.Replacement().ClearFormatting();
    f.SetForward(true);
    // With wrap stopped, the loop ends when the search reaches the end instead of starting over.
    f.SetWrap(wdFindStop);
    f.SetMatchWildcards(true);
    f.SetText(u"[கசடதபஜ]{1}[ா-்]{1}[₁-₄¹²³⁴1-4]{1}");
    int found = 0;
    while (f.Execute()) {
        ++found;
        r->Font().SetBold(true);
        r->Font().SetColor(192);
        RangePtr last = r->Characters().Item(r->Characters().Count());
        Text kept = r->Text();
        kept.pop_back();
        // Dropping the last character removes the marker. The collapse then moves the search past
        // the rest of the match.
        r->SetText(kept); // the marker goes
        r->Collapse(wdCollapseEnd);
    }
    EXPECT_EQ(found, 2);
    EXPECT_EQ(d.text(), u"கா தா ப4\r");
    auto doc = d.word.document();
    EXPECT_TRUE(doc->formatAt(0).bold);
    // After each marker is removed, "த" is at 3 and its vowel sign at 4. Position 6 is "ப", which
    // was never matched.
    EXPECT_EQ(doc->formatAt(4).color, 192);
    EXPECT_FALSE(doc->formatAt(6).bold);
    // Searching formatting alone finds the bold stretch.
    auto all = d.content();
    // With empty text and only a bold criterion, Execute finds the first bold stretch. The space
    // between the two bold stretches is not bold, so the search ends at the first one.
    all->Find().SetText(u"");
    all->Find().Font().SetBold(true);
    ASSERT_TRUE(all->Find().Execute());
    EXPECT_EQ(all->Text(), u"கா");
}

} // namespace
} // namespace kv::word
