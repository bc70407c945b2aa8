// The flex grid's table model: the view's rows and columns are the grid's below and right of the
// header row and column. The cells stay in FlexGrid::Impl; the model answers the view from them.
#pragma once

#include "widgets/flex_grid_internal.h"

#include <QAbstractTableModel>

namespace kv::widgets {

class FlexGridModel : public QAbstractTableModel {
  public:
    explicit FlexGridModel(FlexGrid* g) : QAbstractTableModel(g), g_(g) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(0, g_->d->nRows() - g_->d->hr());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(0, g_->d->nCols() - g_->d->hc());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // What grid cell (r, c) shows in `role`, header cells included.
    QVariant cellData(int r, int c, int role) const;

    void cellsChanged(int mr1, int mc1, int mr2, int mc2) {
        if (mr1 > mr2 || mc1 > mc2 || mr2 < 0 || mc2 < 0) return;
        emit dataChanged(index(std::max(0, mr1), std::max(0, mc1)), index(mr2, mc2));
    }
    void allChanged() {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    }
    void beginInsRows(int first, int last) { beginInsertRows({}, first, last); }
    void endInsRows() { endInsertRows(); }
    void beginRemRows(int first, int last) { beginRemoveRows({}, first, last); }
    void endRemRows() { endRemoveRows(); }
    void beginInsCols(int first, int last) { beginInsertColumns({}, first, last); }
    void endInsCols() { endInsertColumns(); }
    void beginRemCols(int first, int last) { beginRemoveColumns({}, first, last); }
    void endRemCols() { endRemoveColumns(); }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void beginLayout() { emit layoutAboutToBeChanged(); }
    void endLayout() { emit layoutChanged(); }

  private:
    FlexGrid* g_;
};

} // namespace kv::widgets
