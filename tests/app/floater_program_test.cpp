// The floater in the program: with the program's links installed, a click in the floater switches
// typing through the typing side, and the hotkey toggles it through the floater's selection. The
// LFK windows together as a person uses them: the typing main window, the real floater and the real
// finalizer, with real mouse events on their grids.
#include "app/program_links.h"
#include "core/data_folders.h"
#include "engine/the_engine.h"
#include "lfk/lfk_master_list.h"
#include "lfk/lfk_screen_settings.h"
#include "lfk/ui/finalizer_window.h"
#include "lfk/ui/floater_window.h"
#include "platform/message_box.h"
#include "platform/sim/sim_desktop.h"
#include "program_on_data_copy.h"
#include "support/build_paths.h"
#include "support/close_typing_windows.h"
#include "support/temp_program_folder.h"
#include "translit_tools/ui/neo_transliterator_window.h"
#include "typing/typing_on_off.h"
#include "typing/typing_state.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kv::typing {
namespace {

constexpr int SelectedColumn = 5; // the floater's "Selected" check boxes

// Typing on and off reads through the typing main window, which creates it: the windows are closed
// after each test.
class FloaterInTheProgram : public test::ProgramOnDataCopy {
  protected:
    FloaterInTheProgram() {
        SetTypingDataFolders();
        desk.addApplication(u"Edit", u"Notes - Editor");
    }

    BelovedMirel& main() { return forms::instance<BelovedMirel>(); }
    lfk::BelovedMirelGrace& floaterWindow() { return forms::instance<lfk::BelovedMirelGrace>(); }
    lfk::koAllXmls& finalizer() { return forms::instance<lfk::koAllXmls>(); }

    static QPoint cellCentre(widgets::FlexGrid& grid, int row, int col) {
        grid.setTopRow(std::max(row - 1, 1));
        grid.setRow(row);
        grid.setCol(col);
        const int tpp = grid.twipsPerPixel();
        return {grid.CellLeft() / tpp + grid.CellWidth() / tpp / 2,
                grid.CellTop() / tpp + grid.CellHeight() / tpp / 2};
    }
    static void click(widgets::FlexGrid& grid, int row, int col) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
    }
    // Whether a cell's text can be read whole: every line as wide as its column allows, and all
    // its lines within the rows it spans (a merged cell spans the rows below it with the same text).
    static void expectReadable(const widgets::FlexGrid& grid, int row, int col, const char* where) {
        const int hr = grid.FixedRows() > 0 ? 1 : 0, hc = grid.FixedCols() > 0 ? 1 : 0;
        const QVariant cellFont = grid.model()->index(row - hr, col - hc).data(Qt::FontRole);
        const QFontMetrics fm(cellFont.isValid() ? cellFont.value<QFont>() : grid.font());
        const QString text = QString::fromStdU16String(grid.TextMatrix(row, col)).remove(QLatin1Char('\r'));
        ASSERT_FALSE(text.isEmpty()) << where;
        const QStringList lines = text.split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        const int tpp = grid.twipsPerPixel();
        EXPECT_LE(widest + 6, grid.ColWidth(col) / tpp) << where << ": " << text.toStdString();
        int height = 0;
        for (int r = row; r < grid.Rows() && grid.TextMatrix(r, col) == grid.TextMatrix(row, col); ++r)
            height += grid.RowHeight(r) / tpp;
        EXPECT_LE(int(lines.size()) * fm.lineSpacing(), height) << where << ": " << text.toStdString();
    }
    // The rows of a grid painted other than white.
    static std::vector<int> colouredRows(const widgets::FlexGrid& grid) {
        std::vector<int> rows;
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.CellBackColorAt(r, 1) != QColor(255, 255, 255)) rows.push_back(r);
        return rows;
    }
    std::vector<int> tickedFloaterRows() {
        std::vector<int> rows;
        for (int r = 1; r < floaterWindow().flx1->Rows(); ++r)
            if (floaterWindow().flx1->CellCheckedAt(r, SelectedColumn) == 1) rows.push_back(r);
        return rows;
    }
};

TEST_F(FloaterInTheProgram, AClickSwitchesTypingOnAndTheHotkeyOffThroughTheFloater) {
    lfk::BelovedMirelGrace& floater = forms::instance<lfk::BelovedMirelGrace>();
    EXPECT_NE(state.targets.FloaterWindowHandle, 0u);
    // The main window's start-up selection chooses the row without switching typing.
    state.busy.set(Busy::SelectingStartingRow, true);
    floater.flx1_CellClick(2, 1, 1);
    state.busy.set(Busy::SelectingStartingRow, false);
    EXPECT_EQ(state.CurrentLfk(), u"Tamil-TSCII-PhoneticTransliteration");
    EXPECT_EQ(state.hooks.TypingHookHandle, 0u);
    floater.flx1_CellClick(1, 1, 1);
    EXPECT_EQ(state.CurrentLfk(), engine::BuiltInTamilLfk);
    EXPECT_NE(state.hooks.TypingHookHandle, 0u);
    EXPECT_EQ(floater.look(1), lfk::RowLook::Chosen);
    // The typing side reads the floater's row and hidden rows.
    TypingOnOffSwitch typingSwitch;
    EXPECT_EQ(typingSwitch.currentlySelectedRow(), 1);
    EXPECT_FALSE(typingSwitch.isFloaterRowHidden(1));

    GlobalHotkeyPressed();
    EXPECT_EQ(state.hooks.TypingHookHandle, 0u);
    EXPECT_EQ(floater.look(1), lfk::RowLook::SwitchedOff);
    EXPECT_EQ(floater.flx1->CellCheckedAt(1, 5), 2);
    GlobalHotkeyPressed();
    EXPECT_NE(state.hooks.TypingHookHandle, 0u);
    EXPECT_EQ(floater.look(1), lfk::RowLook::Chosen);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FloaterInTheProgram, BothGridsShowTheOneSelectedRowAfterAFinalizerClickSwitchesTypingOff) {
    main().show();
    lfk::koAllXmls& fin = finalizer();
    fin.cbxUpto->setCurrentIndex(fin.cbxUpto->findText(QStringLiteral("5")));
    fin.cbxUpto_Click();
    floaterWindow().show();
    floaterWindow().flx1_CellClick(5, 1, 1);
    ASSERT_TRUE(state.hooks.typingOn());
    EXPECT_EQ(colouredRows(*floaterWindow().flx1), std::vector<int>{5});
    EXPECT_EQ(colouredRows(*main().flx1), std::vector<int>{5});
    EXPECT_EQ(tickedFloaterRows(), std::vector<int>{5});

    fin.show();
    click(*fin.flx1, 3, lfk::LanguageColumn);
    EXPECT_FALSE(state.hooks.typingOn());
    for (const widgets::FlexGrid* grid : {floaterWindow().flx1, main().flx1}) {
        EXPECT_EQ(colouredRows(*grid), std::vector<int>{1});
        EXPECT_EQ(grid->CellBackColorAt(1, 1), QColor(0xFF, 0xEF, 0xEF));
    }
    EXPECT_TRUE(tickedFloaterRows().empty());
    // A repaint of the floater's rows (its next choice) brings no stale look back.
    floaterWindow().flx1_CellClick(1, 1, 1);
    EXPECT_TRUE(state.hooks.typingOn());
    EXPECT_EQ(colouredRows(*floaterWindow().flx1), std::vector<int>{1});
    EXPECT_EQ(colouredRows(*main().flx1), std::vector<int>{1});
    EXPECT_EQ(tickedFloaterRows(), std::vector<int>{1});
    for (const auto& b : boxes.shown)
        ADD_FAILURE() << kv::toUtf8(b.text);
}

TEST_F(FloaterInTheProgram, LoadingAChoiceNeverSavedSaysSoOnceAndKeepsTheList) {
    main();
    lfk::koAllXmls& fin = finalizer();
    const Text firstRow = fin.lfkOfRow(1);
    fin.mnuLoad[5]->menu()->actions()[2]->trigger(); // "My Choice 3"
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"'My Choice 3' has not been saved yet"), Text::npos);
    EXPECT_EQ(fin.lfkOfRow(1), firstRow);

    // Saved, it loads without a word.
    boxes.shown.clear();
    fin.mniSaveChoice_Click(3);
    fin.mniLoadChoice_Click(3);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(fin.lfkOfRow(1), firstRow);
}

TEST_F(FloaterInTheProgram, TheFinalizersSmallestSizeHoldsWhileResizing) {
    main();
    lfk::koAllXmls& fin = finalizer();
    fin.show();
    fin.resize(500, 200);
    EXPECT_EQ(fin.size(), QSize(lfk::FinalizerMinWidthPx, lfk::FinalizerMinHeightPx));
    fin.resize(1000, 400);
    EXPECT_EQ(fin.size(), QSize(1000, 400));
}

TEST_F(FloaterInTheProgram, TheHelpNotesAndTheHotkeyCellsAreReadableInTheThreeGrids) {
    BelovedMirel& w = main();
    w.show();
    floaterWindow().show();
    finalizer().show();
    for (int row : {1, 3, 12})
        expectReadable(*w.flx1, row, MainGridHelpColumn, "main window, help");
    expectReadable(*w.flx1, 1, lfk::HotkeyKeyColumn, "main window, hotkey");
    expectReadable(*floaterWindow().flx1, 1, lfk::HotkeyKeyColumn, "floater, hotkey");
    expectReadable(*finalizer().flx1, 1, lfk::HotkeyKeyColumn, "finalizer, hotkey");
}

// A map LFK used from the floater (on, then off) has no say in the Neo Transliterator, whose words
// go through the engine's built-in Tamil entry; typing keeps the LFK chosen.
TEST_F(FloaterInTheProgram, TheNeoTransliteratorTypesTamilAfterAMapLfkWasUsed) {
    BelovedMirel& w = main();
    lfk::BelovedMirelGrace& floater = floaterWindow();
    int hindi = 0;
    for (int r = 1; r < floater.flx1->Rows() && hindi == 0; ++r)
        if (finalizer().lfkOfRow(r).find(u"Hindi") != Text::npos) hindi = r;
    ASSERT_GT(hindi, 0);
    floater.flx1_CellClick(hindi, 1, 1);
    ASSERT_TRUE(state.hooks.typingOn());
    ASSERT_NE(state.CurrentLfk().find(u"Hindi"), Text::npos) << toUtf8(state.CurrentLfk());
    QTest::qWait(0); // the map is read once the click is handled
    floater.flx1_CellClick(hindi, 1, 1);
    ASSERT_FALSE(state.hooks.typingOn());
    const std::int16_t language = engine::GetTypingLanguage();
    ASSERT_NE(language, 0);

    w.mniTools[4]->trigger(); // "Neo Transliterator"
    ASSERT_TRUE(forms::isLoaded<translit::kobest>());
    translit::kobest& neo = forms::instance<translit::kobest>();
    QTest::keyClicks(neo.rtbnw, QStringLiteral("amma vaNakkam "));
    EXPECT_EQ(neo.rtbnw->text(), u"\u0B85\u0BAE\u0BCD\u0BAE \u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD ");
    EXPECT_EQ(engine::GetTypingLanguage(), language);
    EXPECT_NE(state.CurrentLfk().find(u"Hindi"), Text::npos);
    forms::unload<translit::kobest>();
}

// Tab walks the main window in the screen's order: the grid before the pictures below it, and the
// option pair as one stop on its chosen option.
TEST_F(FloaterInTheProgram, TabWalksTheMainWindowInTheScreensOrder) {
    BelovedMirel& w = main();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Rovash1->setCurrentIndex(0);
    w.chbHotkey[1]->setFocus(Qt::TabFocusReason);
    QWidget* const chosenOption =
        w.optHookingType[1]->isChecked() ? w.optHookingType[1] : w.optHookingType[2];
    QWidget* const otherOption =
        chosenOption == w.optHookingType[1] ? w.optHookingType[2] : w.optHookingType[1];
    std::vector<QWidget*> stops{w.chbHotkey[1]};
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == w.chbHotkey[1]) break;
        stops.push_back(QApplication::focusWidget());
    }
    const auto at = [&](QWidget* control) {
        return int(std::find(stops.begin(), stops.end(), control) - stops.begin());
    };
    const int end = int(stops.size());
    for (QWidget* control : std::initializer_list<QWidget*>{w.flx1, w.cmdLfkSettings, w.labwLfksShifter,
                                                            w.imgHelp[1], w.imgDirectTyper[1], w.cmbThemes})
        ASSERT_LT(at(control), end) << qPrintable(control->objectName());
    EXPECT_LT(at(w.flx1), at(w.imgHelp[1]));
    EXPECT_LT(at(w.labwLfksShifter), at(w.imgHelp[1]));
    EXPECT_LT(at(w.imgHelp[1]), at(w.imgDirectTyper[1]));
    EXPECT_LT(at(w.imgDirectTyper[1]), at(w.cmbThemes));
    for (std::size_t chosen : {std::size_t(2), std::size_t(1)}) {
        w.optHookingType[chosen]->setChecked(true);
        EXPECT_EQ(w.optHookingType[chosen]->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        EXPECT_EQ(w.optHookingType[3 - chosen]->focusPolicy() & Qt::TabFocus, 0);
    }
    EXPECT_LT(at(chosenOption), end);
    EXPECT_EQ(at(otherOption), end);
}

} // namespace
} // namespace kv::typing
