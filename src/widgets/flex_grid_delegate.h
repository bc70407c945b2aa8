// The flex grid's item delegate. Editors: a drop-down list for columns with combo items, a text
// box otherwise. Painting: the focus rectangle as FocusRect asks, and the drop-down cue.
#pragma once

#include "widgets/flex_grid_internal.h"

#include <QStyledItemDelegate>

namespace kv::widgets {

class FlexGridDelegate : public QStyledItemDelegate {
  public:
    explicit FlexGridDelegate(FlexGrid* g) : QStyledItemDelegate(g), g_(g) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Where the drop-down cue of a cell is drawn, and where a click on it opens the list.
    static QRect cueRect(const QRect& cell) {
        const int w = std::min(16, cell.width());
        return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  private:
    FlexGrid* g_;
};

} // namespace kv::widgets
