#include "widgets/flex_grid_internal.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

namespace kv::widgets {

// ---- frame and scroll bars ----

void FlexGrid::setScrollBars(int value) {
    if (value < 0 || value > 3) badValue();
    scrollBars_ = value;
    setHorizontalScrollBarPolicy((value & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((value & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int FlexGrid::borderPixels() const {
    switch (borderStyle_) {
    case 1:
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

void FlexGrid::setBorderStyle(int value) {
    if (value < 0 || value > 4) badValue();
    borderStyle_ = value;
    switch (value) {
    case 0:
        setFrameStyle(QFrame::NoFrame);
        break;
    case 1:
    case 2:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    case 3:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    default:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    }
    setLineWidth(std::max(1, borderPixels()));
}

int FlexGrid::FixedAlignment(int col) const {
    checkCol(col);
    return d->C(col).fixedAlign;
}
void FlexGrid::setFixedAlignment(int col, int code) {
    checkCol(col);
    if (code < -1 || code > 9) badValue();
    d->C(col).fixedAlign = code;
    cellsChanged(0, col, d->nRows() - 1, col);
}

bool FlexGrid::ColResizable(int col) const {
    checkCol(col);
    return d->C(col).resizable;
}
void FlexGrid::setColResizable(int col, bool on) {
    checkCol(col);
    d->C(col).resizable = on;
    pushCol(col);
}

int FlexGrid::ColWidthMin() const {
    return toTwips(d->colMinPx);
}
void FlexGrid::setColWidthMin(int twips) {
    d->colMinPx = std::max(0, toPx(twips));
    resyncAll();
}
int FlexGrid::ColWidthMax() const {
    return toTwips(d->colMaxPx);
}
void FlexGrid::setColWidthMax(int twips) {
    d->colMaxPx = std::max(0, toPx(twips));
    resyncAll();
}

void FlexGrid::setFontFixed(const QFont& f) {
    d->fontFixed = f;
    cellsChanged(0, 0, d->nRows() - 1, d->nCols() - 1);
}
void FlexGrid::setFocusRect(int kind) {
    if (kind < 0 || kind > 2) badValue();
    d->focusRect = kind;
    viewport()->update();
}
int FlexGrid::FocusRect() const {
    return d->focusRect;
}
void FlexGrid::setShowInfoTips(bool on) {
    d->showInfoTips = on;
}
bool FlexGrid::ShowInfoTips() const {
    return d->showInfoTips;
}

void FlexGrid::setRowSizingMode(int mode) {
    if (mode < 0 || mode > 1) badValue();
    rowSizingMode_ = mode;
}

void FlexGrid::setExtendLastCol(bool on) {
    extendLastCol_ = on;
    syncing_ = true;
    horizontalHeader()->setStretchLastSection(on);
    syncing_ = false;
    if (!on) syncView();
}

void FlexGrid::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() != QEvent::FontChange) return;
    // Rows without a height of their own follow the font.
    d->defaultRowPx = QFontMetrics(font()).height() + 4;
    for (auto& f : d->fontCache)
        f.reset();
    syncing_ = true;
    verticalHeader()->setDefaultSectionSize(d->defaultRowPx);
    syncing_ = false;
    resyncAll();
}

void FlexGrid::setAllowUserResizing(int mode) {
    if (mode < 0 || mode > 3) badValue();
    userResizing_ = mode;
    verticalHeader()->setSectionResizeMode((mode & 2) ? QHeaderView::Interactive : QHeaderView::Fixed);
    for (int c = d->hc(); c < d->nCols(); ++c)
        pushCol(c);
}

} // namespace kv::widgets
