// The flex grid: construction, twips and index conversions, and keeping the view in step with the
// grid's rows and columns. The other routine groups have a file each (flex_grid_*.cpp).
#include "widgets/flex_grid.h"

#include "base/failure.h"
#include "base/twips.h"
#include "widgets/flex_grid_delegate.h"
#include "widgets/flex_grid_internal.h"
#include "widgets/flex_grid_model.h"
#include "widgets/flex_header.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace kv::widgets {

namespace flex_grid_detail {

// Raised by `checkRow` for a row outside 0 to the row count minus 1.
void badIndex() {
    throw FailureError(381, u"Invalid Row value");
}
void badValue() {
    throw FailureError(380, u"Invalid property value");
}

} // namespace flex_grid_detail

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), d(std::make_unique<Impl>()) {
    setHorizontalHeader(new FlexHeader(this));
    // With no screen, `twipsPerPixel_` keeps its initial value.
    if (QScreen* s = screen()) twipsPerPixel_ = twipsPerPixelForDpi(s->logicalDotsPerInchX());
    // The default row height is the font's line height plus 4 pixels.
    d->defaultRowPx = QFontMetrics(font()).height() + 4;
    d->rows.resize(2);
    d->cols.resize(2);
    model_ = new FlexGridModel(this);
    delegate_ = new FlexGridDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    setMouseTracking(true);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    // Tab leaves the grid for the window's next control; the arrows move between cells.
    setTabKeyNavigation(false);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    // Both headers use fixed sizes that may reach 0 and take clicks. This grid filters the events
    // of their viewports.
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setMinimumSectionSize(0);
        h->setHighlightSections(false);
        h->setSectionsClickable(true);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->viewport()->installEventFilter(this);
    }
    horizontalHeader()->setDefaultSectionSize(DefaultColWidthPx);
    verticalHeader()->setDefaultSectionSize(d->defaultRowPx);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A header click is reported as a click on grid row 0 with button 1; model column `s` is grid
    // column `s + hc`.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int s) { emit CellClick(0, s + d->hc(), 1); });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int s) { emit CellClick(s + d->hr(), 0, 1); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int s, int, int size) {
        // Resizes that the grid itself pushes while `syncing_` is set are not user resizes. The
        // stretched last column's width is not stored, because it follows the view and not the
        // user.
        if (syncing_ || (extendLastCol_ && s == model_->columnCount() - 1)) return;
        d->C(s + d->hc()).widthPx = size;
        emit AfterUserResize(-1, s + d->hc());
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int s, int, int size) {
        if (syncing_) return;
        // The new height is converted to twips for `setRowHeight`. It is applied from the event
        // loop, after the header has finished its own `sectionResized` signal.
        if (rowSizingMode_ == 1) {
            // All rows take the height the user gave one of them.
            QTimer::singleShot(0, this,
                               [this, size] { skipOnFailure([&] { setRowHeight(-1, toTwips(size)); }); });
            return;
        }
        d->R(s + d->hr()).heightPx = size;
        emit AfterUserResize(s + d->hr(), -1);
    });
    // `rowSel` and `colSel` become the corner of the selection's bounding box opposite the current
    // cell. For example, with model rows 2 to 5 selected and the current cell in row 2, `rowSel`
    // becomes 5 plus `hr`.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (syncing_) return;
        const QModelIndexList sel = selectionModel()->selectedIndexes();
        if (sel.isEmpty()) return;
        int r1 = sel.front().row(), r2 = r1, c1 = sel.front().column(), c2 = c1;
        for (const QModelIndex& i : sel) {
            r1 = std::min(r1, i.row()), r2 = std::max(r2, i.row());
            c1 = std::min(c1, i.column()), c2 = std::max(c2, i.column());
        }
        const QModelIndex cur = currentIndex();
        if (!cur.isValid()) return;
        d->rowSel = (cur.row() == r1 ? r2 : r1) + d->hr();
        d->colSel = (cur.column() == c1 ? c2 : c1) + d->hc();
    });
    setBorderStyle(1);
    syncView();
}

FlexGrid::~FlexGrid() = default;

// ---- conversions and checks ----

int FlexGrid::toPx(int twips) const {
    // Rounds half to even: at 10 twips per pixel, 25 twips gives 2 pixels and 35 twips gives 4.
    return static_cast<int>(roundHalfEven(double(twips) / twipsPerPixel_));
}
int FlexGrid::toTwips(int px) const {
    // Always a whole multiple of `twipsPerPixel_`, so pixels converted to twips and back come out
    // unchanged.
    return px * twipsPerPixel_;
}
void FlexGrid::checkRow(int row) const {
    if (row < 0 || row >= d->nRows()) badIndex();
}
void FlexGrid::checkCol(int col) const {
    if (col < 0 || col >= d->nCols()) throw FailureError(381, u"Invalid Col value");
}
int FlexGrid::modelRowOf(int row) const {
    // Grid rows below `hr` are drawn by the header, so model row 0 is grid row `hr`.
    return row - d->hr();
}
int FlexGrid::modelColOf(int col) const {
    return col - d->hc();
}
int FlexGrid::gridRowOfModel(int modelRow) const {
    return modelRow + d->hr();
}
int FlexGrid::gridColOfModel(int modelCol) const {
    return modelCol + d->hc();
}

// A widget that is not shown gets its resize event only when it is shown; the geometry that
// the scroll position depends on is wanted before that.
static void flushPendingResize(QWidget* w) {
    if (!w->testAttribute(Qt::WA_PendingResizeEvent)) return;
    QResizeEvent e(w->size(), QSize());
    QCoreApplication::sendEvent(w, &e);
    w->setAttribute(Qt::WA_PendingResizeEvent, false);
}

void FlexGrid::ensureLayout() const {
    // Sending the resize event and updating geometries change the widget, hence the cast in a
    // const method.
    auto* self = const_cast<FlexGrid*>(this);
    flushPendingResize(self);
    self->updateGeometries();
}

// A hidden header still measures the scrolled rows: its viewport must follow its geometry.
void FlexGrid::updateGeometries() {
    QTableView::updateGeometries();
    flushPendingResize(horizontalHeader());
    flushPendingResize(verticalHeader());
}

// ---- view synchronisation ----

void FlexGrid::cellsChanged(int row1, int col1, int row2, int col2) {
    if (d->mergeCellsOn()) d->mergesDirty = true;
    if (row1 == 0 && col1 == 0 && corner_) syncCorner();
    // While redraw is off, only a flag is set; `setRedraw(true)` then resends the whole model in
    // one step.
    if (!redraw_) {
        d->dataDirty = true;
        return;
    }
    const int hr = d->hr(), hc = d->hc();
    // When the range reaches into the header row, the horizontal header labels for its columns are
    // refreshed, starting no lower than model column 0.
    if (row1 < hr && d->fixedRows > 0 && col2 >= hc)
        emit model_->headerDataChanged(Qt::Horizontal, std::max(0, col1 - hc), col2 - hc);
    if (col1 < hc && d->fixedCols > 0 && row2 >= hr)
        emit model_->headerDataChanged(Qt::Vertical, std::max(0, row1 - hr), row2 - hr);
    // The range is passed in model coordinates; these are below 0 where the range takes in header
    // cells.
    model_->cellsChanged(row1 - hr, col1 - hc, row2 - hr, col2 - hc);
    // Merges are applied from the event loop and checked again then, since redraw may have been
    // turned off or the merges applied meanwhile.
    if (d->mergesDirty)
        QTimer::singleShot(0, this, [this] {
            if (redraw_ && d->mergesDirty) applyMerges();
        });
}

// Pushes one row's height and hidden flag to the view.
static void applyHeaderSection(QHeaderView* h, int section, int sizePx, bool hidden) {
    // The section is sized before it is hidden, so it has the row's size when it is shown again. A
    // section that is already hidden is left alone.
    if (hidden) {
        if (!h->isSectionHidden(section)) {
            h->resizeSection(section, sizePx);
            h->setSectionHidden(section, true);
        }
        return;
    }
    if (h->isSectionHidden(section)) h->setSectionHidden(section, false);
    if (h->sectionSize(section) != sizePx) h->resizeSection(section, sizePx);
}

// The header row and column: shown unless hidden, sized as their grid row and column.
void FlexGrid::syncHeaders() {
    // A header shows only when the grid has fixed rows or columns and its grid row 0 or column 0
    // is not hidden; its height or width then matches that row or column.
    const bool showTop = d->fixedRows > 0 && !d->R(0).hidden;
    const bool showLeft = d->fixedCols > 0 && !d->C(0).hidden;
    horizontalHeader()->setVisible(showTop);
    verticalHeader()->setVisible(showLeft);
    if (d->fixedRows > 0) horizontalHeader()->setFixedHeight(d->rowPx(0));
    if (d->fixedCols > 0) verticalHeader()->setFixedWidth(d->colPx(0));
    // The cells make room for the headers' new sizes now, not at the next resize.
    updateGeometries();
    syncCorner();
}

// Where the header row and column meet, the corner shows the text of cell (0, 0).
void FlexGrid::syncCorner() {
    const bool show = d->fixedRows > 0 && d->fixedCols > 0 && !d->R(0).hidden && !d->C(0).hidden;
    if (!show) {
        if (corner_) corner_->hide();
        return;
    }
    // The corner label is created only when it is first needed. It lets mouse events pass through
    // and is raised on every sync so that it stays above both headers.
    if (!corner_) {
        corner_ = new QLabel(this);
        corner_->setObjectName(QStringLiteral("cornerCell"));
        corner_->setAlignment(Qt::AlignCenter);
        corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    corner_->setText(shownText(d->peek(0, 0).text));
    corner_->setFont(d->fontFixed ? *d->fontFixed : font());
    // It sits inside the frame, with the size of row 0 and column 0.
    corner_->setGeometry(frameWidth(), frameWidth(), d->colPx(0), d->rowPx(0));
    corner_->show();
    corner_->raise();
}

void FlexGrid::pushRow(int row) {
    if (!redraw_) {
        d->viewDirty = true;
        return;
    }
    // Header rows are sized through `syncHeaders` rather than as a section.
    if (row < d->hr()) return syncHeaders();
    // The previous `syncing_` is restored rather than cleared, so it stays set while `syncView`
    // calls this.
    const bool was = syncing_;
    syncing_ = true;
    applyHeaderSection(verticalHeader(), modelRowOf(row), d->rowPx(row), d->R(row).hidden);
    syncing_ = was;
}

void FlexGrid::pushCol(int col) {
    if (!redraw_) {
        d->viewDirty = true;
        return;
    }
    if (col < d->hc()) return syncHeaders();
    const bool was = syncing_;
    syncing_ = true;
    const int section = modelColOf(col);
    applyHeaderSection(horizontalHeader(), section, d->colPx(col), d->C(col).hidden);
    const bool stretched = extendLastCol_ && section == model_->columnCount() - 1;
    // A column is user-resizable only when bit 0 of `userResizing_` is set and the column allows
    // it. The stretched last column keeps whatever mode it has.
    const auto mode =
        (userResizing_ & 1) && d->C(col).resizable ? QHeaderView::Interactive : QHeaderView::Fixed;
    if (!stretched && horizontalHeader()->sectionResizeMode(section) != mode)
        horizontalHeader()->setSectionResizeMode(section, mode);
    syncing_ = was;
}

void FlexGrid::resyncAll() {
    if (redraw_)
        syncView();
    else
        d->viewDirty = true;
}

// Headers first, then every column and row section, then merges and the selection; `syncing_`
// stops the header signals from taking these changes as user resizes.
void FlexGrid::syncView() {
    syncing_ = true;
    syncHeaders();
    for (int c = d->hc(); c < d->nCols(); ++c)
        pushCol(c);
    for (int r = d->hr(); r < d->nRows(); ++r)
        pushRow(r);
    syncing_ = false;
    d->viewDirty = false;
    if (d->mergesDirty || d->mergeCellsOn()) applyMerges();
    syncSelectionToView();
}

void FlexGrid::syncSelectionToView() {
    if (!redraw_) {
        d->viewDirty = true;
        return;
    }
    syncing_ = true;
    const int hr = d->hr(), hc = d->hc();
    // The current cell in model coordinates. A cell in the header rows or columns gives a negative
    // value and clears the selection.
    const int r = d->row - hr, c = d->col - hc;
    QItemSelectionModel* sm = selectionModel();
    if (r >= 0 && c >= 0 && r < model_->rowCount() && c < model_->columnCount()) {
        const QModelIndex cur = model_->index(r, c);
        sm->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
        // The start is clamped to 0 so that a selection reaching into the headers begins at the
        // first model cell. For example, with `hr` 1, `row` 3 and `rowSel` 0, the rows run from 0
        // to 2.
        const int r1 = std::max(0, std::min(d->row, d->rowSel) - hr), r2 = std::max(d->row, d->rowSel) - hr;
        const int c1 = std::max(0, std::min(d->col, d->colSel) - hc), c2 = std::max(d->col, d->colSel) - hc;
        if (r2 >= 0 && c2 >= 0)
            sm->select(QItemSelection(model_->index(r1, c1), model_->index(r2, c2)),
                       QItemSelectionModel::ClearAndSelect);
    } else {
        sm->clearSelection();
    }
    syncing_ = false;
}

// Turning redraw on replays what was deferred, in this order: view shape, cell data, merges,
// selection. Only then is painting turned back on and the viewport repainted.
void FlexGrid::setRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    if (!on) {
        setUpdatesEnabled(false);
        return;
    }
    if (d->viewDirty) syncView();
    if (d->dataDirty) {
        model_->allChanged();
        d->dataDirty = false;
    }
    if (d->mergesDirty) applyMerges();
    syncSelectionToView();
    setUpdatesEnabled(true);
    viewport()->update();
}

void FlexGrid::afterShapeChange() {
    // After the shape changes, the cursor and the selection end are clamped to the last row and
    // column. For example, row 7 becomes row 3 when the grid shrinks to 4 rows, and 0 when there
    // are no rows.
    if (d->row >= d->nRows()) d->row = std::max(0, d->nRows() - 1);
    if (d->rowSel >= d->nRows()) d->rowSel = std::max(0, d->nRows() - 1);
    if (d->col >= d->nCols()) d->col = std::max(0, d->nCols() - 1);
    if (d->colSel >= d->nCols()) d->colSel = std::max(0, d->nCols() - 1);
    d->mergesDirty = d->mergeCellsOn();
    resyncAll();
}

} // namespace kv::widgets
