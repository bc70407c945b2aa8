// The flex grid's column header: header cells that merge (equal neighbours in a merging header row)
// are painted as one cell, each section drawing its own part of it; a column's sort arrow is drawn
// at the right of its cell.
#pragma once

#include "widgets/flex_grid_internal.h"

#include <QHeaderView>

namespace kv::widgets {

class FlexHeader : public QHeaderView {
  public:
    FlexHeader(FlexGrid* g) : QHeaderView(Qt::Horizontal, g), g_(g) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

  private:
    void paintCell(QPainter* painter, const QRect& rect, int logicalIndex) const;
    FlexGrid* g_;
};

} // namespace kv::widgets
