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
#include "support/close_typing_windows.h"
#include "support/temp_program_folder.h"
#include "typing/typing_on_off.h"
#include "typing/typing_state.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/forms.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "kavirel_source_dir.h"
#include <filesystem>

namespace kv::typing {
namespace {

constexpr int SelectedColumn = 5; // the floater's "Selected" check boxes

class FloaterInTheProgram : public ::testing::Test {
  protected:
    FloaterInTheProgram() {
        std::filesystem::copy(KAVIREL_SOURCE_RIZU, folder.rizu(), std::filesystem::copy_options::recursive);
        SetTypingDataFolders();
        desk.addApplication(u"Edit", u"Notes - Editor");
    }
    // Typing on and off reads through the typing main window, which creates it.
    ~FloaterInTheProgram() override { test::closeTypingWindows(); }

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

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    platform::sim::SimDesktop desk;
    TypingState state;
    ScopedService<TypingState> useState{setTypingState, &state};
    engine::TransliterationEngine freshEngine;
    ScopedService<engine::TransliterationEngine> useEngine{engine::setTheEngine, &freshEngine};
    ProgramLinks links;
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

} // namespace
} // namespace kv::typing
