#include "lfk/lfk_grid_editing.h"

#include "base/failure.h"
#include "base/whole_number.h"
#include "core/list_search.h"
#include "core/shell_open.h"
#include "lfk/lfk_views.h"

#include <algorithm>

namespace kv::lfk {

namespace {

constexpr int SortAscending = 1;
constexpr int SortDescending = 2;

} // namespace

Text finalizerHelpAddress() {
    return sitePage(u"kopp.php#finalizer");
}

void LfkGridEditing::wait(int milliseconds, bool processEvents) {
    if (pause) skipOnFailure([&] { pause(milliseconds, processEvents); });
}

void LfkGridEditing::moveRow(int row, int position) {
    list_.flx1.setRowPosition(row, position);
}

void LfkGridEditing::ShowUpto() {
    LfkGrid& g = list_.flx1;
    int count = 0, rows = 0;
    skipOnFailure([&] { count = list_.ShowUptoCount(); });
    skipOnFailure([&] { rows = g.Rows(); });
    int stop = 0;
    for (int r = 1; r < rows; ++r) {
        skipOnFailure([&] { g.setRowHidden(r, false); });
        if (r < 10) skipOnFailure([&] { g.setCellComboCueAt(r, HotkeyDigitColumn, 1); });
        stop = r;
        if (r == count) break;
    }
    for (int r = stop + 1; r < rows; ++r)
        skipOnFailure([&] { g.setRowHidden(r, true); });
    if (!list_.finalizedJustLoaded) list_.SaveLfkList(u"Intermediate");
    list_.finalizedJustLoaded = false;
    RefreshLfkViews();
}

void LfkGridEditing::GoToLfk() {
    LfkGrid& g = list_.flx1;
    skipOnFailure([&] { g.setSelectionMode(3); });
    int found = -1;
    skipOnFailure([&] {
        const int sel = list_.cbxGoTo.curSel();
        const Text number = sel < 0 ? Text() : list_.cbxGoTo.itemText(sel);
        for (int r = 1; r < g.Rows() && found < 0; ++r)
            if (equalsFolded(g.TextMatrix(r, NoColumn), number)) found = r;
    });
    skipOnFailure([&] { g.setTopRow(found - 1); });
    // The row found becomes the current row even where the view cannot put the row above it at the
    // top (row 1, the last rows); without one, the row below the top row.
    skipOnFailure([&] { g.setRow(found > 0 ? found : g.TopRow() + 1); });
}

void LfkGridEditing::Finalize() {
    list_.SaveLfkList(u"Finalized");
    RefreshLfkViews();
}

bool LfkGridEditing::BeforeEdit(int row, int col) {
    LfkGrid& g = list_.flx1;
    try {
        if (col == HotkeyDigitColumn) {
            const Text text = g.TextMatrix(row, col);
            if (leadingNumberOf(text) < 10) {
                hotkeyBeforeEdit = text;
                return true;
            }
        }
        if (col == MoveToColumn) {
            // The list opens with its blank first entry over the cell's button, so a click that
            // only opens and closes it picks no number.
            std::vector<Text> numbers{Text()};
            for (int n = 1; n < g.Rows(); ++n)
                numbers.push_back(numberText(n));
            g.setColComboItems(MoveToColumn, join(numbers, u"|"));
            return true;
        }
    } catch (...) {
    }
    return false;
}

void LfkGridEditing::AfterEdit(int row, int col) {
    LfkGrid& g = list_.flx1;
    if (col == HotkeyDigitColumn) {
        skipOnFailure([&] {
            const Text digit = g.TextMatrix(row, col);
            for (int r = 1; r < g.Rows(); ++r) {
                if (r == row || g.TextMatrix(r, col) != digit) continue;
                g.setTextMatrix(r, col, hotkeyBeforeEdit);
                break;
            }
        });
        list_.SaveLfkList(u"Intermediate");
    } else if (col == MoveToColumn) {
        Text target;
        skipOnFailure([&] { target = g.TextMatrix(row, col); });
        if (!trimSpaces(target).empty()) {
            wait(100, false);
            skipOnFailure([&] { g.setRedraw(true); });
            skipOnFailure([&] { g.setTextMatrix(row, col, Text()); });
            skipOnFailure([&] {
                long position = 0;
                if (!wholeNumberOf(target, position))
                    throw FailureError(failure_no::TypeMismatch, u"Type mismatch");
                moveRow(row, static_cast<int>(position));
            });
        }
        list_.RenumberLfkRows();
        list_.SaveLfkList(u"Intermediate");
    }
}

void LfkGridEditing::CellCheck(int row, int col) {
    LfkGrid& g = list_.flx1;
    const bool top = col == TopColumn;
    bool ticked = false;
    skipOnFailure([&] { ticked = g.CellCheckedAt(row, top ? TopColumn : BottomColumn) == 1; });
    if (ticked) {
        skipOnFailure([&] { g.setCellCheckedAt(row, top ? BottomColumn : TopColumn, 2); });
        wait(250, true);
        skipOnFailure([&] { moveRow(row, top ? 1 : g.Rows() - 1); });
        list_.RenumberLfkRows();
    }
    list_.SaveLfkList(u"Intermediate");
}

void LfkGridEditing::CellClick(int row, int col) {
    LfkGrid& g = list_.flx1;
    switch (col) {
    case NoColumn:
        return;
    case UpColumn:
        skipOnFailure([&] {
            if (row <= 1) return;
            moveRow(row, row - 1);
            if (!g.RowIsVisible(row - 1)) g.setTopRow(g.TopRow() - 1);
        });
        list_.RenumberLfkRows();
        break;
    case DownColumn:
        skipOnFailure([&] {
            if (row < 1 || row >= g.Rows() - 1) return;
            moveRow(row, row + 1);
            if (!g.RowIsVisible(row + 1)) g.setTopRow(g.TopRow() + 1);
        });
        list_.RenumberLfkRows();
        break;
    case HelpColumn:
        skipOnFailure([] { OpenUrl(finalizerHelpAddress()); });
        break;
    case LanguageColumn:
    case FontEncodingColumn:
    case KeyboardLayoutColumn:
        if (row == 0) headerSort(col);
        break;
    default:
        break;
    }
    list_.SaveLfkList(u"Intermediate");
}

void LfkGridEditing::headerSort(int col) {
    LfkGrid& g = list_.flx1;
    skipOnFailure([&] {
        const int last = std::min(list_.ShowUptoCount(), g.Rows() - 1);
        g.setRow(1);
        // One shown row or none: nothing to order (and the header row never takes part).
        if (last >= 2) {
            g.setRowSel(last);
            const bool ascending = g.ColSortArrow(col) == SortAscending;
            g.sortRows(1, last, col, !ascending);
            g.setColSortArrow(col, ascending ? SortDescending : SortAscending);
        }
        g.setRow(1);
    });
    list_.RenumberLfkRows();
}

void LfkGridEditing::MouseDown(int mouseRow, int mouseCol) {
    if (mouseCol != NoColumn || mouseRow <= 0) return;
    dragInProgress = true;
    dragRow = mouseRow;
}

void LfkGridEditing::DragOver(int mouseRow) {
    LfkGrid& g = list_.flx1;
    if (mouseRow > 0 && mouseRow != dragRow) {
        skipOnFailure([&] {
            moveRow(dragRow, mouseRow);
            g.setCol(LanguageColumn);
            g.setRow(mouseRow);
            g.setRowSel(mouseRow);
            dragRow = mouseRow;
        });
        list_.SaveLfkList(u"Intermediate");
        list_.RenumberLfkRows();
    }
    RefreshLfkViews();
}

void LfkGridEditing::MouseUp() {
    dragInProgress = false;
    RefreshLfkViews();
}

void LfkGridEditing::clearMoveToCues() {
    hoverCues(-1, -1);
}

void LfkGridEditing::hoverCues(int mouseRow, int mouseCol) {
    LfkGrid& g = list_.flx1;
    for (int r = 1; r < g.Rows(); ++r)
        skipOnFailure([&] {
            const int cue = mouseCol == MoveToColumn && r == mouseRow ? 1 : 0;
            if (g.CellComboCueAt(r, MoveToColumn) != cue) g.setCellComboCueAt(r, MoveToColumn, cue);
        });
}

} // namespace kv::lfk
