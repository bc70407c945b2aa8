/*
 * Paints the grid's column header so that header cells merged across columns show as one cell,
 * then draws each column's sort arrow. paintSection draws the cell through paintCell and then adds
 * the arrow. paintCell asks the grid for the merged range and paints the whole span clipped to one
 * section, so each section of a span repaints only its own slice.
 */
#include "widgets/flex_header.h"

#include "base/failure.h"

#include <QPainter>
#include <QPolygonF>

namespace kv::widgets {

namespace {

// Draws each arrow direction once into a function-local cache (index 1 up, 0 down) and returns
// that pixmap on later calls.
QPixmap sortArrowPixmap(bool up) {
    static QPixmap cache[2];
    QPixmap& pm = cache[up ? 1 : 0];
    if (pm.isNull()) {
        const qreal w = SortArrowWidthPx, h = SortArrowHeightPx;
        pm = QPixmap(SortArrowWidthPx, SortArrowHeightPx);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x40, 0x40, 0x40));
        const QPolygonF tri = up ? QPolygonF({QPointF(0, h), QPointF(w, h), QPointF(w / 2, 0)})
                                 : QPolygonF({QPointF(0, 0), QPointF(w, 0), QPointF(w / 2, h)});
        p.drawPolygon(tri);
    }
    return pm;
}

} // namespace

void FlexHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    paintCell(painter, rect, logicalIndex);
    painter->restore();
    // The sort arrow sits at the right of its cell, where AutoSize leaves room for it.
    const int col = logicalIndex + g_->d->hc();
    if (col >= g_->d->nCols()) return;
    if (const int arrow = g_->d->C(col).sortArrow; arrow != 0) {
        const QPoint at(rect.right() + 1 - SortArrowMarginPx - SortArrowWidthPx,
                        rect.top() + (rect.height() - SortArrowHeightPx) / 2);
        painter->drawPixmap(at, sortArrowPixmap(arrow == 1));
    }
}

void FlexHeader::paintCell(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const int hc = g_->d->hc();
    FlexGrid::CellRange m{0, logicalIndex + hc, 0, logicalIndex + hc};
    skipOnFailure([&] { m = g_->MergedRange(0, logicalIndex + hc); });
    // first and last are the span's end sections, with first clamped at 0. Example: with hc() 1
    // and merged columns 2 to 5, section 3 gets first 1 and last 4; it is painted with section 1's
    // label across sections 1 to 4, clipped to its own rect.
    const int first = std::max(0, m.col - hc), last = m.colSel - hc;
    if (last <= first || first > logicalIndex) return QHeaderView::paintSection(painter, rect, logicalIndex);
    const int x1 = sectionViewportPosition(first);
    const int x2 = sectionViewportPosition(last) + sectionSize(last);
    painter->save();
    painter->setClipRect(rect);
    QHeaderView::paintSection(painter, QRect(x1, rect.top(), x2 - x1, rect.height()), first);
    painter->restore();
}

} // namespace kv::widgets
