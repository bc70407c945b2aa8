// The converter's Convert and CQ buttons and its plain-text box as logic, without a window: the
// questions in their order, the refusals and their titles, and the conversion of the open
// document in the Word stand-in.
#include "platform/message_box.h"
#include "support/reported_tags.h"
#include "word/docx/docx_fixture.h"
#include "word/hosted_word.h"
#include "word_tools/convert_commands.h"

#include <gtest/gtest.h>

#include <optional>

namespace kv::wordtools {
namespace {

using platform::MsgResult;

class QuietView : public ConverterView {
  public:
    void setProgress(TextView caption) override { last = caption; }
    void yield() override {}
    Text last;
};

class ConvertCommands : public ::testing::Test {
  protected:
    ConvertCommands() {
        word::WordGlobal() = word::WordGlobalObject();
        choices.encodings = {u"Unicode", u"TSCII 1.7", u"TAM"};
        choices.defaultFonts = {u"Lohit Tamil", u"TSCu_Paranar", u"TAMu_Kalyani"};
        choices.nonUniFonts = {u"Any Font", u"Default Font", u"TSCu_Paranar"};
        choices.nonUniIndex = 2;
        choices.uniFonts = {u"Any Font", u"Default Font"};
        choices.uniIndex = 1;
    }
    ~ConvertCommands() override { word::setRunningWord(previous); }

    // A running Word with one document: `text` in `font`.
    void open(const std::string& text, const std::string& font) {
        host.emplace();
        word::setRunningWord(&*host);
        host->adopt(word::DocxDocument::fromBytes(word::test::docxWithBody(
            "<w:p>" + word::test::run(text, "<w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font + "\"/>") +
            "</w:p>")));
    }
    void openTscii() { open("\xC2\xBE\xC3\x81\xC2\xA2\xC3\xBA", "TSCu_Paranar"); } // "தமிழ்"
    Text documentText() { return host->application()->ActiveDocument()->Content()->Text(); }
    std::vector<Text> shownTexts() {
        std::vector<Text> out;
        for (const auto& r : boxes.shown)
            out.push_back(r.text.substr(0, 30));
        return out;
    }

    platform::ScriptedMessageBoxes boxes;
    std::optional<word::HostedWord> host;
    word::HostedWord* previous = word::runningWord();
    ConverterChoices choices;
    QuietView view;
    bool useFreshWord = true; // the probe's answer, for CQ
};

TEST_F(ConvertCommands, ConvertAsksForTheBackupThenConvertsThePairsTable) {
    openTscii();
    choices.fromIndex = 1;
    choices.toIndex = 0;
    boxes.answer(MsgResult::Yes);
    ConvertDocument(choices, view, useFreshWord);
    EXPECT_FALSE(useFreshWord); // the program's Word object reaches the selection
    EXPECT_EQ(documentText(), u"தமிழ்\r");
    EXPECT_EQ(shownTexts(), std::vector<Text>{u"Kindly PLEASE ENSURE that you "});
    EXPECT_TRUE(view.last.starts_with(u"100% Completed."));
}

TEST_F(ConvertCommands, ConvertRefusesWithoutWordOrBackupOrForAPairWithoutATable) {
    useFreshWord = false;
    ConvertDocument(choices, view, useFreshWord); // no Word at all: the presence refusal, no report
    EXPECT_TRUE(useFreshWord);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.substr(0, 33), u"You have not started MS Word yet.");
    EXPECT_TRUE(test::reportedTags(boxes).empty());

    struct Case {
        int from, to;
        MsgResult backup;
        Text refusal; // empty: none after the backup question
        Text title;
    };
    const std::vector<Case> cases = {
        {1, 0, MsgResult::No, u"", u""},
        {1, 0, MsgResult::Cancel, u"", u""},
        {2, 2, MsgResult::Yes, u"Same encoding chosen for 'From' and 'To' encodings", u"Korvel++"},
        {1, 2, MsgResult::Yes,
         u"First, convert your text in 'TSCII 1.7' font(s) to Unicode. Then, convert the resultant "
         u"Unicode text to 'TAM' font.",
         u"Kavirel Converter"},
    };
    for (const Case& c : cases) {
        openTscii();
        boxes.shown.clear();
        boxes.answer(c.backup);
        choices.fromIndex = c.from;
        choices.toIndex = c.to;
        ConvertDocument(choices, view, useFreshWord);
        ASSERT_EQ(boxes.shown.size(), c.refusal.empty() ? 1u : 2u) << c.from << " " << c.to;
        if (!c.refusal.empty()) {
            EXPECT_EQ(boxes.shown[1].text, c.refusal);
            EXPECT_EQ(boxes.shown[1].title, c.title);
        }
        EXPECT_EQ(documentText(), u"\u00BE\u00C1\u00A2\u00FA\r"); // untouched
    }
}

TEST_F(ConvertCommands, ConvertQuotesRunsTheDropDownsRuleOrSaysWhyNot) {
    ConvertQuotes(choices, view); // no Word: CQ's own report
    EXPECT_EQ(test::reportedTags(boxes), std::vector<Text>{u"CQ1"});

    open("a\xE2\x80\x9C"
         "b",
         "Arial");
    struct Case {
        int from, to;
        std::size_t quotes, fonts;
        Text says;
    };
    const std::vector<Case> cases = {
        {1, 0, 6, 3, u"To be used only when"},
        {0, 0, 6, 3, u"To be used only when"},
        {0, 1, 0, 0, u"does not exist in your system"},
        {0, 1, 0, 3, u"does not have any quote characters"},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        choices.fromIndex = c.from;
        choices.toIndex = c.to;
        choices.toQuoteEntries = c.quotes;
        choices.nonUniFonts.resize(c.fonts);
        ConvertQuotes(choices, view);
        ASSERT_EQ(boxes.shown.size(), 1u) << toUtf8(c.says);
        EXPECT_NE(boxes.shown[0].text.find(c.says), Text::npos) << toUtf8(c.says);
        EXPECT_EQ(documentText(), u"a\u201Cb\r");
    }

    boxes.shown.clear();
    choices.nonUniFonts = {u"Any Font", u"Default Font", u"TSCu_Paranar"};
    choices.toQuoteEntries = 6;
    choices.uniIndex = 0; // quotes of any Unicode font
    choices.fromQuote = u"\u201C";
    choices.toQuote = u"\u00AB";
    ConvertQuotes(choices, view);
    EXPECT_EQ(documentText(), u"a\u00ABb\r");
    EXPECT_TRUE(boxes.shown.empty()); // no backup question for CQ
}

TEST_F(ConvertCommands, ThePlainTextOptionStaysOnlyOnYesAndNoIsTheDefault) {
    EXPECT_FALSE(plainTextOptionAccepted());
    EXPECT_EQ(boxes.shown.at(0).defaultButton, 2);
    boxes.answer(MsgResult::Yes);
    EXPECT_TRUE(plainTextOptionAccepted());
}

} // namespace
} // namespace kv::wordtools
