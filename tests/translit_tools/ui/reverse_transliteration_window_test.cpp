// The reverse transliteration window: its run, search, options, layout and menu commands.
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/shell.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "translit_tools/ui/reverse_transliteration_window.h"
#include "winkit/form_controls.h"
#include "winkit/forms.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::translit;
using platform::fromQ;

namespace {

// Fixture for koprt. selected gives the text selected in the output pane, teng, where search and
// replace work.
class KoprtTest : public ::testing::Test {
  protected:
    void TearDown() override { forms::unload<koprt>(); }
    koprt& window() { return forms::instance<koprt>(); }
    Text selected(koprt& w) { return fromQ(w.teng->textCursor().selectedText()); }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    platform::SpyShell shell;
};

// Loading turns numerals and backquotes on and signs and left-right off, fills the context table
// with 326 entries, keeps the window hidden and hides the mnuRovash menu.
TEST_F(KoprtTest, LoadsWithItsCaptionBoxesAndTables) {
    koprt& w = window();
    EXPECT_EQ(fromQ(w.windowTitle()), u"Reverse Transliteration - Tamil to Tanglish | 5.0.0, March 2024");
    EXPECT_EQ(checkValue(w.chkNumerals), 1);
    EXPECT_EQ(checkValue(w.chkSigns), 0);
    EXPECT_EQ(checkValue(w.chkLr), 0);
    EXPECT_EQ(checkValue(w.chkBQ), 1);
    EXPECT_EQ(w.Tables.SyllableContexts.size(), 326u);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.mnuRovash->menuAction()->isVisible());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KoprtTest, ButtonConvertsAndCountsCharacters) {
    koprt& w = window();
    // The input is 27 characters: 5 for the first word, a space, 6 for "`keep`", a space, 4, CR LF
    // 2, 5, a space and 2 numerals. The output is 31: 7, 1, 6, 1, 5, 2, 6, 1 and 2.
    w.ttam->setText(u"தமிழ் `keep` நாடு\r\nநன்றி ௧௨");
    w.ttam->moveCursor(QTextCursor::End);
    QTest::mouseClick(w.bRT, Qt::LeftButton);
    EXPECT_EQ(w.teng->text(), u"thamizh `keep` naadu\r\nnandri 12");
    EXPECT_EQ(fromQ(w.txtPerc->text()), u"100% processed");
    EXPECT_EQ(fromQ(w.tChars->toPlainText()), u"Input characters  = 27\nOutput characters = 31");
    EXPECT_FALSE(w.ttam->isReadOnly());
    EXPECT_FALSE(w.teng->isReadOnly());
    // The caret of the input was at its end: the output's goes to its end too.
    EXPECT_EQ(w.teng->textCursor().position(), w.teng->document()->characterCount() - 1);
    // The run leaves the input text as it was.
    EXPECT_EQ(w.ttam->text(), u"தமிழ் `keep` நாடு\r\nநன்றி ௧௨");
    // With the input caret at the start, the output caret goes to the start.
    w.ttam->moveCursor(QTextCursor::Start);
    w.bRT_Click();
    EXPECT_EQ(w.teng->textCursor().position(), 0);

    // The boxes take effect at the next run.
    w.chkNumerals->setChecked(false);
    w.chkSigns->setChecked(true);
    // Each of the two box changes shows one message box, the notice that the change waits for the
    // next run.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, u"This will take effect the next time you process the above Tamil text "
                                   u"for 'reverse transliteration'");
    w.chkBQ->setChecked(false);
    w.ttam->setText(u"௧௨ ௹ `அ`");
    // With numerals off the Tamil digits stay, with signs on the rupee sign is spelled "rupee",
    // and with backquotes off the Tamil inside the backquotes is converted too.
    w.bRT_Click();
    EXPECT_EQ(w.teng->text(), u"௧௨ rupee `a`");
    w.ttam->setText(u"");
    w.bRT_Click(); // nothing to do: the output stays
    EXPECT_EQ(w.teng->text(), u"௧௨ rupee `a`");
}

TEST_F(KoprtTest, SearchAndReplaceWorkOnTheOutputPane) {
    koprt& w = window();
    w.teng->setText(u"gk th");
    w.teng->moveCursor(QTextCursor::Start);
    // From the caret at the start, the first search finds "g" and records "k" as its other
    // spelling; two more searches pass "k" and reach "th".
    QTest::mouseClick(w.bSearch[1], Qt::LeftButton);
    EXPECT_EQ(selected(w), u"g");
    EXPECT_EQ(w.Search.AlternateSpelling, u"k");
    w.bSearch_Click(1);
    w.bSearch_Click(1);
    EXPECT_EQ(selected(w), u"th");
    QTest::mouseClick(w.bReplace, Qt::LeftButton); // from the selection's start: the th found
    EXPECT_EQ(w.teng->text(), u"gk dh");
    EXPECT_EQ(selected(w), u"dh");
    w.teng->setText(u"gk th");
    QTextCursor c = w.teng->textCursor();
    c.setPosition(1);
    w.teng->setTextCursor(c);
    // With no selection and the caret at 1, replace acts on the letter there, the "k": it puts "g"
    // in its place and selects the new letter.
    w.bReplace_Click();
    EXPECT_EQ(w.teng->text(), u"gg th");
    EXPECT_EQ(selected(w), u"g");
    // bSearch[2] searches backward from there, so it lands at 0 and sets the direction to "b".
    QTest::mouseClick(w.bSearch[2], Qt::LeftButton);
    EXPECT_EQ(w.teng->textCursor().selectionStart(), 0);
    EXPECT_EQ(w.RunState.SearchDirection, u"b");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KoprtTest, TheFirstSearchAfterARunShowsTheFirstDualSoundingLetters) {
    koprt& w = window();
    w.ttam->setText(u"தமிழ் நாடு கடல்");
    w.ttam->moveCursor(QTextCursor::End); // as after typing: the output's caret goes to its end
    w.bRT_Click();
    ASSERT_EQ(w.teng->text(), u"thamizh naadu kadal");
    // After a run the output caret is at its end, yet the first search starts from the top and
    // finds "th" with "dh" as its other spelling; the next search finds the "d" of naadu.
    QTest::mouseClick(w.bSearch[1], Qt::LeftButton);
    EXPECT_EQ(selected(w), u"th");
    EXPECT_EQ(w.Search.AlternateSpelling, u"dh");
    QTest::mouseClick(w.bSearch[1], Qt::LeftButton);
    EXPECT_EQ(selected(w), u"d"); // naadu
}

TEST_F(KoprtTest, LeftRightPlacesThePanesSideBySide) {
    koprt& w = window();
    w.setWindowState(Qt::WindowNoState);
    w.resize(1200, 700);
    w.show();
    QApplication::processEvents();
    const int innerW = w.centralWidget()->width();
    const int innerH = w.centralWidget()->height();
    // In the stacked layout the button row is 41 high with an 8 margin below it. Checking
    // left-right gives each pane half the width and the full height above the row, with the output
    // pane to the right; unchecking stacks them again at once.
    EXPECT_EQ(w.bRT->y(), innerH - 41 - 8);
    EXPECT_EQ(w.chkBQ->y(), w.bRT->y());
    EXPECT_EQ(w.teng->geometry(), QRect(8, 16 + w.ttam->height(), innerW - 16, innerH / 2 - 41 - 16));
    w.chkLr->setChecked(true);
    EXPECT_EQ(w.ttam->geometry(), QRect(8, 8, innerW / 2 - 16, innerH - 41 - 24));
    EXPECT_EQ(w.teng->geometry(), QRect(16 + w.ttam->width(), 8, 8 + w.ttam->width(), w.ttam->height()));
    w.chkLr->setChecked(false);
    EXPECT_EQ(w.ttam->geometry(), QRect(8, 8, innerW - 16, innerH / 2 - 16));
}

// Narrower than the row of buttons and options, the options stand in a row of their own above the
// buttons, whole, and the panes leave room for both rows.
TEST_F(KoprtTest, ANarrowWindowGivesTheOptionsARowOfTheirOwn) {
    koprt& w = window();
    w.setWindowState(Qt::WindowNoState);
    // At 1000 wide the single row does not fit. Each option then sits 41 above the buttons, the
    // first at the button's x, all ending inside the inner width, and the output pane gives up 82
    // instead of 41 so it ends above the options.
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    const int innerW = w.centralWidget()->width();
    const int innerH = w.centralWidget()->height();
    for (QWidget* option : std::initializer_list<QWidget*>{w.chkNumerals, w.chkSigns, w.chkLr, w.chkBQ}) {
        EXPECT_EQ(option->y(), w.bRT->y() - 41);
        EXPECT_LE(option->geometry().right(), innerW);
    }
    EXPECT_EQ(w.chkNumerals->x(), w.bRT->x());
    EXPECT_EQ(w.teng->geometry(), QRect(8, 16 + w.ttam->height(), innerW - 16, innerH / 2 - 82 - 16));
    EXPECT_LE(w.teng->geometry().bottom(), w.chkBQ->y());
}

TEST_F(KoprtTest, KeyboardAloneReachesAndPressesTheButtons) {
    koprt& w = window();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.ttam->setText(u"நாடு");
    w.ttam->setFocus();
    // Ctrl+Tab moves the focus from the input pane to the output pane and then to the convert
    // button, and Return there runs the conversion.
    QTest::keyClick(w.ttam, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(w.teng, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), w.bRT);
    QTest::keyClick(w.bRT, Qt::Key_Return);
    EXPECT_EQ(w.teng->text(), u"naadu");
    // The run gives the output pane the focus; on from there past the counts to the search buttons.
    QTest::keyClick(w.teng, Qt::Key_Tab, Qt::ControlModifier);
    // Plain Tab then steps to txtPerc, then tChars, then the first search button, so both count
    // boxes take the focus in turn.
    for (QWidget* next : std::initializer_list<QWidget*>{w.txtPerc, w.tChars, w.bSearch[1]}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(KoprtTest, MenuCommands) {
    folder.writeBytes("inps/sample-for-rt.txt", "");
    // The empty sample is checked on the first fetch of the window. The second sample has text,
    // goes into the input pane and is converted at once, with the backquoted part kept.
    koprt& empty = window();
    empty.ttam->setText(u"typed");
    empty.mnuToolsSample->trigger(); // an empty sample: the user is told so, and what was typed stays
    EXPECT_EQ(empty.ttam->text(), u"typed");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"The sample file is empty"), Text::npos);
    boxes.shown.clear();
    folder.writeBytes("inps/sample-for-rt.txt",
                      "\xEF\xBB\xBF\xE0\xAE\xAE\xE0\xAE\xB0\xE0\xAE\xAE\xE0\xAF\x8D `Ab`");
    koprt& w = window();
    w.mnuToolsSample->trigger();
    EXPECT_EQ(w.ttam->text(), u"மரம் `Ab`");
    EXPECT_EQ(w.teng->text(), u"maram `Ab`");
    // Small case lowercases the whole output, the backquoted "Ab" too; removing backquotes then
    // drops them and keeps their text.
    w.mnuToolsSmallCase->trigger();
    EXPECT_EQ(w.teng->text(), u"maram `ab`");
    w.mnuRemoveBQ->trigger();
    EXPECT_EQ(w.teng->text(), u"maram ab");
    w.mnuHelp->trigger();
    // The help command opens exactly one address through the shell.
    ASSERT_EQ(shell.addresses.size(), 1u);
    EXPECT_TRUE(endsWith(shell.addresses[0], u"/korvel-vek-rt-reverse-trans.php"));
    EXPECT_TRUE(boxes.shown.empty());
}

// The run serves the message loop: a click meanwhile is refused, and closing waits for the run.
TEST_F(KoprtTest, ClicksDuringARunAreRefusedAndClosingWaits) {
    koprt& w = window();
    Text text;
    // 40000 copies of a 12-character phrase make 480000 characters, so the timer fires during the
    // run; the second click inside it is refused and the close waits.
    for (int i = 0; i < 40000; ++i)
        text += u"தமிழ் நாடு, ";
    w.ttam->setText(text);
    bool sawRunning = false;
    QTimer::singleShot(0, &w, [&] {
        sawRunning = w.running();
        w.bRT_Click();
        w.close();
    });
    w.bRT_Click();
    EXPECT_TRUE(sawRunning);
    // Right after the outer click returns, the window is either unloaded or no longer running;
    // processing events then completes the close.
    EXPECT_FALSE(forms::isLoaded<koprt>() && forms::instance<koprt>().running());
    QApplication::processEvents();
    EXPECT_FALSE(forms::isLoaded<koprt>());
}

} // namespace
