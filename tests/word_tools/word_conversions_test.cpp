// The converter's document conversions on the Word stand-in: the scope and font questions, the
// fonts replaced text takes, the progress and completion texts, the undo list, the failure paths,
// and the fresh-Word twins.
#include "platform/message_box.h"
#include "support/failing_allocation.h"
#include "support/reported_tags.h"
#include "word/docx/docx_fixture.h"
#include "word/docx/word_errors.h"
#include "word/hosted_word.h"
#include "word_tools/converter_test_choices.h"
#include "word_tools/word_conversions.h"

#include <gtest/gtest.h>

namespace kv::wordtools {
namespace {

using platform::MsgResult;

class RecordingView : public ConverterView {
  public:
    void setProgress(TextView caption) override { captions.emplace_back(caption); }
    void yield() override { ++yields; }
    std::vector<Text> captions;
    int yields = 0;
};

class FixedClock : public ConversionClock {
  public:
    long long seconds() const override { return now; }
    long long now = 1000;
};

std::string fontRun(const std::string& text, const std::string& font) {
    return word::test::run(text, "<w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font + "\" w:cs=\"" +
                                     font + "\"/>");
}

class WordConversions : public ::testing::Test {
  protected:
    WordConversions() { word::WordGlobal() = word::WordGlobalObject(); }
    ~WordConversions() override { word::setRunningWord(previous); }

    void open(const std::string& body) {
        host.adopt(word::DocxDocument::fromBytes(word::test::docxWithBody(body)));
        host.document()->clearUndo();
    }
    Text text() { return host.application()->ActiveDocument()->Content()->Text(); }
    Text fontAt(long i) {
        return host.application()->ActiveDocument()->Content()->Characters().Item(i)->Font().Name();
    }

    word::HostedWord host;
    word::HostedWord* previous = word::setRunningWord(&host);
    platform::ScriptedMessageBoxes boxes;
    RecordingView view;
    FixedClock clock;
    ScopedService<ConversionClock> useClock{setConversionClock, &clock};
    ConverterChoices choices = test::legacyAndLathaChoices();
};

TEST_F(WordConversions, TheLegacyRunIsConvertedAndReFontedWithoutAQuestionAtACaret) {
    for (bool fresh : {false, true}) {
        open("<w:p>" + fontRun("abc", "Legacy") + fontRun("xyz", "Arial") + "</w:p>");
        choices.useFreshWord = fresh;
        view.captions.clear();
        NonUni2Uni(u"a \u0B85\r\nb \u0BAA", choices, view);
        EXPECT_EQ(text(), u"\u0B85\u0BAAcxyz\r") << fresh;
        EXPECT_EQ(fontAt(1), u"Latha");
        EXPECT_EQ(fontAt(3), u"Legacy"); // no rule found "c"
        EXPECT_EQ(fontAt(4), u"Arial");
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(view.captions, (std::vector<Text>{u"Please wait... Conversion in progress...",
                                                    u"100% Completed. Time taken = 0 seconds"}));
        EXPECT_EQ(host.document()->undoCount(), 0u);
        EXPECT_TRUE(host.screenUpdating());
    }
}

TEST_F(WordConversions, TheSelectionAloneIsConvertedOnYes) {
    open("<w:p>" + fontRun("aaaa", "Legacy") + "</w:p>");
    host.select(1, 3);
    boxes.answer(MsgResult::Yes);
    NonUni2Uni(u"a b", choices, view);
    EXPECT_EQ(text(), u"abba\r");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.substr(0, 7), u"NOTE:\r\n");
    // Cancel: the notice, and nothing changes.
    boxes.answer(MsgResult::Cancel);
    NonUni2Uni(u"a b", choices, view);
    EXPECT_EQ(text(), u"abba\r");
    EXPECT_EQ(boxes.shown.back().text,
              u"Your response was neither 'Yes' nor 'No'. So, did not go ahead with any conversion.");
}

TEST_F(WordConversions, AnyFontWithSeveralFontsAsksAndTheFontLoopSkipsFontsWithoutText) {
    open("<w:p>" + fontRun("a", "Legacy") + fontRun("a", "Other") + fontRun("a", "Arial") + "</w:p>");
    choices.nonUniFonts = {u"Any Font", u"Default Font", u"Absent", u"Legacy", u"Other"};
    boxes.answer(MsgResult::No); // the font loop
    NonUni2Uni(u"a b", choices, view);
    EXPECT_EQ(text(), u"bba\r");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].defaultButton, 2);
    // Yes: text of every font.
    boxes.answer(MsgResult::Yes);
    NonUni2Uni(u"a b", choices, view);
    EXPECT_EQ(text(), u"bbb\r");
}

TEST_F(WordConversions, AConversionThatFindsNothingSaysSoAndChangesNothing) {
    // Text in other fonts only: whole document and selection, both ways, early-bound and fresh.
    const std::string body = "<w:p>" + fontRun("ab", "Arial") + fontRun("\u0B85\u0BAA", "Vijaya") + "</w:p>";
    for (bool fresh : {false, true}) {
        for (bool selection : {false, true}) {
            for (bool fromUnicode : {false, true}) {
                SCOPED_TRACE(std::to_string(fresh) + std::to_string(selection) + std::to_string(fromUnicode));
                open(body);
                choices.useFreshWord = fresh;
                if (selection) {
                    host.select(0, 4);
                    boxes.answer(MsgResult::Yes);
                }
                view.captions.clear();
                Text table = fromUnicode ? u"\u0B85 a\r\n\u0BAA b" : u"a \u0B85\r\nb \u0BAA";
                if (fromUnicode)
                    Uni2NonUni(table, choices, view);
                else
                    NonUni2Uni(table, choices, view);
                EXPECT_EQ(text(), u"ab\u0B85\u0BAA\r");
                ASSERT_FALSE(view.captions.empty());
                // Toward Unicode "Any Font" is chosen: the one legacy font listed was searched.
                EXPECT_EQ(view.captions.back(),
                          fromUnicode
                              ? u"No text in the chosen font (Latha) was found"
                              : u"No text in the chosen encoding was found: its font Legacy was searched");
                EXPECT_TRUE(isNothingFoundCaption(view.captions.back()));
                EXPECT_EQ(view.end(), ConversionEnd::NothingFound);
                EXPECT_TRUE(host.screenUpdating());
            }
        }
    }
    // Any font: the encoding is named.
    open(body);
    choices.uniIndex = 0;
    choices.encodings = {u"Unicode", u"TSCII 1.7"};
    choices.fromIndex = 0;
    Text table = u"\u0B87 a";
    Uni2NonUni(table, choices, view);
    EXPECT_EQ(view.captions.back(), u"No text in the chosen encoding (Unicode) was found");
}

TEST_F(WordConversions, ProgressEveryFiftyRulesOfTheTablesLastLineNumber) {
    open("<w:p>" + fontRun("q7", "Legacy") + "</w:p>");
    Text table;
    for (int i = 0; i < 120; ++i)
        table += (i ? u"\r\n" : u"") + Text(u"q") + numberText(i) + u" r";
    NonUni2Uni(table, choices, view);
    EXPECT_EQ(view.captions, (std::vector<Text>{u"Please wait... Conversion in progress...", u"42%", u"84%",
                                                u"100% Completed. Time taken = 0 seconds"}));
}

TEST_F(WordConversions, AMalformedTableFailsBeforeAnyChangeAndKeepsTheUndoList) {
    open("<w:p>" + fontRun("ab", "Legacy") + "</w:p>");
    auto edit = host.application()->ActiveDocument()->Content();
    edit->SetEnd(2);
    edit->SetText(u"ab"); // an edit to undo
    const std::size_t undo = host.document()->undoCount();
    for (const Text& bad : {Text(u"a b\r\n"), Text(u"ab"), Text(u"")}) {
        NonUni2Uni(bad, choices, view);
        EXPECT_EQ(text(), u"ab\r");
    }
    EXPECT_EQ(host.document()->undoCount(), undo);
    EXPECT_EQ(test::reportedTags(boxes), (std::vector<Text>{u"NonUni2Uni", u"NonUni2Uni", u"NonUni2Uni"}));
    EXPECT_TRUE(host.screenUpdating());
}

TEST_F(WordConversions, ToLegacyTheQuoteRuleAndTheTargetFont) {
    open("<w:p>" + fontRun("a\u201Cb\"", "Latha") + "</w:p>");
    choices.fromIndex = 0;
    choices.uniIndex = 0;
    choices.nonUniIndex = 1; // the To encoding's default font
    Text quoteRule = u"\u201C \\";
    Uni2NonUni(quoteRule, choices, view);
    EXPECT_EQ(text(), u"a\\b\"\r"); // the straight quote is left alone
    EXPECT_EQ(fontAt(2), u"Legacy");
    EXPECT_EQ(fontAt(1), u"Latha");
}

TEST_F(WordConversions, PlainTextQuoteRulesWarningAndNoRescan) {
    open("<w:p>" + fontRun("aa '", "Latha") + "</w:p>");
    choices.convertAsPlainText = true;
    choices.fromIndex = 0;
    choices.nonUniIndex = 2;
    boxes.answer(MsgResult::Yes);
    Text table = u"a ab\r\n\uFF07 Q";
    Uni2NonUni(table, choices, view);
    EXPECT_EQ(text(), u"abab Q\r"); // no rescan of what a rule wrote; the apostrophe through its placeholder
    EXPECT_EQ(table, u"\" \uFF02\r\n' \uFF07\r\na ab\r\n\uFF07 Q");
    EXPECT_EQ(fontAt(1), u"Legacy");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"your  text contains"), Text::npos);
    EXPECT_NE(boxes.shown[0].text.find(u"Further, single and double quote"), Text::npos);
    EXPECT_EQ(host.document()->undoCount(), 0u);

    choices.toEntry = u"Pandian";
    Text pandian = u"a b";
    boxes.answer(MsgResult::No);
    Uni2NonUni(pandian, choices, view);
    EXPECT_EQ(pandian, u"a b");
    EXPECT_EQ(text(), u"abab Q\r"); // No in the warning changes nothing
}

// Decorative quotes toward Unicode: the glyph of a closing quote opens where a quote opens (at the
// start of the text, after a space or an opening bracket), the character before a selection
// counted; formatted and as plain text.
TEST_F(WordConversions, DecorativeQuotesOpenWhereAQuoteOpensAlsoAtASelectionsStart) {
    const Text table = u"| \u0251\r\na \u0B85\r\n\u0250 \u2018\r\n\u0251 \u2019";
    const struct {
        const char* legacy;
        std::size_t start, end; // the selection; none where they are equal
        Text converted;
    } cases[] = {
        {"|a| (|a|)", 0, 0, u"\u2018\u0B85\u2019 (\u2018\u0B85\u2019)\r"},
        {"x |a|", 2, 5, u"x \u2018\u0B85\u2019\r"},
        {"x|a|", 1, 4, u"x\u2019\u0B85\u2019\r"},
    };
    for (const bool plain : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.legacy) + (plain ? ", as plain text" : ""));
            open("<w:p>" + fontRun(c.legacy, "Legacy") + "</w:p>");
            choices.normalQuotes = false;
            choices.convertAsPlainText = plain;
            if (c.start < c.end) {
                host.select(c.start, c.end);
                boxes.answer(MsgResult::Yes); // the selection alone
            }
            if (plain) boxes.answer(MsgResult::Yes); // the plain text warning
            NonUni2Uni(table, choices, view);
            EXPECT_EQ(toUtf8(text()), toUtf8(c.converted));
        }
    }
}

TEST_F(WordConversions, TheProbeTurnsToTheFreshWordWhenTheGlobalWentStale) {
    {
        word::HostedWord first; // the Word the program's global object binds to, closed afterwards
        word::setRunningWord(&first);
        first.adopt(word::DocxDocument::fromBytes(word::test::docxWithBody("<w:p/>")));
        EXPECT_FALSE(TestWordBinding());
    }
    word::setRunningWord(&host);
    open("<w:p>" + fontRun("a", "Legacy") + "</w:p>");
    choices.useFreshWord = TestWordBinding();
    EXPECT_TRUE(choices.useFreshWord);
    NonUni2Uni(u"a b", choices, view);
    EXPECT_EQ(text(), u"b\r");
    EXPECT_TRUE(boxes.shown.empty());
}

#if !defined(__SANITIZE_ADDRESS__) // the sanitizers' allocator cannot be taken over
// Memory that runs out for good (every allocation of 4 KB or more from one on) part-way through a
// conversion: where the document could be put back, the box says nothing was converted; where not
// even that found the memory, the document was closed, and that alone is said.
TEST_F(WordConversions, MemoryThatRunsOutForGoodSaysOneThing) {
    std::string body;
    for (int i = 0; i < 200; ++i)
        body += "<w:p>" + fontRun("abab abab " + std::to_string(i), "Legacy") + "</w:p>";
    open(body);
    const Text before = text();
    bool putBack = false, closed = false;
    for (long n = 0;; ++n) {
        SCOPED_TRACE("failing for good from the allocation of 4 KB or more " + std::to_string(n));
        open(body);
        boxes.shown.clear();
        kv::test::failAllocationsFrom(n, 4096);
        NonUni2Uni(u"a \u0B85\r\nb \u0BAA", choices, view);
        kv::test::stopFailingAllocations();
        if (!kv::test::allocationFailed()) break;
        if (boxes.shown.empty()) continue; // gone round
        ASSERT_EQ(boxes.shown.size(), 1u);
        const Text& said = boxes.shown[0].text;
        if (host.document()->closed()) {
            closed = true;
            EXPECT_EQ(toUtf8(said),
                      toUtf8(u"The conversion was stopped: " + Text(word::ChangeOutOfMemoryClosed)));
        } else {
            putBack = true;
            EXPECT_NE(
                said.find(u"\r\n\r\nNothing was converted: the document is as it was before the conversion."),
                Text::npos)
                << toUtf8(said);
            EXPECT_EQ(toUtf8(text()), toUtf8(before));
        }
        ASSERT_LT(n, 10000);
    }
    EXPECT_TRUE(putBack);
    EXPECT_TRUE(closed);
}
#endif

} // namespace
} // namespace kv::wordtools
