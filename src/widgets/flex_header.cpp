#include "widgets/flex_header.h"

#include "base/failure.h"

#include <QPainter>

namespace kv::widgets {

void FlexHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const int hc = g_->d->hc();
    FlexGrid::CellRange m{0, logicalIndex + hc, 0, logicalIndex + hc};
    skipOnFailure([&] { m = g_->MergedRange(0, logicalIndex + hc); });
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
