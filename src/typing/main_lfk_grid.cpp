/*
 * Mirrors the master LFK list in the main window's grid with a help column, maps a grid click to
 * an action, and makes an LFK current through the floater's cell clicks. Row looks and the current
 * LFK belong to the floater and the typing state, and each floater step is skipped on failure.
 */
#include "typing/main_lfk_grid.h"

#include "base/failure.h"
#include "engine/the_engine.h"
#include "lfk/floater_access.h"
#include "lfk/lfk_master_list.h"
#include "typing/typing_state.h"

#include <optional>

namespace kv::typing {

Text hotkeyNoteText() {
    // Removing " and " from "''PrtScr' and " leaves "''PrtScr'", which the note names twice.
    const Text keyText = replaceAll(u"''PrtScr' and ", u" and ", u"");
    return u"If your hotkey is \r\n''PrtScr' and '1', then,\r\npress " + keyText +
           u" first, \r\nthen press '1'.\r\n\r\nDo not press '1'\r\neven while holding " + keyText +
           u".\r\n\r\nSame is the case with \r\nall the other hotkeys";
}

Text mainGridHelpText(int row) {
    return row <= 11 ? hotkeyNoteText() : Text(MoreHelpText);
}

void copyMasterListToMainGrid(const lfk::LfkGrid& master, lfk::LfkGrid& grid, bool firstSetUp) {
    // Turns redrawing back on however the copy ends; skipOnFailure keeps a failing setRedraw from
    // throwing out of the destructor.
    struct RedrawOnAgain {
        lfk::LfkGrid& g;
        ~RedrawOnAgain() {
            skipOnFailure([&] { g.setRedraw(true); });
        }
    } redrawOn{grid};
    grid.setRedraw(false);
    // The grid only grows: rows past a shorter master list keep what they held.
    if (firstSetUp || grid.Rows() < master.Rows()) grid.setRows(std::max(grid.Rows(), master.Rows()));
    for (int r = 1; r < master.Rows(); ++r) {
        grid.setRowHidden(r, master.RowHidden(r));
        for (int c = 0; c < lfk::MasterListColumns; ++c) {
            if (c < lfk::TopColumn || (c > lfk::DownColumn && c != MainGridHelpColumn))
                grid.setTextMatrix(r, c, master.TextMatrix(r, c));
            else if (c == MainGridHelpColumn && firstSetUp)
                grid.setTextMatrix(r, c, mainGridHelpText(r));
        }
    }
    // Runs after the loop on every call, so rows 1 and 2 read "Important Note" over the hotkey
    // note; the bound guards grids of fewer than three rows.
    for (int r = 1; r <= 2 && r < grid.Rows(); ++r)
        grid.setTextMatrix(r, MainGridHelpColumn, Text(ImportantNoteText));
}

long findBuiltInTamilRow(const lfk::LfkGrid& grid) {
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, lfk::LanguageColumn) + u"-" + grid.TextMatrix(r, lfk::FontEncodingColumn) +
                u"-" + grid.TextMatrix(r, lfk::KeyboardLayoutColumn) ==
            engine::BuiltInTamilLfk)
            return r;
    return -1;
}

MainGridClick mainGridClickAction(long column, long hookingType, bool hookTypingWindowTicked) {
    if (column == MainGridHelpColumn) return MainGridClick::OpenHelpPage;
    if (hookingType == 1 && !hookTypingWindowTicked) return MainGridClick::ShowSingleApplicationMessage;
    return MainGridClick::PassToFloater;
}

void SetTheStartingRowForLFKs(long lastUsedLfkRow, long startFlag, StartingRowWindow& window) {
    TypingState& st = typingState();
    auto click = [&](long row) { skipOnFailure([&] { lfk::floaterWindow().CellClick(row, 2, 1); }); };
    // After a reorder: only with typing on does it return here, clicking row 1 a second time only
    // if typing stayed on after the first click; with typing off it falls through and clicks
    // lastUsedLfkRow below.
    if (startFlag == 0) {
        skipOnFailure([&] { st.SetCurrentLfk(window.rowKey(1)); });
        // The floater owns the rows' looks; the main window's grid follows them.
        skipOnFailure([&] {
            lfk::floaterWindow().paintRow(lfk::floaterWindow().rowPrev(), lfk::RowLook::NoLongerChosen);
        });
        if (!st.hooks.typingOn())
            skipOnFailure([&] { lfk::floaterWindow().paintRow(1, lfk::RowLook::SwitchedOff); });
        skipOnFailure([] { lfk::floaterWindow().setRowPrev(1); });
        if (st.hooks.typingOn()) {
            click(1);
            if (st.hooks.typingOn()) click(1);
            return;
        }
    }
    // While the start-up row is selected, the floater's clicks only highlight it.
    std::optional<BusyFlags::Scope> selecting;
    // At start-up the scope spans both clicks, so they only highlight the row; all-applications
    // mode with Instant Typing ticked releases it first, so its one click acts fully.
    if (startFlag != 0) selecting.emplace(st.busy, Busy::SelectingStartingRow);
    bool instant = false;
    skipOnFailure([&] { instant = window.instantTypingTicked(); });
    if (st.targets.HookingType == 2 && instant) {
        selecting.reset();
        click(lastUsedLfkRow);
    } else {
        click(lastUsedLfkRow);
        click(lastUsedLfkRow);
    }
}

} // namespace kv::typing
