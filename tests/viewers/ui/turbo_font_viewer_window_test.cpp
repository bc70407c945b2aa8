// The Turbo Font Viewer window over a fake font system and a scripted companion.
#include "core/app_info.h"
#include "core/unicode_helpers.h"
#include "platform/fontconfig/fontconfig_fonts.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/process_runner.h"
#include "platform/qt/qt_process_runner.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "support/build_paths.h"
#include "support/captions_shown.h"
#include "support/main_window_stub.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "viewers/ui/font_viewer_window.h"
#include "viewers/ui/turbo_font_viewer_window.h"
#include "viewers/ui/unicode_fonts_lister_window.h"
#include "widgets/controls.h"
#include "winkit/font_list_window.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <filesystem>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::viewers;
using platform::fromQ;
using platform::toQ;

namespace {

// Fixture over a fake font system, a scripted process runner in place of the companion, and a
// temporary program folder. Lohit Tamil is added twice as one family with two styles, so the list
// counts four families and five styles.
class KotvTest : public ::testing::Test {
  protected:
    KotvTest() {
        fonts.add(u"Ascii Font", u"Ascii Font", {{0x20, 0x5F}});
        fonts.add(u"Arial Like", u"Arial Like", {{0x41, 3}});
        fonts.add(u"Legacy", u"Legacy", {{0x41, 2}, {0x80, 1}, {0x20AC, 1}});
        fonts.add(u"Lohit Tamil", u"Lohit Tamil", {{0x0B85, 6}});
        fonts.add(u"Lohit Tamil", u"Lohit Tamil Bold", {{0x0B85, 6}});
        // The window reads extra characters from r1.txt after running the companion. An empty file
        // adds none unless a test's runner writes codes there, as 128512 is written later.
        folder.writeBytes("dodirer/execs/Rovash/r1.txt", "");
    }
    // kotv, koufl and allTheFonts are unloaded before and after each test so no instance carries
    // over.
    void SetUp() override { unloadAll(); }
    void TearDown() override { unloadAll(); }
    static void unloadAll() {
        forms::unload<kotv>();
        forms::unload<koufl>();
        forms::unload<allTheFonts>();
    }
    kotv& open() {
        kotv& w = forms::instance<kotv>();
        // Wider than the 1000-pixel minimum the window keeps.
        w.resize(1200, 800);
        w.show();
        QCoreApplication::processEvents();
        return w;
    }
    static void chooseFont(kotv& w, TextView name) {
        // FindItem searches column 0 from row 0 and gives a negative row when the name is absent;
        // a failed ASSERT ends only this helper.
        const int row = w.flxFonts->FindItem(Text(name), 0, 0);
        ASSERT_GE(row, 0);
        w.flxFonts->setRow(row);
        // Called by hand, since setting the row does not by itself load the font here.
        w.flxFonts_EnterCell();
    }
    static void searchNumber(kotv& w, const QString& text) {
        w.tUnival->setText(text);
        // The key-up handler is what turns the typed text into a search.
        w.tUnival_KeyUp();
    }
    static Text hexText(const kotv& w) { return fromQ(w.tHex->toPlainText()); }

    test::TempProgramFolder folder;
    platform::FakeFontSystem fonts;
    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedProcessRunner runner;
    test::MainWindowStub mainWindow;
};

} // namespace

// Five faces fold into four family rows when styles are excluded.
TEST_F(KotvTest, LoadListsTheFontsAndShowsTheFirstOne) {
    kotv& w = open();
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Turbo Font Viewer | ")));
    ASSERT_EQ(w.flxFonts->Rows(), 4);
    EXPECT_EQ(w.flxFonts->TextMatrix(0, 0), u"Arial Like");
    EXPECT_EQ(w.lblFonts->text(), QStringLiteral("Total count (excl. styles) = 4"));
    // The first font of the list, before the sort, is the one shown.
    EXPECT_EQ(w.tFont->text(), QStringLiteral("Ascii Font"));
    EXPECT_EQ(w.lblChars->text(), QStringLiteral("94 characters")); // the space shows nothing
    // Ten characters to a row: 94 fill ten rows, plus the header row.
    EXPECT_EQ(w.flx1->Rows(), 11);
    EXPECT_EQ(w.flx1->TextMatrix(0, 0), u"94\r\ncharacters");
    EXPECT_EQ(w.flx1->TextMatrix(0, 3), u"2");
    // Row 1 holds characters 0-9 and row 2 the next ten.
    EXPECT_EQ(w.flx1->TextMatrix(2, 0), u"10-19");
    EXPECT_EQ(w.flx1->TextMatrix(1, 1), u"!");
    EXPECT_EQ(w.flx1->font().pointSize(), 16);
    EXPECT_EQ(w.flx1->font().family(), QStringLiteral("Ascii Font"));
    EXPECT_EQ(w.rtbChar->toPlainText(), QStringLiteral("No\nCharacter\nPresent"));
}

TEST_F(KotvTest, TheEnglishNamesBoxShowsItsWholeCaptionInsideTheFontsArea) {
    kotv& w = open();
    const QCheckBox* box = w.chkEnglish;
    EXPECT_LE(box->geometry().right(), w.fraFontsArea->width() - 1);
    EXPECT_LE(box->geometry().bottom(), w.tFont->y());
    // The caption, wrapped beside the box's indicator, fits the box.
    const QRect wrapped =
        QFontMetrics(box->font())
            .boundingRect(QRect(0, 0, box->width() - 24, 1000), Qt::TextWordWrap, box->text());
    EXPECT_LE(wrapped.height(), box->height());
    EXPECT_NE(dynamic_cast<const widgets::WrappingCheckBox*>(box), nullptr);
}

TEST_F(KotvTest, EveryCaptionShowsWholeTheCornerAndTheEmptyCellsNoteToo) {
    kotv& w = open();
    w.optDisplay[2]->click(); // Positional: cells stand for codes, some of them empty
    // In Positional layout a code sits at row value / 10 + 1 and column value % 10 + 1. The corner
    // shows the zero-based pair, so 90 gives Row 9, Col 0.
    searchNumber(w, QStringLiteral("90"));
    ASSERT_EQ(w.flx1->TextMatrix(0, 0), u"90\r\rRow = 9\rCol = 0");
    QCoreApplication::processEvents();
    EXPECT_EQ(test::captionsCut(&w), std::vector<std::string>{});
    // Arial Like has only A to C, so the cell for 300 is empty and the note shows.
    searchNumber(w, QStringLiteral("300"));
    ASSERT_EQ(w.rtbChar->toPlainText(), QStringLiteral("No\nCharacter\nPresent"));
    QCoreApplication::processEvents();
    // One word a line, nothing to scroll to.
    int lines = 0;
    for (QTextBlock b = w.rtbChar->document()->begin(); b.isValid(); b = b.next())
        lines += b.layout()->lineCount();
    EXPECT_EQ(lines, 3);
    EXPECT_FALSE(w.rtbChar->verticalScrollBar()->isVisible());
    // Shown again, or after another font is chosen, it stays the note in its own font.
    const QFont noteFont = w.rtbChar->font();
    // Showing the current cell again must keep the note's own font rather than the loaded font's.
    w.ShowSelectedChar();
    EXPECT_EQ(w.rtbChar->toPlainText(), QStringLiteral("No\nCharacter\nPresent"));
    EXPECT_EQ(w.rtbChar->font(), noteFont);
    // Picks a row other than the current one, so another font loads.
    chooseFont(w, w.flxFonts->TextMatrix(w.flxFonts->Row() == 0 ? 1 : 0, 0));
    if (w.rtbChar->toPlainText() == QStringLiteral("No\nCharacter\nPresent")) {
        EXPECT_EQ(w.rtbChar->font(), noteFont);
    }
}

TEST_F(KotvTest, EnterPressesTheFocusedButtonsAndTabLeavesTheCharacterSearch) {
    kotv& w = open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.rtbUniChar->setFocus();
    // Tab moves the focus on and types no tab into the search box.
    QTest::keyClick(w.rtbUniChar, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.rtbUniCharHas);
    EXPECT_EQ(w.rtbUniChar->toPlainText(), QString());
    // The step buttons in the screen's order, row by row: First, Last; Prev, Next.
    w.bwSrch[1]->setFocus();
    // bwSrch[1] is First, [2] Prev, [3] Next and [4] Last; Tab follows their screen order.
    for (std::size_t next : {4u, 2u, 3u}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w.bwSrch[next]) << next;
    }
    // Index 0 is left out.
    std::vector<QPushButton*> buttons(w.bwSrch.begin() + 1, w.bwSrch.end());
    buttons.push_back(w.bCopy);
    // Return on each focused button must click it exactly once.
    for (QPushButton* button : buttons) {
        const QSignalSpy clicks(button, &QPushButton::clicked);
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(clicks.count(), 1) << button->text().toStdString();
    }
}

TEST_F(KotvTest, SearchByNumberTurnsTextIntoCodesAndMarksTheCell) {
    kotv& w = open();
    // The options reload the font of the grid's current row: after the load's sort, the first.
    w.optDisplay[2]->click(); // Positional
    EXPECT_EQ(w.tFont->text(), QStringLiteral("Arial Like"));
    ASSERT_EQ(w.flx1->Rows(), 6555);
    // A non-numeric entry is turned into its code: "A" becomes 65.
    searchNumber(w, QStringLiteral("A"));
    EXPECT_EQ(w.tUnival->text(), QStringLiteral("65"));
    // 65 / 10 + 1 = 7 and 65 % 10 + 1 = 6.
    EXPECT_EQ(w.flx1->Row(), 7);
    // The found cell alone is marked.
    EXPECT_EQ(w.flx1->Col(), 6);
    EXPECT_EQ(w.flx1->ColSel(), 6);
    EXPECT_EQ(w.rtbChar->toPlainText(), QStringLiteral("A"));
    EXPECT_EQ(hexText(w), u"65\nU+0041");
    EXPECT_EQ(w.flx1->TextMatrix(0, 0), u"65\r\rRow = 6\rCol = 5");
    searchNumber(w, QStringLiteral("70000"));
    // In this mode searches are clamped to 0..65535, so 70000 becomes the top.
    EXPECT_EQ(w.tUnival->text(), QStringLiteral("65535"));
    // The last row stops at U+FFFF's column.
    EXPECT_EQ(w.flx1->Row(), 6554);
    EXPECT_EQ(w.currentCharCell(), (GridPos{6554, 6}));
    EXPECT_TRUE(w.flx1->RowIsVisible(6554, 1));
    // An empty cell.
    EXPECT_EQ(w.rtbChar->toPlainText(), QStringLiteral("No\nCharacter\nPresent"));
    searchNumber(w, QStringLiteral("-5"));
    // A negative entry is clamped to 0.
    EXPECT_EQ(w.tUnival->text(), QStringLiteral("0"));
    EXPECT_EQ(hexText(w), u"0\nU+0000");

    // Consolidated: a code the font lacks leaves the current cell.
    w.optDisplay[1]->click();
    searchNumber(w, QStringLiteral("66"));
    EXPECT_EQ(w.currentCharCell(), (GridPos{1, 2}));
    searchNumber(w, QStringLiteral("300"));
    // 300 is not in Arial Like, so the cursor stays on B.
    EXPECT_EQ(w.currentCharCell(), (GridPos{1, 2}));
}

TEST_F(KotvTest, TheEuroSignUnderBothEncodings) {
    kotv& w = open();
    chooseFont(w, u"Legacy");
    w.optDisplay[2]->click();
    searchNumber(w, QStringLiteral("8364")); // beyond the codes a search reaches
    searchNumber(w, QStringLiteral("128"));
    // Under plain Unicode, 128 is U+0080 itself.
    EXPECT_EQ(w.rtbChar->toPlainText(), QString(QChar(0x80)));
    EXPECT_EQ(hexText(w), u"128\nU+0080");
    w.optDisplay[4]->click(); // Win1252+U
    searchNumber(w, QStringLiteral("128"));
    // Win1252+U shows code 128 as the euro sign and adds its code point in brackets.
    EXPECT_EQ(w.rtbChar->toPlainText(), QString(QChar(0x20AC)));
    EXPECT_EQ(hexText(w), u"128\nU+0080\n(8364)");
    // 128 / 10 + 1 = 13 and 128 % 10 + 1 = 9; it is Legacy's third character, after A and B.
    EXPECT_EQ(w.flx1->CellToolTipTextAt(13, 9), u"128 (U+0080)\r\rCharacter No. 3");
    w.optDisplay[1]->click();
    w.optDisplay[3]->click();
    w.bwSrch_Click(4); // Last: the euro sign
    // Last reaches the euro sign, now shown with 128 in brackets.
    EXPECT_EQ(hexText(w), u"8364\nU+20AC\n(128)");
}

TEST_F(KotvTest, SteppingStopsAtTheEndsAndLeavesEmptyCellsForTheNearestCharacters) {
    kotv& w = open();
    // In Consolidated layout the four characters sit in columns 1 to 4 of row 1.
    chooseFont(w, u"Legacy"); // A B U+0080 U+20AC
    w.bwSrch_Click(1);
    EXPECT_EQ(w.currentCharCell(), (GridPos{1, 1}));
    w.bwSrch_Click(2);
    // Prev at the first cell stays put.
    EXPECT_EQ(w.currentCharCell(), (GridPos{1, 1}));
    w.bwSrch_Click(3);
    EXPECT_EQ(w.rtbChar->toPlainText(), QStringLiteral("B"));
    w.bwSrch_Click(4);
    w.bwSrch_Click(3);
    // Next at the last cell stays put.
    EXPECT_EQ(w.currentCharCell(), (GridPos{1, 4}));
    w.bwSrch_Click(2);
    EXPECT_EQ(w.currentCharCell(), (GridPos{1, 3}));

    w.optDisplay[2]->click();
    searchNumber(w, QStringLiteral("100")); // empty, between B and U+0080
    // From an empty cell, Prev goes to the nearest character below, B at 66.
    w.bwSrch_Click(2);
    EXPECT_EQ(w.rtbChar->toPlainText(), QStringLiteral("B"));
    searchNumber(w, QStringLiteral("100"));
    // Next goes to the nearest character above, U+0080.
    w.bwSrch_Click(3);
    EXPECT_EQ(w.rtbChar->toPlainText(), QString(QChar(0x80)));
}

TEST_F(KotvTest, SearchByCharacterShowsItsUnits) {
    kotv& w = open();
    w.rtbUniChar->setPlainText(toQ(CodePointToText(0x1F600)));
    w.rtbUniChar_KeyUp();
    // Code points above 65535 are clamped to the top of the search range.
    EXPECT_EQ(w.tUnival->text(), QStringLiteral("65535"));
    const Text pair = CodePointToText(0x1F600);
    // rtbUniCharHas lists the UTF-16 units of what was typed, separated by commas: a surrogate
    // pair here.
    EXPECT_EQ(fromQ(w.rtbUniCharHas->toPlainText()), Text(1, pair[0]) + u"," + Text(1, pair[1]));
    w.rtbUniChar->clear();
    w.rtbUniChar_KeyUp();
    // Emptying the search empties the list.
    EXPECT_TRUE(w.rtbUniCharHas->toPlainText().isEmpty());
}

TEST_F(KotvTest, TypeAheadCompletesAndEnterLoadsTheFont) {
    kotv& w = open();
    w.tFont->clear();
    // Type-ahead ignores case, completing "lo" and selecting the added tail.
    QTest::keyClicks(w.tFont, QStringLiteral("lo"));
    EXPECT_EQ(w.tFont->text(), QStringLiteral("Lohit Tamil"));
    EXPECT_EQ(w.tFont->selectedText(), QStringLiteral("hit Tamil"));
    // Backspace deletes the selected tail only.
    QTest::keyClick(w.tFont, Qt::Key_Backspace);
    EXPECT_EQ(w.tFont->text(), QStringLiteral("Lo"));
    // Return loads the first font starting with the typed text: Lohit Tamil at row 3.
    QTest::keyClick(w.tFont, Qt::Key_Return);
    EXPECT_EQ(w.flxFonts->Row(), 3);
    EXPECT_EQ(w.lblChars->text(), QStringLiteral("6 characters"));
    // No font starts with "zz", so Return keeps the current row.
    w.tFont->setText(QStringLiteral("zz"));
    QTest::keyClick(w.tFont, Qt::Key_Return);
    EXPECT_EQ(w.flxFonts->Row(), 3);
}

TEST_F(KotvTest, AllStylesListTheStylesAndTheCompanionGetsTheFamily) {
    kotv& w = open();
    w.mniAllStyles->trigger();
    EXPECT_EQ(w.lblFonts->text(), QStringLiteral("Total count (incl. all styles) = 5"));
    // The next box is answered Yes, which allows code points beyond the first plane.
    boxes.answer(platform::MsgResult::Yes);
    w.mniFromBmpOnly->trigger();
    EXPECT_FALSE(w.mniFromBmpOnly->isChecked());
    // The scripted companion run writes one code, 128512, to r1.txt and reports that it finished.
    runner.act = [this](const platform::ScriptedProcessRunner::Run&) {
        folder.writeBytes("dodirer/execs/Rovash/r1.txt", "128512\n");
        return platform::RunOutcome::Finished;
    };
    chooseFont(w, u"Lohit Tamil Bold");
    ASSERT_FALSE(runner.runs.empty());
    // A style is passed to the companion by its family name.
    EXPECT_EQ(runner.runs.back().arguments[1], u"Lohit Tamil");
    // The six Tamil codes plus the one from r1.txt.
    EXPECT_EQ(w.lblChars->text(), QStringLiteral("7 characters"));
    w.optDisplay[2]->click();
    // With all planes, 0x10FFFF / 10 + 1 = 111412 rows plus the header; 128512 sits at row 12852,
    // column 3.
    EXPECT_EQ(w.flx1->Rows(), 111413);
    EXPECT_EQ(w.flx1->TextMatrix(12852, 3), CodePointToText(128512));
}

TEST_F(KotvTest, UntickingBmpOnlyAndAnsweringNoKeepsItTicked) {
    kotv& w = open();
    boxes.answer(platform::MsgResult::No);
    w.mniFromBmpOnly->trigger();
    // Answering No leaves the option ticked, and nothing is run.
    EXPECT_TRUE(w.mniFromBmpOnly->isChecked());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(startsWith(boxes.shown[0].text, u"PLEASE READ THE FOLLOWING:\r\n\r\nAs mentioned"));
    EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::YesNo);
    // The second button, No, is the default.
    EXPECT_EQ(boxes.shown[0].defaultButton, 2);
    EXPECT_TRUE(runner.runs.empty());
}

TEST_F(KotvTest, CopyTakesTheSelectedCellsAndHelpOpensThePage) {
    kotv& w = open();
    chooseFont(w, u"Arial Like");
    // Row 1, columns 1 to 3: A, B and C.
    w.flx1->Select(1, 1, 1, 3);
    w.bCopy_Click();
    // Cells of one row are joined by tabs.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A\tB\tC"));
    // Records the addresses the shell is asked to open.
    platform::SpyShell shell;
    w.mnuHelp_Click();
    ASSERT_EQ(shell.addresses.size(), 1u);
    EXPECT_TRUE(endsWith(shell.addresses[0], u"korvel's-addins-for-msword.php#turbo-font-viewer"));
}

TEST_F(KotvTest, AWindowNarrowerThanAThousandPixelsSpringsBack) {
    kotv& w = open();
    w.resize(600, 700);
    EXPECT_EQ(w.width(), 1000);
    EXPECT_TRUE(test::reportedTags(boxes).empty());
}

// The companion built with the program, on the installed fonts: DejaVu Sans covers U+1F600.
TEST(KotvCompanion, TheRealCompanionBringsTheCharactersBeyondTheFirstPlane) {
    // Uses the built companion and the installed fonts rather than fakes.
    test::TempProgramFolder folder;
    const std::filesystem::path rovash = folder.rizu() / "dodirer/execs/Rovash";
    std::filesystem::create_directories(rovash);
    // Copied under the name the loader runs, inside the program folder.
    std::filesystem::copy_file(kv::test::builtProgram("rovash_companion"), rovash / "RovashDnvKorvel1");
    platform::FontconfigFontSystem fonts;
    // ScopedService installs each service for this test's scope only.
    const ScopedService<platform::FontSystem> installedFonts(platform::setFontSystem, &fonts);
    platform::QtProcessRunner runner;
    const ScopedService<platform::ProcessRunner> installedRunner(platform::setProcessRunner, &runner);
    platform::ScriptedMessageBoxes boxes;
    // Load steps: yield does nothing, and a font's companion family is its own name.
    struct Steps : TurboLoadSteps {
        void yield() override {}
        Text companionFamily(TextView fontName) override { return Text(fontName); }
    } steps;
    TurboCharacters table;
    ASSERT_TRUE(LoadFontCharacters(
        u"DejaVu Sans", TurboLoadOptions{TvLayout::Positional, TvEncoding::Unicode, false}, table, steps));
    EXPECT_EQ(table.Rows(), PositionalRowsAll);
    // 0x1F600 = 128512, so row 12852, column 3.
    EXPECT_EQ(table.cellText(12852, 3), CodePointToText(0x1F600));
    // 65 gives row 7, column 6.
    EXPECT_EQ(table.cellText(7, 6), u"A");
    EXPECT_TRUE(boxes.shown.empty());
    // After the load, r1.txt holds two empty lines as UTF-16LE.
    EXPECT_EQ(test::readFileBytes(rovash / "r1.txt"), test::utf16leBytes(u"\r\n\r\n"));
}

// The installed fonts: DejaVu Sans covers the space as well as the letters. The two viewers count
// one font's characters alike.
TEST(KotvAndFontViewer, BothCountTheCharactersOfAFontAlike) {
    test::TempProgramFolder folder;
    folder.writeBytes("dodirer/execs/Rovash/r1.txt", "");
    platform::FontconfigFontSystem fonts;
    const ScopedService<platform::FontSystem> installedFonts(platform::setFontSystem, &fonts);
    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedProcessRunner runner;
    test::MainWindowStub mainWindow;
    kopviewer& viewer = forms::instance<kopviewer>();
    viewer.cmbFonts->setCurrentIndex(viewer.cmbFonts->findText(QStringLiteral("DejaVu Sans")));
    // Keeps the first word of the count label, the number alone, since the two windows word it
    // differently.
    const QString viewerCount = viewer.tCount->text().section(u' ', 0, 0, QString::SectionSkipEmpty);
    // Opened while kopviewer is still loaded, over the same font system.
    kotv& turbo = forms::instance<kotv>();
    const int row = turbo.flxFonts->FindItem(u"DejaVu Sans", 0, 0);
    ASSERT_GE(row, 0);
    turbo.flxFonts->setRow(row);
    turbo.flxFonts_EnterCell();
    const QString turboCount = turbo.lblChars->text().section(u' ', 0, 0, QString::SectionSkipEmpty);
    // Over 1000, so the comparison is not between two trivial counts.
    EXPECT_GT(viewerCount.toInt(), 1000);
    EXPECT_EQ(viewerCount, turboCount);
    // A plain TEST has no TearDown, so the forms are unloaded by hand.
    forms::unload<kotv>();
    forms::unload<kopviewer>();
    forms::unload<koufl>();
    forms::unload<allTheFonts>();
    EXPECT_TRUE(boxes.shown.empty());
}
