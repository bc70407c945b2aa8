#include "widgets/flex_grid_model.h"

#include "base/failure.h"
#include "base/grid_sort_order.h"
#include "platform/qt/qt_text.h"

#include <QFontMetrics>

namespace kv::widgets {

using platform::fromQ;
using platform::toQ;

namespace {

Qt::Alignment qtAlignment(int code, bool numeric) {
    switch (code) {
    case flex_align::LeftTop:
        return Qt::AlignLeft | Qt::AlignTop;
    case flex_align::LeftCenter:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case flex_align::LeftBottom:
        return Qt::AlignLeft | Qt::AlignBottom;
    case flex_align::CenterTop:
        return Qt::AlignHCenter | Qt::AlignTop;
    case flex_align::CenterCenter:
        return Qt::AlignCenter;
    case flex_align::CenterBottom:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case flex_align::RightTop:
        return Qt::AlignRight | Qt::AlignTop;
    case flex_align::RightCenter:
        return Qt::AlignRight | Qt::AlignVCenter;
    case flex_align::RightBottom:
        return Qt::AlignRight | Qt::AlignBottom;
    default:
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

} // namespace

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    return cellData(index.row() + g_->d->hr(), index.column() + g_->d->hc(), role);
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation o, int role) const {
    auto& d = *g_->d;
    if (o == Qt::Horizontal) {
        if (d.fixedRows == 0 || section + d.hc() >= d.nCols()) return {};
        return cellData(0, section + d.hc(), role);
    }
    if (d.fixedCols == 0 || section + d.hr() >= d.nRows()) return {};
    return cellData(section + d.hr(), 0, role);
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    auto& d = *g_->d;
    const int r = index.row() + d.hr(), c = index.column() + d.hc();
    const bool fixed = r < d.fixedRows || c < d.fixedCols;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (!fixed) f |= Qt::ItemIsSelectable;
    if (!fixed && g_->allowEditing_) f |= Qt::ItemIsEditable;
    if (!fixed && g_->CellCheckedAt(r, c) != 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool FlexGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    auto& d = *g_->d;
    const int r = index.row() + d.hr(), c = index.column() + d.hc();
    return skipOnFailure([&] {
        if (role == Qt::CheckStateRole) {
            const bool on = value.toInt() == Qt::Checked;
            g_->setCellCheckedAt(r, c, on ? 1 : 2);
            emit g_->CellCheck(r, c);
        } else if (role == Qt::EditRole) {
            g_->setTextMatrix(r, c, fromQ(value.toString()));
            d.editCommitted = true;
        }
    });
}

QVariant FlexGridModel::cellData(int r, int c, int role) const {
    auto& d = *g_->d;
    if (r >= d.nRows() || c >= d.nCols()) return {};
    const RowData& rd = d.R(r);
    const Cell& cell = d.peek(r, c);
    const CellStyle& st = d.styles[cell.style];
    const bool fixed = r < d.fixedRows || c < d.fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        return shownText(g_->dataSource_ ? toQ(g_->TextMatrix(r, c)) : cell.text);
    case Qt::EditRole:
        if (g_->dataSource_) return toQ(g_->TextMatrix(r, c));
        return cell.text;
    case Qt::FontRole: {
        if (fixed && d.fontFixed) return st.fontOver(*d.fontFixed);
        if (!st.hasFont()) return {};
        auto& cached = d.fontCache[cell.style];
        if (!cached) cached = st.fontOver(g_->font());
        return *cached;
    }
    case Qt::ForegroundRole:
        if (st.fore.isValid()) return st.fore;
        if (fixed && d.foreColorFixed.isValid()) return d.foreColorFixed;
        if (!fixed && d.foreColor.isValid()) return d.foreColor;
        return {};
    case Qt::BackgroundRole:
        if (st.back.isValid()) return st.back;
        if (fixed && d.backColorFixed.isValid()) return d.backColorFixed;
        if (!fixed && d.backColor.isValid()) return d.backColor;
        // Fixed rows below the header row scroll with the data but keep the fixed look.
        if (fixed) return g_->palette().color(QPalette::Button);
        return {};
    case Qt::TextAlignmentRole: {
        int code = d.C(c).align;
        if (fixed)
            code = d.C(c).fixedAlign >= 0 ? d.C(c).fixedAlign
                                          : (r < d.fixedRows ? flex_align::LeftCenter : code);
        if (st.align >= 0) code = st.align;
        bool numeric = false;
        if (code == flex_align::General) {
            grid_sort::leadingNumber(view16(cell.text), &numeric);
            numeric = numeric && !cell.text.isEmpty() &&
                      view16(cell.text).find_first_not_of(u" +-.,0123456789") == std::u16string_view::npos;
        }
        return QVariant::fromValue(qtAlignment(code, numeric));
    }
    case Qt::ToolTipRole:
        if (g_->dataSource_ && !fixed) {
            const Text tip = g_->dataSource_->GetToolTip(g_->fieldOfCol(c), r - d.fixedRows);
            if (!tip.empty()) return toQ(tip);
        }
        if (rd.extra) {
            auto it = rd.extra->tips.find(c);
            if (it != rd.extra->tips.end()) return it->second;
        }
        // Info tips: the whole text of a cell too narrow for it.
        if (d.showInfoTips && !cell.text.isEmpty()) {
            const QVariant f = cellData(r, c, Qt::FontRole);
            const QFontMetrics fm(f.isValid() ? f.value<QFont>() : g_->font());
            if (fm.horizontalAdvance(cell.text) + 6 > d.colPx(c)) return cell.text;
        }
        return {};
    case Qt::DecorationRole:
        if (rd.extra) {
            auto it = rd.extra->pictures.find(c);
            if (it != rd.extra->pictures.end()) return it->second;
        }
        return {};
    case Qt::CheckStateRole:
        if (rd.extra) {
            auto it = rd.extra->checked.find(c);
            if (it != rd.extra->checked.end() && it->second != 0)
                return it->second == 1 ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    default:
        return {};
    }
}

} // namespace kv::widgets
