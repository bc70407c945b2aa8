// The finalizer window: the hidden store of the master LFK list, its menus and combos, its screen
// file, and the grid editing on the real grid.
#include "core/data_folders.h"
#include "lfk/ui/finalizer_window.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "support/build_paths.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "widgets/flex_grid_delegate.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"

#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace kv::lfk::test {
namespace {

using platform::toQ;

// The typing main window as the finalizer sees it: running, or shutting down.
class TypingSide : public TypingMainWindowAccess {
  public:
    QIcon icon() override { return {}; }
    QString tag() override { return QStringLiteral("March 2024"); }
    bool closingProcessStarted() override { return closing; }
    // A test sets this to make closingProcessStarted report a shutdown; until then, closing the
    // window only hides it.
    bool closing = false;
};

// Copies the shipped data tree into a temporary program folder and points the typing data folders
// at it. For the fixture's lifetime it records message boxes and installs TypingSide as the
// main-window access.
class KoAllXmlsTest : public ::testing::Test {
  protected:
    KoAllXmlsTest() {
        // The copy must be in place before the window is first fetched, since loading reads the
        // lists and the screen file from this tree.
        std::filesystem::copy(kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori",
                              folder.rizu() / "Dored Edivuv Edori", std::filesystem::copy_options::recursive);
        SetTypingDataFolders();
    }
    // The destructor body runs before the members are destroyed, so the window is unloaded while
    // TypingSide is still installed. The next test's instance call then builds a fresh window.
    ~KoAllXmlsTest() override { forms::unload<koAllXmls>(); }

    koAllXmls& finalizer() {
        koAllXmls& w = forms::instance<koAllXmls>();
        // The editing pause hook is cleared each time the window is fetched, before a test drives
        // it.
        w.editing().pause = nullptr;
        return w;
    }
    static void choose(QComboBox* combo, const char* text) {
        const int i = combo->findText(QString::fromUtf8(text));
        ASSERT_GE(i, 0) << text;
        combo->setCurrentIndex(i);
        // Emitting activated after setting the index copies a user's pick; the window ignores a
        // bare setCurrentIndex. A failed ASSERT here only returns from choose.
        emit combo->activated(i);
    }
    // Returns the raw screen file bytes, which the tests decode as UTF-16LE.
    std::string screenFile() const { return folder.readBytes(ScreenFile); }
    std::vector<std::string> languageColumn(koAllXmls& w) const {
        std::vector<std::string> out;
        // Row 0 is the header, so element i of the result is grid row i + 1.
        for (int r = 1; r < w.flx1->Rows(); ++r)
            out.push_back(toUtf8(w.flx1->TextMatrix(r, LanguageColumn)));
        return out;
    }

    const std::string ScreenFile = "Dored Edivuv Edori/inps/Settings-Lfks-Screen.txt";
    kv::test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    TypingSide typing;
    // Members are destroyed in reverse order, so this uninstalls the service before typing is
    // destroyed.
    ScopedService<TypingMainWindowAccess> typingInstalled{setTypingMainWindowAccess, &typing};
};

// The shipped finalized list loads as a header plus 16 data rows in 12 columns. The window stays
// hidden and shows no message box.
TEST_F(KoAllXmlsTest, LoadingTheWindowFillsTheMasterListFromTheFinalizedList) {
    koAllXmls& w = finalizer();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(w.windowTitle().startsWith(
        QStringLiteral("LFK (Language + Font + Keyboard) Settings (and) Finalizer | ")));
    ASSERT_EQ(w.flx1->Rows(), 17);
    EXPECT_EQ(w.flx1->Cols(), 12);
    EXPECT_EQ(w.flx1->TextMatrix(0, HotkeyDigitColumn), u"HotKey");
    EXPECT_EQ(w.flx1->TextMatrix(0, HelpColumn), u"HELP");
    EXPECT_EQ(w.flx1->ColComboItems(HotkeyDigitColumn), u"1|2|3|4|5|6|7|8|9");
    EXPECT_EQ(w.lfkOfRow(1), u"Tamil-Unicode-PhoneticTransliteration");
    EXPECT_EQ(w.flx1->TextMatrix(4, HelpColumn), u"?");
    EXPECT_TRUE(w.flx1->CellFontBoldAt(4, HelpColumn));
    EXPECT_EQ(w.flx1->CellForeColorAt(4, HelpColumn), QColor(0, 0, 255));
    EXPECT_EQ(w.flx1->CellCheckedAt(4, TopColumn), 2);
    // Only the first nine data rows, one for each hotkey digit 1 to 9, carry the drop-down cue.
    EXPECT_EQ(w.flx1->CellComboCueAt(9, HotkeyDigitColumn), 1);
    EXPECT_EQ(w.flx1->CellComboCueAt(10, HotkeyDigitColumn), 0);
    // Upto and GoTo both follow the 16 loaded data rows.
    EXPECT_EQ(w.cbxUpto->currentText(), QStringLiteral("16"));
    EXPECT_EQ(w.cbxGoTo->count(), 16);
    EXPECT_TRUE(w.masterList().finalizedJustLoaded);
    for (int r = 1; r < w.flx1->Rows(); ++r) {
        if (w.flx1->TextMatrix(r, LanguageColumn) == u"Kannada") {
            EXPECT_EQ(w.languageIndexOfRow(r), 4);
        }
    }
    // The filters start on their catch-all items, the finders on the LFK of row 1.
    EXPECT_EQ(w.cbxFilters[1]->currentText(), QStringLiteral("All Languages"));
    // The filter's last item excludes the first language.
    EXPECT_EQ(w.cbxFilters[1]->itemText(w.cbxFilters[1]->count() - 1), QStringLiteral("Except Tamil"));
    EXPECT_EQ(w.cbxFinders[3]->currentText(), QStringLiteral("PhoneticTransliteration"));
    // The three pairs stand in a row, as wide as the grid's columns 1 to 3 and a drop-down button.
    EXPECT_EQ(w.cbxFilters[2]->x(), w.cbxFilters[1]->x() + w.cbxFilters[1]->width() + 8);
    EXPECT_EQ(w.cbxFinders[3]->x(), w.cbxFilters[3]->x());
    // ColWidth is in twips, so dividing by twipsPerPixel gives pixels, and 23 pixels are added for
    // the drop-down button. For example, 1500 twips at 15 twips per pixel gives 100 + 23 = 123
    // pixels.
    EXPECT_EQ(w.cbxFilters[2]->width(), w.flx1->ColWidth(2) / w.flx1->twipsPerPixel() + 23);
    EXPECT_GT(w.cbxUpto->x(), w.cbxFinders[3]->x() + w.cbxFinders[3]->width());
    // The language names of the filter, without its first and last items.
    const Text names =
        kv::test::textOfUtf16leBytes(folder.readBytes("Dored Edivuv Edori/inps/AllTheLangNames.txt"));
    EXPECT_TRUE(names.starts_with(u"Tamil\r\nHindi\r\n"));
    EXPECT_TRUE(names.ends_with(u"Roman"));
}

TEST_F(KoAllXmlsTest, TheMenuBarIsTheWindowsOwn) {
    koAllXmls& w = finalizer();
    // The menu bar stays inside the window instead of becoming a native global bar.
    EXPECT_FALSE(w.menuBar()->isNativeMenuBar());
    QStringList captions;
    for (QAction* a : w.menuBar()->actions())
        captions << a->text();
    // Each "|" is a separator shown as a menu entry. Counted from 1, the captions give the indices
    // mnuLoad_Click takes: 1 is Load Sorted, 5 is Load Choices, 10 is Go to Top and 11 is Go to
    // Bottom.
    EXPECT_EQ(captions.join(QLatin1Char(',')),
              QStringLiteral("Load Sorted,Load Original,Load Finalized,|,Load Choices,"
                             "Save Choices,|,FINALIZE,|,Go to Top,Go to Bottom"));
    EXPECT_EQ(w.mniLoadChoice[2]->text(), QStringLiteral("My Choice 2"));
    // Index 5 is Load Choices, whose submenu holds five choices.
    EXPECT_EQ(w.mnuLoad[5]->menu()->actions().size(), 5);
}

// Without the screen file, loading reports one message box whose tag begins "RFF" and opens at 902
// by 375 pixels.
TEST_F(KoAllXmlsTest, WithoutTheScreenFileTheWindowOpensAtItsSmallestSize) {
    std::filesystem::remove(folder.rizu() / ScreenFile);
    koAllXmls& w = finalizer();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(kv::test::reportedTags(boxes)[0].substr(0, 3), u"RFF");
    EXPECT_EQ(w.size(), QSize(902, 375));
    EXPECT_FALSE(w.isMaximized());
    // The grid fills the window but for its margins.
    w.show();
    // The margins are 8 pixels on each side and 8 pixels below the grid.
    EXPECT_EQ(w.flx1->width(), w.centralWidget()->width() - 16);
    EXPECT_EQ(w.flx1->y() + w.flx1->height(), w.centralWidget()->height() - 8);
}

TEST_F(KoAllXmlsTest, TheStoredSizeOpensAndTheRealShutdownWritesIt) {
    // The file starts with a header line, then each caption (marked by five backticks) is followed
    // by its value line, with sizes in twips.
    folder.writeBytes(ScreenFile,
                      kv::test::utf16leBytes(u"h\r\n`````Last ScreenWidth\r\n6000\r\n`````Last "
                                             u"ScreenHeight\r\n9000\r\n`````Maximized State\r\n0"));
    koAllXmls& w = finalizer();
    // 9000 twips at 15 twips per pixel gives 600 pixels of height. 6000 twips gives 400 pixels of
    // width, which is below the smallest width and is raised to 902.
    EXPECT_EQ(w.size(), QSize(902, 600));

    // Closing while the typing side runs only hides the window and writes nothing.
    w.show();
    w.resize(1000, 500);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(forms::isLoaded<koAllXmls>());
    EXPECT_EQ(&forms::instance<koAllXmls>(), &w);
    // Offset 26 skips "h\r\n" (3 units) and the width caption line (23 units), landing on the
    // stored width, which is unchanged.
    EXPECT_EQ(kv::test::textOfUtf16leBytes(screenFile()).substr(26, 4), u"6000");

    // Once the typing side reports a shutdown, close writes the current size in twips: 1000 by 500
    // pixels becomes 15000 by 7500.
    typing.closing = true;
    w.close();
    EXPECT_EQ(kv::test::textOfUtf16leBytes(screenFile()),
              u"h\r\n`````Last ScreenWidth\r\n15000\r\n`````Last ScreenHeight\r\n7500\r\n`````Maximized "
              u"State\r\n0");
}

TEST_F(KoAllXmlsTest, TheMaximizedStateIsKeptAcrossAShutdown) {
    folder.writeBytes(ScreenFile,
                      kv::test::utf16leBytes(u"h\r\n`````Last ScreenWidth\r\n6000\r\n`````Last "
                                             u"ScreenHeight\r\n9000\r\n`````Maximized State\r\n1"));
    koAllXmls& w = finalizer();
    EXPECT_TRUE(w.isMaximized());
    // A stored maximized state of 1 opens maximized and ignores the stored size. The shutdown then
    // writes the maximized size times 15 and keeps the state at 1.
    EXPECT_NE(w.size(), QSize(902, 600)); // the stored size is not applied
    typing.closing = true;
    const QSize size = w.size();
    w.close();
    EXPECT_EQ(kv::test::textOfUtf16leBytes(screenFile()),
              u"h\r\n`````Last ScreenWidth\r\n" + numberText(size.width() * 15) +
                  u"\r\n`````Last ScreenHeight\r\n" + numberText(size.height() * 15) +
                  u"\r\n`````Maximized State\r\n1");
}

TEST_F(KoAllXmlsTest, LoadingSortedResetsTheFiltersButAChoiceDoesNot) {
    koAllXmls& w = finalizer();
    // Saves the current list as choice 2 before the filter changes it.
    w.mniSaveChoice_Click(2);
    choose(w.cbxFilters[1], "Tamil");
    // Filtering to Tamil leaves four rows, and Upto follows to 4.
    EXPECT_EQ(w.cbxUpto->currentText(), QStringLiteral("4"));
    // Loading choice 2 brings back its 16 rows but leaves the filter on Tamil.
    w.mniLoadChoice_Click(2);
    EXPECT_EQ(w.cbxFilters[1]->currentText(), QStringLiteral("Tamil"));
    EXPECT_EQ(w.cbxUpto->currentText(), QStringLiteral("16"));
    // Load Sorted resets every filter to its catch-all item, and the sorted list starts with
    // Assamese.
    w.mnuLoad_Click(1);
    EXPECT_EQ(w.cbxFilters[1]->currentText(), QStringLiteral("All Languages"));
    EXPECT_EQ(w.cbxFilters[2]->currentText(), QStringLiteral("All Font Encodings"));
    EXPECT_EQ(w.lfkOfRow(1), u"Assamese-Unicode-KavirelPhonetic");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KoAllXmlsTest, CombosAnswerTheUsersChoiceOnly) {
    koAllXmls& w = finalizer();
    // Setting the index without activated changes no row.
    w.cbxFilters[1]->setCurrentIndex(w.cbxFilters[1]->findText(QStringLiteral("Hindi")));
    EXPECT_EQ(w.lfkOfRow(1), u"Tamil-Unicode-PhoneticTransliteration");
    choose(w.cbxFilters[1], "Hindi");
    EXPECT_EQ(w.lfkOfRow(1), u"Hindi-Unicode-KavirelPhonetic");
    EXPECT_FALSE(w.flx1->RowHidden(1));
    EXPECT_TRUE(w.flx1->RowHidden(2));

    // Choosing 3 in Upto hides every row past row 3.
    choose(w.cbxUpto, "3");
    for (int r = 1; r < w.flx1->Rows(); ++r)
        EXPECT_EQ(w.flx1->RowHidden(r), r > 3) << r;
}

TEST_F(KoAllXmlsTest, GoToBottomAndTopScrollTheGrid) {
    koAllXmls& w = finalizer();
    w.show();
    // Grows the grid to 40 rows so there is something to scroll; Go to Bottom must bring row 39
    // into view.
    w.flx1->setRows(40);
    for (int r = 17; r < 40; ++r)
        w.flx1->setTextMatrix(r, LanguageColumn, u"Extra");
    w.mnuLoad_Click(11);
    EXPECT_GT(w.flx1->TopRow(), 1);
    EXPECT_TRUE(w.flx1->RowIsVisible(39));
    w.mnuLoad_Click(10);
    EXPECT_EQ(w.flx1->TopRow(), 1);
}

TEST_F(KoAllXmlsTest, HeaderSortKeepsToTheFinalizedRows) {
    koAllXmls& w = finalizer();
    const std::vector<std::string> before = languageColumn(w);
    // One finalized row: no row moves, the header stays.
    w.cbxUpto->setCurrentIndex(0);
    emit w.flx1->CellClick(0, LanguageColumn, 1);
    EXPECT_EQ(languageColumn(w), before);
    EXPECT_EQ(w.flx1->TextMatrix(0, LanguageColumn), u"Language");

    w.cbxUpto->setCurrentIndex(3);
    // With index 3, only rows 1 to 4 are sorted. The first click sorts them ascending with sort
    // arrow 2, and the second click sorts them descending. Rows past 4 keep their order.
    emit w.flx1->CellClick(0, LanguageColumn, 1);
    std::vector<std::string> expected = before;
    std::sort(expected.begin(), expected.begin() + 4);
    EXPECT_EQ(languageColumn(w), expected);
    EXPECT_EQ(w.flx1->ColSortArrow(LanguageColumn), 2);
    emit w.flx1->CellClick(0, LanguageColumn, 1);
    std::sort(expected.begin(), expected.begin() + 4, std::greater<>());
    EXPECT_EQ(languageColumn(w), expected);
    EXPECT_EQ(w.flx1->TextMatrix(4, NoColumn), u"4");
}

// Choosing 3 on row 1 swaps digits with row 3, which held 3, so no digit appears twice. Row 10 has
// no digit to edit, and the language column is not editable.
TEST_F(KoAllXmlsTest, ADigitChosenInTheGridSwapsWithItsRow) {
    koAllXmls& w = finalizer();
    w.show();
    ASSERT_TRUE(w.flx1->EditCell(1, HotkeyDigitColumn));
    auto* box = qobject_cast<QComboBox*>(w.flx1->activeEditor());
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(box->findText(QStringLiteral("3")));
    // endEdit(true) commits the value chosen in the combo editor.
    w.flx1->endEdit(true);
    EXPECT_EQ(w.flx1->TextMatrix(1, HotkeyDigitColumn), u"3");
    EXPECT_EQ(w.flx1->TextMatrix(3, HotkeyDigitColumn), u"1");
    EXPECT_FALSE(w.flx1->EditCell(10, HotkeyDigitColumn));
    EXPECT_FALSE(w.flx1->EditCell(2, LanguageColumn));
}

TEST_F(KoAllXmlsTest, TabGoesAlongTheFilterRowThenTheFindRow) {
    koAllXmls& w = finalizer();
    w.show();
    w.cbxFilters[1]->setFocus();
    std::vector<QWidget*> visited{w.focusWidget()};
    // Nine Tab presses visit ten widgets, ending on the grid.
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        visited.push_back(w.focusWidget());
    }
    EXPECT_EQ(visited, (std::vector<QWidget*>{w.cbxFilters[1], w.cbxFilters[2], w.cbxFilters[3], w.cbxUpto,
                                              w.cbxFinders[1], w.cbxFinders[2], w.cbxFinders[3], w.cbxGoTo,
                                              w.cmdFinalize, w.flx1}));
}

TEST_F(KoAllXmlsTest, SpaceAndEnterOnTheArrowAndTopBottomCellsActAsTheirClick) {
    koAllXmls& w = finalizer();
    w.show();
    w.flx1->setFocus();
    const std::vector<std::string> start = languageColumn(w);
    auto pressOn = [&](int row, int col, Qt::Key key) {
        w.flx1->setRow(row);
        w.flx1->setCol(col);
        QTest::keyClick(w.flx1, key);
    };
    // Up on row 3 swaps rows 3 and 2 (result indices 2 and 1). Down on row 2 swaps them back. Top
    // moves row 5 to row 1, and Bottom moves row 1 to the last row.
    pressOn(3, UpColumn, Qt::Key_Space);
    EXPECT_EQ(languageColumn(w)[1], start[2]);
    EXPECT_EQ(languageColumn(w)[2], start[1]);
    pressOn(2, DownColumn, Qt::Key_Return);
    EXPECT_EQ(languageColumn(w), start);
    pressOn(5, TopColumn, Qt::Key_Enter);
    EXPECT_EQ(languageColumn(w)[0], start[4]);
    const std::vector<std::string> afterTop = languageColumn(w);
    pressOn(1, BottomColumn, Qt::Key_Space);
    EXPECT_EQ(languageColumn(w).back(), afterTop[0]);
    // F4 opens the hotkey digit's list, as a click on its cue does.
    pressOn(1, HotkeyDigitColumn, Qt::Key_F4);
    EXPECT_NE(qobject_cast<QComboBox*>(w.flx1->activeEditor()), nullptr);
    // endEdit(false) cancels the edit, so no digit changes.
    w.flx1->endEdit(false);
}

// Grabs the grid's viewport and, for each of rows 1 to 9, looks at the part of the digit cell left
// of the drop-down cue. At least one pixel far from that area's background shows that the digit is
// drawn there.
TEST_F(KoAllXmlsTest, TheSelectDigitsStayReadableBesideTheirDropDownButtons) {
    koAllXmls& w = finalizer();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    choose(w.cbxUpto, "16");
    widgets::FlexGrid& grid = *w.flx1;
    grid.setTopRow(1);
    const QImage shown = grid.viewport()->grab().toImage();
    for (int r = 1; r <= 9; ++r) {
        ASSERT_EQ(grid.CellComboCueAt(r, HotkeyDigitColumn), 1) << r;
        ASSERT_FALSE(grid.TextMatrix(r, HotkeyDigitColumn).empty()) << r;
        // The fixed row is the grid's header: data row r is the view's row r - 1.
        const QRect cell = grid.visualRect(grid.model()->index(r - 1, HotkeyDigitColumn));
        const QRect beside(cell.left(), cell.top(),
                           widgets::FlexGridDelegate::cueRect(cell).left() - cell.left(), cell.height());
        // Ink: pixels well apart from the cell's own background (plain or selected).
        auto grey = [&](int x, int y) {
            // Scales widget coordinates to image pixels, because the grab can be larger than the
            // widget; at a device pixel ratio of 2, both axes double.
            return qGray(shown.pixel(x * shown.width() / grid.viewport()->width(),
                                     y * shown.height() / grid.viewport()->height()));
        };
        // The background is sampled two pixels inside the area's top-left corner.
        const int background = grey(beside.left() + 2, beside.top() + 2);
        int ink = 0;
        for (int y = beside.top() + 1; y < beside.bottom(); ++y)
            for (int x = beside.left() + 1; x < beside.right(); ++x)
                if (std::abs(grey(x, y) - background) > 80) ++ink;
        EXPECT_GT(ink, 0) << "row " << r << ": its digit is hidden";
    }
}

} // namespace
} // namespace kv::lfk::test
