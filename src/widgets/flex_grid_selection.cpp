#include "widgets/flex_grid_internal.h"

#include "widgets/flex_grid_model.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace kv::widgets {

// ---- current cell and selection ----

int FlexGrid::Row() const {
    return d->row;
}
int FlexGrid::Col() const {
    return d->col;
}
int FlexGrid::RowSel() const {
    return d->rowSel;
}
int FlexGrid::ColSel() const {
    return d->colSel;
}

void FlexGrid::setRow(int row) {
    checkRow(row);
    d->row = d->rowSel = row;
    d->colSel = d->col;
    syncSelectionToView();
}
void FlexGrid::setCol(int col) {
    checkCol(col);
    d->col = d->colSel = col;
    d->rowSel = d->row;
    syncSelectionToView();
}
void FlexGrid::setRowSel(int row) {
    checkRow(row);
    d->rowSel = row;
    syncSelectionToView();
}
void FlexGrid::setColSel(int col) {
    checkCol(col);
    d->colSel = col;
    syncSelectionToView();
}
void FlexGrid::Select(int row, int col, int rowSel, int colSel) {
    checkRow(row);
    checkCol(col);
    if (rowSel < 0) rowSel = row;
    if (colSel < 0) colSel = col;
    checkRow(rowSel);
    checkCol(colSel);
    d->row = row, d->col = col, d->rowSel = rowSel, d->colSel = colSel;
    syncSelectionToView();
}

int FlexGrid::SelectionMode() const {
    return selectionMode_;
}
void FlexGrid::setSelectionMode(int mode) {
    if (mode < 0 || mode > 3) badValue();
    selectionMode_ = mode;
    setSelectionBehavior(mode == 1 ? SelectRows : mode == 2 ? SelectColumns : SelectItems);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid()) return;
    d->row = d->rowSel = gridRowOfModel(current.row());
    d->col = d->colSel = gridColOfModel(current.column());
    emit RowColChange();
}

// ---- scrolling ----

int FlexGrid::TopRow() const {
    ensureLayout();
    // The scroll bar counts whole shown rows; at its end the view aligns the last row with the
    // bottom edge, so the pixel offset would name a row above the top one.
    int skip = verticalScrollBar()->value();
    for (int r = d->hr(); r < d->nRows(); ++r) {
        if (d->R(r).hidden) continue;
        if (skip-- <= 0) return std::max(r, d->fixedRows);
    }
    return d->fixedRows;
}

void FlexGrid::setTopRow(int row) {
    checkRow(row);
    ensureLayout();
    // The scroll bar counts the shown data rows above the top one.
    int shown = 0;
    for (int r = d->hr(); r < row; ++r)
        if (!d->R(r).hidden) ++shown;
    verticalScrollBar()->setValue(shown);
}

int FlexGrid::LeftCol() const {
    ensureLayout();
    const int mc = horizontalHeader()->logicalIndexAt(0);
    return mc < 0 ? d->fixedCols : std::max(d->fixedCols, gridColOfModel(mc));
}

void FlexGrid::setLeftCol(int col) {
    checkCol(col);
    ensureLayout();
    const int mc = modelColOf(col);
    if (mc >= 0) horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(mc));
}

bool FlexGrid::RowIsVisible(int row, int mode) const {
    checkRow(row);
    if (d->R(row).hidden) return false;
    const int mr = modelRowOf(row);
    if (mr < 0) return horizontalHeader()->isVisibleTo(const_cast<FlexGrid*>(this)) || !isVisible();
    ensureLayout();
    const int y = verticalHeader()->sectionViewportPosition(mr);
    const int h = verticalHeader()->sectionSize(mr);
    const int vh = viewport()->height();
    if (mode == 1) return y >= 0 && y + h <= vh;
    return y + h > 0 && y < vh;
}

bool FlexGrid::ColIsVisible(int col) const {
    checkCol(col);
    if (d->C(col).hidden) return false;
    const int mc = modelColOf(col);
    if (mc < 0) return true;
    ensureLayout();
    const int x = horizontalHeader()->sectionViewportPosition(mc);
    const int w = horizontalHeader()->sectionSize(mc);
    return x + w > 0 && x < viewport()->width();
}

void FlexGrid::CellEnsureVisible() {
    const int mr = modelRowOf(d->row), mc = modelColOf(d->col);
    if (mr < 0 || mc < 0) return;
    ensureLayout();
    scrollTo(model_->index(mr, mc), EnsureVisible);
}

int FlexGrid::BottomRow() const {
    int last = TopRow();
    for (int r = last; r < d->nRows(); ++r) {
        if (d->R(r).hidden) continue;
        if (!RowIsVisible(r, 0)) break;
        last = r;
    }
    return last;
}

} // namespace kv::widgets
