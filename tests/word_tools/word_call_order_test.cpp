// The order of the Word calls the document conversions make, read from a recording Word: the
// settings before the rules, each rule's find and replace, the wildcard switch around the quote
// rules, the font criterion lifted for the placeholder block, screen updating and the undo list.
#include "platform/message_box.h"
#include "support/reported_tags.h"
#include "word/hosted_word.h"
#include "word_tools/converter_test_choices.h"
#include "word_tools/recording_word.h"
#include "word_tools/word_conversions.h"

#include <gtest/gtest.h>

namespace kv::wordtools {
namespace {

using platform::MsgResult;
using word::test::callsInOrder;
using word::test::WordRecord;
using Calls = std::vector<std::string>;

class QuietView : public ConverterView {
  public:
    void setProgress(TextView) override {}
    void yield() override {}
};

// The wildcard switch each replace-all ran with, one digit per rule.
std::string wildcardsAtReplace(const Calls& calls) {
    // Tracks the last Find.MatchWildcards value seen and appends it at each replace-all, so calls
    // "MatchWildcards=0, Execute Replace=2, MatchWildcards=1, Execute Replace=2" give "01"; the
    // switch counts as off until first set.
    std::string out;
    char on = '0';
    for (const auto& c : calls) {
        // Only the last character of the setting is kept, so this reads the single digit the
        // recording writes after the equals sign.
        if (c.starts_with("Find.MatchWildcards=")) on = c.back();
        if (c.starts_with("Find.Execute Replace=2")) out += on;
    }
    return out;
}

// The tail a successful pass ends with: the undo list is cleared, screen updating comes back on,
// then the undo list is cleared again.
const Calls Completion = {"UndoClear", "ScreenUpdating=1", "UndoClear"};

// Each test gets a fresh record, a recording Word installed as the running application, scripted
// message boxes, a silent view and the default choices.
class WordCallOrder : public ::testing::Test {
  protected:
    WordCallOrder() { reset(); }
    ~WordCallOrder() override { reset(); }
    // Replaces the global Word object with a default one so that nothing bound in one pass leaks
    // into the next; called on construction, on destruction and before each pass of a loop.
    static void reset() { word::WordGlobal() = word::WordGlobalObject(); }
    const Calls& calls() const { return record->calls; }

    // Declared before app and useWord because each of those is built from the member above it;
    // destruction runs in reverse, so useWord is undone before app goes away.
    std::shared_ptr<WordRecord> record = std::make_shared<WordRecord>();
    std::shared_ptr<word::WordApplication> app = word::test::makeRecordingWord(record);
    // Installs a raw pointer to app for the fixture's lifetime; app must outlive this member,
    // which the declaration order keeps.
    ScopedService<word::WordApplication> useWord{word::setRunningWordApplication, app.get()};
    platform::ScriptedMessageBoxes boxes;
    QuietView view;
    // The expected calls below show these choices searching font 'Legacy' and writing font
    // 'Latha'.
    ConverterChoices choices = test::legacyAndLathaChoices();
};

TEST_F(WordCallOrder, TowardUnicodeOverTheWholeDocumentSearchesEachRuleBeforeReplacingIt) {
    // Rule 1 is a one-line placeholder block: its font criterion is lifted, then put back.
    const Text table = u"a x\r\n\uFF01 y\r\nb z";
    // Every pass clears the recorded calls and resets the global Word object, so each binding is
    // judged on its own calls only.
    for (bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "fresh" : "early bound");
        record->calls.clear();
        reset();
        choices.useFreshWord = fresh;
        // The table's second rule is recorded as '<U+0226>', not as the character written in the
        // table.
        NonUni2Uni(table, choices, view);
        // The search settings come once, before any rule; then each rule sets its text and
        // replacement and searches before its replace-all; the block rule turns Find.Format off
        // with an empty font name, and rule 'b' turns both back on.
        EXPECT_TRUE(callsInOrder(calls(), {"Selection.Range",
                                           "Document.Range",
                                           "ScreenUpdating=0",
                                           "Find.ClearFormatting",
                                           "Find.Replacement.ClearFormatting",
                                           "Find.MatchCase=1",
                                           "Find.Forward=1",
                                           "Find.Wrap=1",
                                           "Find.MatchWholeWord=0",
                                           "Find.MatchWildcards=0",
                                           "Find.MatchSoundsLike=0",
                                           "Find.MatchAllWordForms=0",
                                           "Find.Font.Name='Legacy'",
                                           "Find.Replacement.Font.Name='Latha'",
                                           "Find.Text='a'",
                                           "Find.Replacement.Text='x'",
                                           "Find.Execute 'a'",
                                           "Find.Execute Replace=2 'a' -> 'x'",
                                           "Find.Text='<U+0226>'",
                                           "Find.Format=0",
                                           "Find.Font.Name=''",
                                           "Find.Execute Replace=2 '<U+0226>' -> 'y'",
                                           "Find.Text='b'",
                                           "Find.Format=1",
                                           "Find.Font.Name='Legacy'",
                                           "Find.Execute Replace=2 'b' -> 'z'"}));
        // The exact list of executions shows the placeholder rule is also searched before it is
        // replaced, which the ordered list above leaves out.
        EXPECT_EQ(record->only({"Find.Execute"}),
                  (Calls{"Find.Execute 'a'", "Find.Execute Replace=2 'a' -> 'x'", "Find.Execute '<U+0226>'",
                         "Find.Execute Replace=2 '<U+0226>' -> 'y'", "Find.Execute 'b'",
                         "Find.Execute Replace=2 'b' -> 'z'"}));
        // Screen updating goes off once and on once, with the undo list cleared on both sides of
        // turning it back on.
        EXPECT_EQ(record->only({"ScreenUpdating", "UndoClear"}),
                  (Calls{"ScreenUpdating=0", "UndoClear", "ScreenUpdating=1", "UndoClear"}));
        // A whole-document pass asks no question.
        EXPECT_TRUE(boxes.shown.empty());
    }
    // Nothing found: no replace-all runs, and the completion still comes.
    record->calls.clear();
    reset();
    // With searches reporting no match, each rule is searched once and never replaced.
    record->searchFinds = false;
    NonUni2Uni(table, choices, view);
    EXPECT_EQ(record->only({"Find.Execute"}),
              (Calls{"Find.Execute 'a'", "Find.Execute '<U+0226>'", "Find.Execute 'b'"}));
    EXPECT_TRUE(callsInOrder(calls(), Completion));
}

TEST_F(WordCallOrder, TowardUnicodeOnASelectionReplacesOnAResetDuplicateWithoutSearchingFirst) {
    // A non-empty selection sends the conversion down the selection path; one Yes answer is
    // scripted per pass.
    record->selectionText = u"ab";
    for (bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "fresh" : "early bound");
        record->calls.clear();
        reset();
        choices.useFreshWord = fresh;
        boxes.answer(MsgResult::Yes);
        NonUni2Uni(u"a x\r\n\uFF01 y", choices, view);
        // On a selection, screen updating goes off before the range is taken, the search runs
        // backward without wrapping on a duplicate of the selection's range, the Legacy font is
        // set again before each rule, and no plain search precedes a replace-all.
        EXPECT_TRUE(callsInOrder(
            calls(), {"ScreenUpdating=0", "Selection.Range", "Range.Duplicate", "Find.ClearFormatting",
                      "Find.Replacement.ClearFormatting", "Find.Forward=0", "Find.Wrap=0", "Find.MatchCase=1",
                      "Find.Format=0", "Find.MatchWildcards=0", "Find.Font.Name='Legacy'",
                      "Find.Replacement.Font.Name='Latha'", "Find.Text='a'", "Find.Replacement.Text='x'",
                      "Find.Execute Replace=2 'a' -> 'x'", "Find.Font.Name='Legacy'", "Find.Text='<U+0226>'",
                      "Find.Font.Name=''", "Find.Execute Replace=2 '<U+0226>' -> 'y'"}));
        EXPECT_EQ(record->only({"Find.Execute"}),
                  (Calls{"Find.Execute Replace=2 'a' -> 'x'", "Find.Execute Replace=2 '<U+0226>' -> 'y'"}));
        // The selection path never touches the document object.
        EXPECT_TRUE(record->only({"Document."}).empty());
        EXPECT_EQ(record->only({"ScreenUpdating", "UndoClear"}),
                  (Calls{"ScreenUpdating=0", "UndoClear", "ScreenUpdating=1", "UndoClear"}));
    }
}

// Legacy text looked for in each of the encoding's fonts (Any Font, the question answered No) is
// found in one search of them all, on the whole document and on a selection: the calls are as many
// for a thousand fonts as for two.
TEST_F(WordCallOrder, TheEncodingsFontsAreSearchedAtOnceHoweverManyTheyAre) {
    const Text table = u"a x\r\n\uFF01 y\r\nb z";
    for (const bool selection : {false, true}) {
        std::vector<std::size_t> counts;
        for (const int fonts : {2, 1000}) {
            SCOPED_TRACE(std::to_string(fonts) + (selection ? " fonts, a selection" : " fonts"));
            record->calls.clear();
            record->selectionText = selection ? u"ab" : u"";
            reset();
            // The list starts with the two general entries, then holds the given number of
            // numbered Legacy fonts.
            choices.nonUniFonts = {u"Any Font", u"Default Font"};
            for (int i = 0; i < fonts; ++i)
                choices.nonUniFonts.push_back(u"Legacy " + numberText(i));
            // No to the font question; a selection also needs the Yes that follows it.
            boxes.answer(MsgResult::No); // the font question
            if (selection) boxes.answer(MsgResult::Yes);
            NonUni2Uni(table, choices, view);
            // The font-set criterion appears once when set up and once when put back after the
            // block, plus once more on a selection, giving 2 for the document and 3 for a
            // selection.
            EXPECT_EQ(std::count(calls().begin(), calls().end(),
                                 "Find.FontsAmong=" + std::to_string(fonts) + " fonts"),
                      selection ? 3 : 2); // lifted for the block (a selection's each line), put back after it
            // No font is named one at a time, which is what keeps the call count fixed.
            EXPECT_TRUE(std::none_of(calls().begin(), calls().end(), [](const std::string& c) {
                return c.starts_with("Find.Font.Name='Legacy");
            }));
            counts.push_back(calls().size());
        }
        // Two fonts and a thousand fonts must give the same number of calls.
        EXPECT_EQ(counts[0], counts[1]);
    }
}

TEST_F(WordCallOrder, FromUnicodeSetsTheComplexScriptFontAndEnglishOnTheReplacement) {
    // The early-bound pass lifts the block's criterion on the complex-script name, the fresh one on the name.
    for (bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "fresh" : "early bound");
        // The block rule clears this property and the next rule puts 'Latha' back on it.
        const std::string lift = fresh ? "Find.Font.Name=" : "Find.Font.NameBi=";
        record->calls.clear();
        reset();
        choices.useFreshWord = fresh;
        Text table = u"x a\r\n\uFF01 b\r\ny c";
        // Here each line reads Unicode text then legacy text, so 'x' is replaced by 'a'; the
        // search matches on the complex-script font name while the replacement gets language 1033
        // and the Legacy font.
        Uni2NonUni(table, choices, view);
        EXPECT_TRUE(callsInOrder(calls(), {"Document.Content",
                                           "ScreenUpdating=0",
                                           "Find.ClearFormatting",
                                           "Find.MatchCase=1",
                                           "Find.Forward=1",
                                           "Find.Wrap=1",
                                           "Find.MatchWildcards=0",
                                           "Find.Font.NameBi='Latha'",
                                           "Find.Replacement.ClearFormatting",
                                           "Find.Replacement.LanguageID=1033",
                                           "Find.Replacement.Font.Name='Legacy'",
                                           "Find.Text='x'",
                                           "Find.Replacement.Text='a'",
                                           "Find.Execute 'x'",
                                           "Find.Execute Replace=2 'x' -> 'a'",
                                           "Find.Text='<U+0226>'",
                                           lift + "''",
                                           "Find.Execute Replace=2 '<U+0226>' -> 'b'",
                                           "Find.Text='y'",
                                           lift + "'Latha'",
                                           "Find.Execute Replace=2 'y' -> 'c'"}));
        // Unlike the toward direction, this direction never switches Find.Format.
        EXPECT_TRUE(record->only({"Find.Format"}).empty());
        EXPECT_EQ(record->only({"ScreenUpdating", "UndoClear"}),
                  (Calls{"ScreenUpdating=0", "UndoClear", "ScreenUpdating=1", "UndoClear"}));
    }
}

TEST_F(WordCallOrder, WildcardsAreOnForTheQuoteRulesOnly) {
    // freshWildcards is initialised from wildcards, which is declared before it, so a case gives a
    // second string only where the fresh pass differs.
    struct Case {
        const char* name;
        bool fromUnicode;
        const char16_t* table;
        std::string wildcards;
        std::string freshWildcards = wildcards; // where the fresh pass differs
    };
    const Case cases[] = {
        // Straight-quote lines inside the quote block; the apostrophe after it is no quote rule.
        {"toward", false, u"a x\r\n' \u0227\r\nq \u022C\r\n\" \u0250\r\nb y\r\n' z", "010100"},
        // The first two quote lines, not a third.
        {"from", true, u"a x\r\n\u201C \u0227\r\nb y\r\n\u201D \u022C\r\n\u2018 \u0250", "01010"},
        // At the quote block's first line (no straight quote) the fresh pass keeps the switch the
        // straight-quote line before it set.
        {"straight quote before the block", false, u"' z\r\nq \u0227\r\nb y", "100", "110"},
        {"quote button", true, u"\u201C \\", "1"},
    };
    for (const Case& c : cases) {
        for (bool selection : {false, true}) {
            for (bool fresh : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (selection ? " selection" : " document") +
                             (fresh ? " fresh" : ""));
                record->calls.clear();
                record->selectionText = selection ? u"ab" : u"";
                reset();
                choices.useFreshWord = fresh;
                if (selection) boxes.answer(MsgResult::Yes);
                Text table = c.table;
                // Each case runs in both directions' own entry point, on a document and on a
                // selection, with each binding.
                if (c.fromUnicode)
                    Uni2NonUni(table, choices, view);
                else
                    NonUni2Uni(table, choices, view);
                EXPECT_EQ(wildcardsAtReplace(calls()), fresh ? c.freshWildcards : c.wildcards);
            }
        }
    }
    // The quote button's backslash goes to Word as its character code.
    EXPECT_TRUE(callsInOrder(calls(), {"Find.Execute Replace=2 '<U+201C>' -> '^92'"}));
}

TEST_F(WordCallOrder, PlainConversionsRewriteTheRangeInOneFontWithoutSearching) {
    struct Case {
        const char* name;
        bool fromUnicode;
        bool fresh;
        Calls expected;
    };
    // The Unicode side puts the straight quotes' placeholders in first.
    const Case cases[] = {
        {"toward",
         false,
         false,
         {"Document.Content", "ScreenUpdating=0", "Range.Font.Name='Latha'", "Range.Text='x\"y'", "UndoClear",
          "ScreenUpdating=1", "UndoClear"}},
        {"from, fresh",
         true,
         true,
         {"Document.Content", "ScreenUpdating=0", "Range.Font.Name='Legacy'", "Range.Text='x<U+0227>y'",
          "UndoClear", "ScreenUpdating=1", "UndoClear"}},
    };
    // All cases convert as plain text, which writes the range's text and font directly instead of
    // running Find.
    choices.convertAsPlainText = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record->calls.clear();
        // The document text holds a straight quote between the two sources: the toward case leaves
        // it as it is ('x"y'), and the from case writes a placeholder in its place.
        record->documentText = u"a\"b";
        reset();
        // One Yes is scripted per case.
        boxes.answer(MsgResult::Yes);
        Text table = u"a x\r\nb y";
        // The fresh from case calls the plain fresh entry point directly; the toward case runs
        // early-bound.
        if (c.fromUnicode && c.fresh)
            Uni2NonUniPlainFresh(table, choices, view);
        else if (c.fromUnicode)
            Uni2NonUni(table, choices, view);
        else
            NonUni2Uni(table, choices, view);
        // Only document, range, screen-updating and undo calls are compared, and they must match
        // exactly.
        EXPECT_EQ(record->only({"Document.", "ScreenUpdating", "Range.", "UndoClear"}), c.expected);
        // A plain conversion never calls Find.
        EXPECT_TRUE(record->only({"Find."}).empty());
    }
}

TEST_F(WordCallOrder, AFailedTableTurnsScreenUpdatingBackOnAndKeepsTheUndoListOfAFormattedPass) {
    struct Case {
        const char* name;
        bool plain;
        bool fresh;
        Calls expected;
        Text tag;
    };
    // The line "nospace" has no space to split it, so the table fails; a formatted pass then only
    // turns screen updating back on, while a plain pass ends with the full completion sequence.
    const Case cases[] = {
        {"formatted", false, false, {"ScreenUpdating=1"}, u"NonUni2Uni"},
        {"formatted, fresh", false, true, {"ScreenUpdating=1"}, u"NonUni2Uni"},
        {"plain", true, false, {"UndoClear", "ScreenUpdating=1", "UndoClear"}, u"NonUni2Uni-P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record->calls.clear();
        // The shown boxes are cleared so that the reported tags come from this case alone.
        boxes.shown.clear();
        reset();
        choices.useFreshWord = c.fresh;
        choices.convertAsPlainText = c.plain;
        NonUni2Uni(u"a x\r\nnospace", choices, view);
        EXPECT_EQ(record->only({"ScreenUpdating", "UndoClear"}), c.expected);
        // A failed table converts nothing: nothing is searched and no range text is written.
        EXPECT_TRUE(record->only({"Find.Execute", "Range.Text"}).empty());
        // Exactly one tag is reported, with the plain pass marked "-P".
        EXPECT_EQ(test::reportedTags(boxes), std::vector<Text>{c.tag});
    }
}

} // namespace
} // namespace kv::wordtools
