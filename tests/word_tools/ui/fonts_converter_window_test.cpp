// The Tamil fonts converter window: its lists and settings file, Convert and CQ on a document in
// the Word stand-in (also when the window or the document goes during a yield), and its menus,
// pictures and mottos with what they open.

// The document model before Qt's headers, whose "emit" keyword it would meet.
#include "word/docx/docx_fixture.h"
#include "word/hosted_word.h"

#include "core/unreadable_files.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "support/build_paths.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"
#include "word_tools/converter_lists.h"
#include "word_tools/ui/fonts_converter_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace kv::wordtools {
namespace {

using platform::MsgResult;

class FrmConverterTest : public ::testing::Test {
  protected:
    FrmConverterTest() {
        for (const auto& f :
             std::filesystem::directory_iterator(kv::test::sourceDir() / "data/Rizu/Tamil Fonts Converter"))
            folder.writeBytes("Tamil Fonts Converter/" + f.path().filename().string(),
                              test::readFileBytes(f.path()));
        for (const char16_t* name :
             {u"Arial", u"TSCu_Paranar", u"Lohit Tamil", u"tscu_Times", u"TAMu_Kalyani"})
            fonts.add(name, name);
        word::WordGlobal() = word::WordGlobalObject();
    }

    // A settings file's bytes: UTF-16LE with a byte-order mark.
    static std::string utf16(const std::u16string& t) {
        std::string b = "\xFF\xFE";
        for (char16_t c : t)
            b += {char(c & 0xFF), char(c >> 8)};
        return b;
    }
    Text list(const char* file) { return folder.rizuPath(std::string("Tamil Fonts Converter/") + file); }
    static std::vector<Text> entries(const QListWidget* l) {
        std::vector<Text> out;
        for (int i = 0; i < l->count(); ++i)
            out.push_back(platform::fromQ(l->item(i)->text()));
        return out;
    }

    ~FrmConverterTest() override {
        forms::unload<frmConverter>();
        word::setRunningWord(previous);
    }

    // A document of one run of the text in the font, in the running Word.
    void openDocument(const std::string& text, const std::string& font) {
        host.emplace();
        word::setRunningWord(&*host);
        host->adopt(word::DocxDocument::fromBytes(word::test::docxWithBody(
            "<w:p>" + word::test::run(text, "<w:rFonts w:ascii=\"" + font + "\" w:hAnsi=\"" + font + "\"/>") +
            "</w:p>")));
    }
    // "தமிழ்" in TSCII, typed in a TSCII font, in the running Word.
    void openTsciiDocument() { openDocument("\xC2\xBE\xC3\x81\xC2\xA2\xC3\xBA", "TSCu_Paranar"); }
    // The converter from the window accessor, set for TSCII to Unicode in TSCu_Paranar.
    frmConverter& tsciiToUnicode() {
        frmConverter& w = forms::instance<frmConverter>();
        w.lbxFrom->setCurrentRow(1);
        w.lbxNonUniFonts->setCurrentRow(2);
        return w;
    }
    Text documentText() { return host->application()->ActiveDocument()->Content()->Text(); }

    test::TempProgramFolder folder;
    platform::FakeFontSystem fonts;
    platform::ScriptedMessageBoxes boxes;
    platform::SpyShell shell;
    std::optional<word::HostedWord> host;
    word::HostedWord* previous = word::runningWord();
};

TEST_F(FrmConverterTest, LoadListsTheEncodingsAndWritesTheFontsList) {
    frmConverter w;
    w.load();
    EXPECT_TRUE(w.IsLoaded);
    EXPECT_EQ(entries(w.lbxFrom),
              (std::vector<Text>{u"Unicode", u"TSCII 1.7", u"TAM", u"Bamini", u"Vanavil", u"TAB"}));
    EXPECT_TRUE(boxes.shown.empty()); // no fonts list yet: made without a message
    const std::string written = folder.readBytes("Tamil Fonts Converter/KorvelPlus-WinFontsList.txt");
    EXPECT_EQ(written.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(w.WinFonts.size(), fonts.fonts.size() + 1);
    EXPECT_EQ(w.lblPerc->text(), QStringLiteral("Fonts list generation process completed."));

    w.lbxTo->setCurrentRow(1); // TSCII: its fonts by their name patterns, any case, sorted by code unit
    EXPECT_EQ(entries(w.lbxNonUniFonts),
              (std::vector<Text>{u"Any Font", u"Default Font", u"TSCu_Paranar", u"tscu_Times"}));
    EXPECT_EQ(w.cmbToQuote->count(), 6);
    EXPECT_EQ(w.cmbFromQuote->count(), 6);

    // The settings written on every change come back at the next opening.
    w.chbVowelSigns->setChecked(true);
    frmConverter again;
    again.load();
    EXPECT_EQ(again.lbxTo->currentRow(), 1);
    EXPECT_TRUE(again.chbVowelSigns->isChecked());
    EXPECT_EQ(again.lbxNonUniFonts->count(), 4);
}

// The choices as a line of text, for a readable difference.
std::string describe(const ConverterChoices& c) {
    const auto list = [](const std::vector<Text>& l) { return toUtf8(join(l, u"|")); };
    return "plain " + std::to_string(c.convertAsPlainText) + " vowels " +
           std::to_string(c.convertVowelSigns) + " normalQ " + std::to_string(c.normalQuotes) + " newForm " +
           std::to_string(c.newIrRiReeForm) + " encodings " + list(c.encodings) + " from " +
           std::to_string(c.fromIndex) + " to " + std::to_string(c.toIndex) + " toEntry " +
           toUtf8(c.toEntry) + " nonUni " + list(c.nonUniFonts) + " @" + std::to_string(c.nonUniIndex) +
           " uni " + list(c.uniFonts) + " @" + std::to_string(c.uniIndex) + " defaults " +
           list(c.defaultFonts) + " quotes " + toUtf8(c.fromQuote) + " " + toUtf8(c.toQuote) + " of " +
           std::to_string(c.toQuoteEntries);
}

// convert-docx converts with the window's choices: on a system whose one font of each legacy
// encoding is its default font, the window loads the tool's data and, set to each pair the tool
// takes, shows the choices the tool converts with.
TEST_F(FrmConverterTest, TheWindowAndConvertDocxSeeTheSameChoices) {
    // The window asks the display's fonts for the Unicode fonts: a name no system has.
    folder.writeBytes("Tamil Fonts Converter/KorvelPlus-Unicode fonts.txt", "Kavirel Absent Unicode Font");
    const ConverterData data = loadConverterData(converterDataFolder());
    fonts.fonts.clear();
    for (std::size_t k = 1; k < data.defaultFonts.size(); ++k)
        fonts.add(data.defaultFonts[k], data.defaultFonts[k]);
    frmConverter w;
    w.load();
    ASSERT_TRUE(w.IsLoaded);
    EXPECT_EQ(w.data(), data);
    for (int k = 1; k < int(data.encodings.size()); ++k)
        for (const bool fromUnicode : {true, false}) {
            SCOPED_TRACE(toUtf8(data.encodings[std::size_t(k)]) +
                         (fromUnicode ? " from Unicode" : " to Unicode"));
            const bool vowelSigns = k % 2 == 1;
            w.chbVowelSigns->setChecked(vowelSigns);
            w.lbxFrom->setCurrentRow(fromUnicode ? 0 : k);
            w.lbxTo->setCurrentRow(fromUnicode ? k : 0);
            w.lbxUniFonts->setCurrentRow(fromUnicode ? 0 : 1);
            const ConverterChoices tool =
                defaultFontChoices(data, fromUnicode ? 0 : k, fromUnicode ? k : 0, vowelSigns);
            EXPECT_EQ(describe(w.choices()), describe(tool));
            EXPECT_TRUE(w.choices() == tool);
        }
    EXPECT_TRUE(boxes.shown.empty());
}

// A data file missing or damaged is named in the load step's report, as convert-docx names it.
TEST_F(FrmConverterTest, ADamagedDataFileIsNamedInTheLoadReport) {
    folder.writeBytes("Tamil Fonts Converter/KorvelPlus-TamilFontEncodings-DefaultFontToBeUsed.txt",
                      "Lohit Tamil\r\nTSCu_Paranar");
    frmConverter w;
    w.load();
    EXPECT_FALSE(w.IsLoaded);
    EXPECT_EQ(w.lbxFrom->count(), 0);
    EXPECT_EQ(test::reportedTags(boxes), std::vector<Text>{u"App Load"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    const Text said =
        u"The converter's data file \"KorvelPlus-TamilFontEncodings-DefaultFontToBeUsed.txt\" is "
        u"damaged: it has 2 lines for the 6 encodings of \"KorvelPlus-TamilFontEncodings.txt\" (" +
        list("KorvelPlus-TamilFontEncodings-DefaultFontToBeUsed.txt") + u")";
    EXPECT_NE(boxes.shown[0].text.find(said), Text::npos) << toUtf8(boxes.shown[0].text);
}

TEST_F(FrmConverterTest, ConvertRefusesTheSameEncodingAfterTheBackupQuestion) {
    openTsciiDocument();
    frmConverter w;
    w.load();
    boxes.answer(MsgResult::Yes);
    w.cmdConvert_Click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_NE(boxes.shown[0].text.find(u"BACKUP"), Text::npos);
    EXPECT_EQ(boxes.shown[1].text, u"Same encoding chosen for 'From' and 'To' encodings");
}

TEST_F(FrmConverterTest, ConvertsATsciiDocumentToUnicode) {
    openTsciiDocument();
    frmConverter w;
    w.load();
    w.lbxFrom->setCurrentRow(1);
    ASSERT_EQ(w.lbxNonUniFonts->count(), 4);
    w.lbxNonUniFonts->setCurrentRow(2);
    boxes.answer(MsgResult::Yes);
    w.cmdConvert_Click();
    EXPECT_EQ(documentText(), u"தமிழ்\r");
    EXPECT_TRUE(w.lblPerc->text().startsWith(QStringLiteral("100% Completed. Time taken = ")));
    EXPECT_EQ(boxes.shown.size(), 1u); // the backup question only
}

TEST_F(FrmConverterTest, NothingInTheChosenFontIsSaidWholeInTheProgressLabel) {
    openDocument("\xC2\xBE\xC3\x81", "Arial");
    frmConverter w;
    w.load();
    w.show();
    w.lbxFrom->setCurrentRow(1);
    w.lbxNonUniFonts->setCurrentRow(2);
    boxes.answer(MsgResult::Yes);
    w.cmdConvert_Click();
    EXPECT_EQ(documentText(), u"\u00BE\u00C1\r");
    const QString said = w.lblPerc->text();
    EXPECT_EQ(said, QStringLiteral("No text in the chosen font (TSCu_Paranar) was found"));
    EXPECT_LE(w.lblPerc->fontMetrics().horizontalAdvance(said), w.lblPerc->contentsRect().width());
}

// The longest caption, a conversion to TSCII that left characters as they were, named (invisible
// ones by their code and name), shows whole in the window's font: the label grows to hold its
// lines, what stood below it moves down, and the window holds it all on a 1024 x 768 screen. A
// short caption gives the room back.
TEST_F(FrmConverterTest, ALongCompletionCaptionShowsWholeInTheWindowsFont) {
    openDocument("\u0B95\u034F\u0B95\u2060\u0B95\u115F\u0B95\u180E\u0B95\u061C\u0B95\u2029\u0BD0",
                 "Lohit Tamil");
    frmConverter w;
    w.load();
    w.show();
    const QRect before = w.lblPerc->geometry();
    const QSize size = w.size();
    const QRect quotesBefore = w.findChild<QWidget*>(QStringLiteral("fraQuotes"))->geometry();
    w.lbxTo->setCurrentRow(1);
    w.lbxNonUniFonts->setCurrentRow(2);
    boxes.answer(MsgResult::Yes);
    w.cmdConvert_Click();
    const QString said = w.lblPerc->text();
    ASSERT_TRUE(said.contains(QStringLiteral("could not be written in TSCII"))) << said.toStdString();
    ASSERT_TRUE(said.contains(QStringLiteral("U+2060 WORD JOINER"))) << said.toStdString();
    EXPECT_EQ(w.lblPerc->font().pointSizeF(), w.font().pointSizeF());
    EXPECT_TRUE(w.lblPerc->wordWrap());
    const QRect inside = w.lblPerc->contentsRect();
    const QRect needed =
        QFontMetrics(w.lblPerc->font()).boundingRect(inside, Qt::AlignCenter | Qt::TextWordWrap, said);
    EXPECT_TRUE(inside.contains(needed))
        << needed.width() << "x" << needed.height() << " in " << inside.width() << "x" << inside.height();
    EXPECT_TRUE(w.rect().contains(w.lblPerc->geometry()));
    EXPECT_LE(w.frameGeometry().height(), 768 - 40); // room for a title bar and a panel
    for (QWidget* control : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control == w.lblPerc || !control->isVisible()) continue;
        EXPECT_FALSE(control->geometry().intersects(w.lblPerc->geometry()))
            << control->objectName().toStdString();
        EXPECT_TRUE(w.rect().contains(control->geometry())) << control->objectName().toStdString();
    }
    EXPECT_GT(w.findChild<QWidget*>(QStringLiteral("fraQuotes"))->y(), quotesBefore.y());

    w.setProgress(u"100%");
    EXPECT_EQ(w.lblPerc->geometry(), before);
    EXPECT_EQ(w.size(), size);
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("fraQuotes"))->geometry(), quotesBefore);
}

TEST_F(FrmConverterTest, TheChartedEncodingsListTheirFontsAndQuotesAndConvertBothWays) {
    for (const char16_t* name : {u"VANAVIL-Avvaiyar", u"vanavilavvai", u"Bamini"})
        fonts.add(name, name);
    openDocument("j\xC3\xA4\xC5\x93", "vanavilavvai");
    frmConverter w;
    w.load();
    w.lbxTo->setCurrentRow(3); // Bamini: its four quote glyphs
    EXPECT_EQ(entries(w.lbxNonUniFonts), (std::vector<Text>{u"Any Font", u"Default Font", u"Bamini"}));
    EXPECT_EQ(w.cmbToQuote->count(), 4);
    w.lbxTo->setCurrentRow(0);
    w.lbxFrom->setCurrentRow(4); // Vanavil: one prefix finds both of its fonts, each once
    EXPECT_EQ(entries(w.lbxNonUniFonts),
              (std::vector<Text>{u"Any Font", u"Default Font", u"VANAVIL-Avvaiyar", u"vanavilavvai"}));
    w.lbxNonUniFonts->setCurrentRow(3);
    boxes.answer(MsgResult::Yes);
    w.cmdConvert_Click();
    EXPECT_EQ(documentText(), u"தமிழ்\r");

    w.cmdSwap_Click(); // back to Vanavil, in the font chosen
    EXPECT_EQ(w.lbxTo->currentRow(), 4);
    boxes.answer(MsgResult::Yes);
    w.cmdConvert_Click();
    EXPECT_EQ(documentText(), u"j\u00E4\u0153\r");
    EXPECT_EQ(host->application()->ActiveDocument()->Content()->Font().Name(), u"vanavilavvai");
}

TEST_F(FrmConverterTest, WithoutWordConvertGivesTheAdvice) {
    frmConverter w;
    w.load();
    w.cmdConvert_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.substr(0, 40), u"You have not started MS Word yet. Or, yo");
}

// The window with every caption its progress label showed.
class RecordingConverter : public frmConverter {
  public:
    void setProgress(TextView caption) override {
        captions.emplace_back(caption);
        frmConverter::setProgress(caption);
    }
    std::vector<Text> captions;
};

TEST_F(FrmConverterTest, AFontsListOfAnotherCountIsRemadeWithItsProgress) {
    folder.writeBytes("Tamil Fonts Converter/KorvelPlus-WinFontsList.txt", "List\r\nArial");
    for (int i = 0; i < 244; ++i)
        fonts.add(u"F" + numberText(i), u"F" + numberText(i));
    fonts.add(u"@Vertical", u"@Vertical");
    RecordingConverter w;
    w.load();
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown[0].text,
              u"Fonts have got added or deleted in your system recently (Earlier - 1. Now - 250). "
              u"Hence, will regenerate the 'Fonts List' which may take a few seconds");
    const Text busy = u"(Re)Generating the fonts list... Please wait...";
    EXPECT_EQ(w.captions, (std::vector<Text>{busy, busy + u" 0%", busy + u" 40%", busy + u" 80%",
                                             u"Fonts list generation process completed."}));
    EXPECT_EQ(w.WinFonts.size(), 251u);
    EXPECT_EQ(w.WinFonts.back(), u""); // a vertical font's line stays empty
}

// A damaged value keeps its box's default, the others are read, and the file is named with what
// is wrong (the window's opening says it), with no box of its own.
TEST_F(FrmConverterTest, ADamagedSettingsFileIsNamedAndItsGoodValuesRead) {
    const struct {
        const char* name;
        std::u16string file;
        Text fault;
    } cases[] = {
        {"ending in a key line", u"head\r\n`````To Index\r\n2\r\n`````Vowel Signs",
         u"it is cut short: \"Vowel Signs\" on line 4 has no value"},
        {"a value that is no number", u"head\r\n`````To Index\r\n2\r\n`````Vowel Signs\r\nyes",
         u"the value of \"Vowel Signs\" on line 5 is no number: yes"},
        {"cut short at a line break", u"head\r\n`````To Index\r\n2\r\n",
         u"it is cut short: it holds 1 of its 8 settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forgetUnreadableFiles();
        folder.writeBytes("Tamil Fonts Converter/Settings.txt", utf16(c.file));
        frmConverter w;
        w.load();
        EXPECT_EQ(w.lbxTo->currentRow(), 2);
        EXPECT_TRUE(boxes.shown.empty());
        const std::vector<Text> noted = takeUnreadableFiles();
        ASSERT_EQ(noted.size(), 1u);
        EXPECT_NE(unreadableFilesMessage(noted).find(u"Settings.txt\r\n(" + c.fault + u")"), Text::npos)
            << toUtf8(unreadableFilesMessage(noted));
    }
    // Saving a key without a value line reports and leaves the file as it was.
    folder.writeBytes("Tamil Fonts Converter/Settings.txt", utf16(cases[0].file));
    frmConverter w;
    w.load();
    const std::string before = folder.readBytes("Tamil Fonts Converter/Settings.txt");
    w.chbVowelSigns->setChecked(true);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_NE(boxes.shown.back().text.find(u"'TFC - WrS'"), Text::npos);
    EXPECT_EQ(folder.readBytes("Tamil Fonts Converter/Settings.txt"), before);
}

TEST_F(FrmConverterTest, ASettingsFileThatCannotBeReadIsNeverWrittenOver) {
    const std::string broken = "\xFF\xFE\x41\x00\x42"; // UTF-16 of odd length
    folder.writeBytes("Tamil Fonts Converter/Settings.txt", broken);
    frmConverter w;
    w.load();
    w.chbVowelSigns->setChecked(true);
    EXPECT_EQ(folder.readBytes("Tamil Fonts Converter/Settings.txt"), broken);
}

TEST_F(FrmConverterTest, PlainTextTickedThenNoIsClearedAndSaved) {
    frmConverter w;
    w.load();
    boxes.answer(MsgResult::No);
    w.chbConvertAsPlainText->setChecked(true);
    EXPECT_FALSE(w.chbConvertAsPlainText->isChecked());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].defaultButton, 2);
    const std::string saved = folder.readBytes("Tamil Fonts Converter/Settings.txt");
    EXPECT_NE(saved.find(utf16(u"`````Plain Text\r\n0\r\n").substr(2)), std::string::npos);
}

TEST_F(FrmConverterTest, SwapExchangesTheEncodingsAndKeepsAFontIndexThatStillExists) {
    frmConverter w;
    w.load();
    w.lbxFrom->setCurrentRow(1);
    w.lbxNonUniFonts->setCurrentRow(3);
    w.cmdSwap_Click();
    EXPECT_EQ(w.lbxFrom->currentRow(), 0);
    EXPECT_EQ(w.lbxTo->currentRow(), 1);
    EXPECT_EQ(w.lbxNonUniFonts->currentRow(), 3);
    // To TAM, whose one font makes a shorter list: the stale index leaves entry 0 selected.
    w.lbxTo->setCurrentRow(2);
    w.lbxNonUniFonts->setCurrentRow(2);
    w.lbxTo->setCurrentRow(1);
    w.lbxNonUniFonts->setCurrentRow(3);
    w.lbxTo->setCurrentRow(2);
    EXPECT_EQ(w.lbxNonUniFonts->count(), 3);
    EXPECT_EQ(w.lbxNonUniFonts->currentRow(), 0);
}

// Convert probes the program's Word object first; the window keeps the answer in the choices CQ
// converts with, as CQ has no probe of its own.
TEST_F(FrmConverterTest, ConvertsProbeChoosesTheFreshWordAndTheWindowKeepsItForCQ) {
    {
        word::HostedWord first; // the Word the program's object binds to, closed afterwards
        word::setRunningWord(&first);
        first.adopt(word::DocxDocument::fromBytes(word::test::docxWithBody("<w:p/>")));
        EXPECT_FALSE(TestWordBinding());
    }
    openTsciiDocument();
    frmConverter& w = tsciiToUnicode();
    EXPECT_FALSE(w.choices().useFreshWord); // before the first Convert
    boxes.answer(MsgResult::Yes);
    w.cmdConvert_Click();
    EXPECT_EQ(documentText(), u"தமிழ்\r"); // through a fresh handle on the running Word
    EXPECT_TRUE(w.choices().useFreshWord);

    word::WordGlobal() = word::WordGlobalObject(); // bound afresh: the next probe says so
    openTsciiDocument();
    boxes.answer(MsgResult::Yes);
    w.cmdConvert_Click();
    EXPECT_EQ(documentText(), u"தமிழ்\r");
    EXPECT_FALSE(w.choices().useFreshWord);
}

TEST_F(FrmConverterTest, AConvertRunsOnWhenTheWindowIsClosedDuringAYieldAndAClickMeanwhileIsRefused) {
    openTsciiDocument();
    frmConverter& w = tsciiToUnicode();
    boxes.answer(MsgResult::Yes);
    bool busyDuringYield = false;
    QTimer::singleShot(0, [&] {
        busyDuringYield = w.converting();
        w.cmdConvert_Click();       // refused: no second backup question
        w.cmdConvertQuotes_Click(); // refused too
        forms::unload<frmConverter>();
    });
    w.cmdConvert_Click();
    EXPECT_TRUE(busyDuringYield);
    EXPECT_FALSE(forms::isLoaded<frmConverter>());
    EXPECT_EQ(documentText(), u"தமிழ்\r");
    EXPECT_EQ(boxes.shown.size(), 1u); // the backup question only
    EXPECT_TRUE(host->screenUpdating());

    // The next opening is a fresh window that converts again.
    openTsciiDocument();
    boxes.answer(MsgResult::Yes);
    tsciiToUnicode().cmdConvert_Click();
    EXPECT_EQ(documentText(), u"தமிழ்\r");
}

TEST_F(FrmConverterTest, ADocumentClosedDuringAYieldEndsTheConvertWithTheAdvice) {
    openTsciiDocument();
    frmConverter& w = tsciiToUnicode();
    boxes.answer(MsgResult::Yes);
    QTimer::singleShot(0, [&] {
        word::setRunningWord(nullptr);
        host.reset();
    });
    w.cmdConvert_Click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text.substr(0, 36), u"It seems like you have not started M");
    EXPECT_FALSE(w.converting());
}

TEST_F(FrmConverterTest, ConvertQuotesRefusesOrRunsTheRuleOfTheDropDowns) {
    frmConverter& w = forms::instance<frmConverter>();
    w.cmdConvertQuotes_Click(); // no Word at all: the failure is CQ's own
    EXPECT_EQ(test::reportedTags(boxes), std::vector<Text>{u"CQ1"});
    boxes.shown.clear();

    openTsciiDocument();
    w.lbxFrom->setCurrentRow(1); // From a NonUnicode encoding, whatever the quotes
    w.cmdConvertQuotes_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.substr(0, 34), u"To be used only when you wish to c");

    host->adopt(word::DocxDocument::fromBytes(word::test::docxWithBody("<w:p>" +
                                                                       word::test::run("a\xE2\x80\x9C"
                                                                                       "b") +
                                                                       "</w:p>")));
    w.lbxFrom->setCurrentRow(0);
    w.lbxTo->setCurrentRow(1);
    w.lbxNonUniFonts->setCurrentRow(2);
    ASSERT_GT(w.cmbToQuote->count(), 4);
    w.cmbFromQuote->setCurrentIndex(4); // the left double quote
    w.cmbToQuote->setCurrentIndex(0);
    const Text glyph = platform::fromQ(w.cmbToQuote->currentText());
    w.cmdConvertQuotes_Click();
    EXPECT_EQ(documentText(), u"a" + glyph + u"b\r");
    EXPECT_EQ(boxes.shown.size(), 1u); // no backup question for CQ
    EXPECT_TRUE(w.lblPerc->text().startsWith(QStringLiteral("100% Completed.")));
}

TEST_F(FrmConverterTest, MenusPicturesAndMottosOpenTheirPages) {
    frmConverter& w = forms::instance<frmConverter>();
    std::vector<QString> shown;
    for (QAction* a : w.menuBar->actions())
        if (a->isVisible()) shown.push_back(a->text());
    EXPECT_EQ(shown, (std::vector<QString>{
                         QStringLiteral("Korvel (kavirel.example)"), QStringLiteral("Unique . Since 2000"),
                         QStringLiteral("FeatureRich . PowerPacked . Easy . Swift . Simple . "
                                        "UserFriendly . Innovative"),
                         QStringLiteral("A Saga of Love")}));
    EXPECT_EQ(w.menuBar->actions().size(), 13); // nine hidden
    EXPECT_EQ(platform::fromQ(w.lblwAnbeSivam->text()),
              u"அன்பே சிவம் . பணிவே சக்தி     (௨)     பணிவே சிவம் . அன்பே சக்தி");
    EXPECT_TRUE(w.picKorvel[2]->toolTip().startsWith(QStringLiteral("Korvel - A MultiLingual")));

    w.mnuUniqueSince2K->trigger();
    w.mnuAll->trigger();
    w.mnuLasa->trigger();
    emit w.lblLove[2]->clicked();
    emit w.lblwAnbeSivam->clicked();
    const Text motto = u"https://kavirel.example/motto#love-all-serve-all";
    EXPECT_EQ(shell.addresses,
              (std::vector<Text>{u"https://kavirel.example/unique", u"https://kavirel.example/story",
                                 u"https://kavirel.example/plus", motto, motto, motto}));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.lblwAnbeSivam, &enter);
    EXPECT_EQ(w.lblwAnbeSivam->cursor().shape(), Qt::PointingHandCursor);

    // The About window comes first, modal; the home page after it closes.
    shell.addresses.clear();
    std::size_t whileShown = 99;
    QTimer::singleShot(0, [&] {
        whileShown = shell.addresses.size();
        if (forms::isLoaded<frmAbout>()) forms::instance<frmAbout>().close();
    });
    w.mnuKorvel->trigger();
    EXPECT_EQ(whileShown, 0u);
    EXPECT_EQ(shell.addresses, std::vector<Text>{u"https://kavirel.example/"});

    w.cmdAboutHelp_Click(0);
    EXPECT_EQ(shell.files, std::vector<Text>{folder.rizuPath("License/License.txt")});
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace kv::wordtools
