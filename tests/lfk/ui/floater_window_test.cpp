// The floater's window: its grid copied from the master list, the row colours a click leaves, the
// options list driving the grid and the window, the layout, the one-time hint and closing.
#include "core/data_folders.h"
#include "lfk/fake_floater_typing.h"
#include "lfk/lfk_master_list.h"
#include "lfk/ui/finalizer_window.h"
#include "lfk/ui/floater_window.h"
#include "platform/message_box.h"
#include "support/build_paths.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"
#include "winkit/grid_helpers.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace kv::lfk::test {
namespace {

namespace opt = floater_option;

// A test sets closing to make closingProcessStarted report a shutdown; until then, closing a
// window only hides it.
class Shutdown : public TypingMainWindowAccess {
  public:
    QIcon icon() override { return {}; }
    QString tag() override { return QStringLiteral("March 2024"); }
    bool closingProcessStarted() override { return closing; }
    bool closing = false;
};

// Copies the shipped data tree into a temporary program folder and installs FakeTyping as the
// floater's typing side and Shutdown as the main-window access. Both stay installed until after
// the destructor body has run.
class BelovedMirelGraceTest : public ::testing::Test {
  protected:
    BelovedMirelGraceTest() {
        std::filesystem::copy(kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori",
                              folder.rizu() / "Dored Edivuv Edori", std::filesystem::copy_options::recursive);
        SetTypingDataFolders();
    }
    ~BelovedMirelGraceTest() override {
        // Reports a shutdown before the forms are unloaded, so they are not merely hidden.
        main.closing = true;
        // The floater is unloaded before the finalizer, whose grid it copies.
        forms::unload<BelovedMirelGrace>();
        forms::unload<koAllXmls>();
    }
    BelovedMirelGrace& floater() { return forms::instance<BelovedMirelGrace>(); }
    widgets::FlexGrid& master() { return *forms::instance<koAllXmls>().flx1; }
    static QColor back(const widgets::FlexGrid& g, int row, int col) { return g.CellBackColorAt(row, col); }

    kv::test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    FakeTyping typing;
    ScopedService<FloaterTyping> typingInstalled{setFloaterTyping, &typing};
    Shutdown main;
    ScopedService<TypingMainWindowAccess> mainInstalled{setTypingMainWindowAccess, &main};
};

TEST_F(BelovedMirelGraceTest, TheGridCopiesTheMasterListAndHidesItsHiddenRows) {
    BelovedMirelGrace& w = floater();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lfks Floater"));
    // The floater copies every master row. Column 5 is headed "Selected", and columns 4, 6, 7, 8
    // and 11 are hidden.
    ASSERT_EQ(w.flx1->Rows(), master().Rows());
    EXPECT_EQ(w.flx1->TextMatrix(0, 5), u"Selected");
    for (int c : {4, 6, 7, 8, 11})
        EXPECT_TRUE(w.flx1->ColHidden(c)) << c;
    for (int c : {0, 1, 2, 3, 5, 9, 10})
        EXPECT_FALSE(w.flx1->ColHidden(c)) << c;
    for (int r = 1; r < master().Rows(); ++r)
        for (int c : {0, 1, 2, 3, 9, 10})
            EXPECT_EQ(w.flx1->TextMatrix(r, c), master().TextMatrix(r, c));
    EXPECT_EQ(w.flx1->CellCheckedAt(3, 5), 2);
    // The options from the shipped file: shown, only "AutoFocus Typing Window" ticked.
    ASSERT_EQ(w.lbxOptions->count(), opt::Count);
    EXPECT_EQ(w.lbxOptions->item(opt::HookTheTypingWindow)->text(), QStringLiteral("Hook the Typing Window"));
    for (int i = 0; i < opt::Count; ++i)
        EXPECT_EQ(w.lbxOptions->item(i)->checkState() == Qt::Checked, i == opt::AutoFocusTypingWindow) << i;
    EXPECT_FALSE(w.lbxOptions->isHidden());

    // After a master row is hidden, a fresh FloaterGridView's SetUpGrid copies the row's hidden
    // state into the floater.
    master().setRowHidden(4, true);
    FloaterGridView refresh;
    refresh.SetUpGrid();
    EXPECT_TRUE(w.flx1->RowHidden(4));
    EXPECT_FALSE(w.flx1->RowHidden(3));
}

TEST_F(BelovedMirelGraceTest, ClicksPaintTheRowInUseGreenThenRedAndTheOldRowWhite) {
    BelovedMirelGrace& w = floater();
    const QColor green(239, 255, 239), red(255, 239, 239), white(255, 255, 255);
    // The first click on row 2 makes its LFK current and turns typing on. The row turns pale
    // green, and column 5 turns bright green with check state 1.
    w.flx1_CellClick(2, 1, 1);
    EXPECT_EQ(typing.current, forms::instance<koAllXmls>().lfkOfRow(2));
    EXPECT_TRUE(typing.on);
    EXPECT_EQ(back(*w.flx1, 2, 1), green);
    EXPECT_EQ(back(*w.flx1, 2, 10), green);
    EXPECT_EQ(back(*w.flx1, 2, 5), QColor(0, 192, 0));
    EXPECT_EQ(w.flx1->CellCheckedAt(2, 5), 1);
    // A second click on the same row turns typing off. The row turns pale red, and column 5 turns
    // bright red with check state 2.
    w.flx1_CellClick(2, 1, 1);
    EXPECT_FALSE(typing.on);
    EXPECT_EQ(back(*w.flx1, 2, 3), red);
    EXPECT_EQ(back(*w.flx1, 2, 5), QColor(255, 0, 0));
    EXPECT_EQ(w.flx1->CellCheckedAt(2, 5), 2);
    // Clicking another row paints the old row white and the new row green.
    w.flx1_CellClick(5, 2, 1);
    EXPECT_EQ(back(*w.flx1, 2, 3), white);
    EXPECT_EQ(back(*w.flx1, 2, 5), white);
    EXPECT_EQ(back(*w.flx1, 5, 3), green);
    EXPECT_EQ(w.currentlySelectedRow(), 5);
    // The header row and column 0 change nothing.
    w.flx1_CellClick(0, 2, 1);
    w.flx1_CellClick(3, 0, 1);
    EXPECT_EQ(w.currentlySelectedRow(), 5);
    EXPECT_EQ(w.GetMeThatVVG_FrmBelovedMirelGrace(2), std::nullopt);
}

TEST_F(BelovedMirelGraceTest, TheOptionsListDrivesTheGridAndTheWindowAndIsSaved) {
    BelovedMirelGrace& w = floater();
    // Each option takes effect as soon as its check state changes.
    w.lbxOptions->item(opt::HideLanguages)->setCheckState(Qt::Checked);
    EXPECT_TRUE(w.flx1->ColHidden(LanguageColumn));
    w.lbxOptions->item(opt::HideHotkeysInfo)->setCheckState(Qt::Checked);
    EXPECT_TRUE(w.flx1->ColHidden(9));
    EXPECT_TRUE(w.flx1->ColHidden(10));
    w.lbxOptions->item(opt::AlwaysOnTop)->setCheckState(Qt::Checked);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    w.lbxOptions->item(opt::AlwaysOnTop)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // mnuShowHide hides the options list and saves the options.
    w.mnuShowHide->trigger();
    EXPECT_TRUE(w.lbxOptions->isHidden());
    const std::vector<Text> lines = splitLines(
        kv::test::textOfUtf16leBytes(folder.readBytes("Dored Edivuv Edori/Settings - Floater.txt")));
    std::vector<Text> values;
    // The file is a first line followed by caption and value line pairs, so the ten values stand
    // at even indices from 2.
    for (std::size_t i = 2; i < lines.size(); i += 2)
        values.push_back(lines[i]);
    EXPECT_EQ(values, (std::vector<Text>{u"0", u"0", u"1", u"1", u"0", u"0", u"0", u"1", u"0", u"0"}));
    // A hooking refusal in all-applications mode unticks the item again.
    w.lbxOptions->item(opt::HookTheTypingWindow)->setCheckState(Qt::Checked);
    EXPECT_EQ(w.lbxOptions->item(opt::HookTheTypingWindow)->checkState(), Qt::Unchecked);
    ASSERT_EQ(boxes.shown.size(), 1u);
}

TEST_F(BelovedMirelGraceTest, WithFewerThanSevenLfksTheGridShowsExactlyTheDataRows) {
    // With three data rows, the floater grid keeps exactly four rows. Its height in twips matches
    // three data rows within one pixel's worth of twips, and the list sits below the grid inside
    // the window.
    master().setRows(4);
    BelovedMirelGrace& w = floater();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.flx1->Rows(), 4);
    EXPECT_NEAR(w.flx1->Height(), GridContentHeight(*w.flx1, 3), w.flx1->twipsPerPixel());
    EXPECT_EQ(w.flx1->BottomRow(), 3);
    EXPECT_GE(w.lbxOptions->y(), w.flx1->y() + w.flx1->height());
    EXPECT_LE(w.lbxOptions->geometry().bottom(), w.centralWidget()->height());
    // The list never narrower than its minimum.
    EXPECT_GE(w.lbxOptions->width(), 2100 / w.flx1->twipsPerPixel());
}

TEST_F(BelovedMirelGraceTest, TheHintComesOnceAndOnlyInSingleApplicationMode) {
    BelovedMirelGrace& w = floater();
    typing.single = true;
    // The first click in single-application mode shows the hint, and the second click shows
    // nothing more.
    w.flx1_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(startsWith(boxes.shown[0].text, u"For Grid-based 'focused, single-application' typing"));
    w.flx1_Click();
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(BelovedMirelGraceTest, ClosingHidesAndUndoesTheHookUntilTheShutdown) {
    BelovedMirelGrace& w = floater();
    typing.single = true;
    typing.candidate = 12;
    w.show();
    // Hooking in single-application mode relabels the item and sets a hook target on the typing
    // side.
    w.lbxOptions->item(opt::HookTheTypingWindow)->setCheckState(Qt::Checked);
    EXPECT_EQ(w.lbxOptions->item(opt::HookTheTypingWindow)->text(), QStringLiteral("Typing Window Hooked"));
    EXPECT_EQ(typing.target, 13u);
    // Closing before a shutdown only hides the window. It also unticks the hook item, restores its
    // caption and clears the target to 0.
    w.close();
    EXPECT_TRUE(forms::isLoaded<BelovedMirelGrace>());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.lbxOptions->item(opt::HookTheTypingWindow)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.lbxOptions->item(opt::HookTheTypingWindow)->text(), QStringLiteral("Hook the Typing Window"));
    EXPECT_EQ(typing.target, 0u);
}

TEST_F(BelovedMirelGraceTest, SpaceOnTheSelectedCellChoosesTheRow) {
    BelovedMirelGrace& w = floater();
    w.show();
    w.activateWindow();
    w.flx1->setFocus();
    w.flx1->setRow(3);
    w.flx1->setCol(5);
    // Space on the selected column acts as a click on that row, turning typing on.
    QTest::keyClick(w.flx1, Qt::Key_Space);
    EXPECT_EQ(w.currentlySelectedRow(), 3);
    EXPECT_TRUE(typing.on);
    EXPECT_EQ(w.flx1->CellCheckedAt(3, 5), 1);
}

TEST_F(BelovedMirelGraceTest, TabLeavesTheGridForTheOptionsWhichSpaceTicks) {
    BelovedMirelGrace& w = floater();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.flx1->setFocus();
    QTest::keyClick(w.flx1, Qt::Key_Tab);
    ASSERT_TRUE(w.lbxOptions->hasFocus());
    w.lbxOptions->setCurrentRow(0);
    // From row 0, pressing Down HideLanguages times reaches that item, and Space ticks it.
    for (int i = 0; i < opt::HideLanguages; ++i)
        QTest::keyClick(w.lbxOptions, Qt::Key_Down);
    QTest::keyClick(w.lbxOptions, Qt::Key_Space);
    EXPECT_TRUE(w.flx1->ColHidden(LanguageColumn));
    // Shift+Tab returns focus from the options list to the grid.
    QTest::keyClick(w.lbxOptions, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(w.flx1->hasFocus());
}

} // namespace
} // namespace kv::lfk::test
