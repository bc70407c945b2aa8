// The flex grid's own parts, shared by its source files and by nothing else: the cells and their
// styles, the row and column records and the grid's state (FlexGrid::Impl).
//
// The grid's routines, one group per file:
//   flex_grid.cpp                  construction, conversions and checks, keeping the view in step
//   flex_grid_cells.cpp            shape (rows, columns, fixed ones) and texts
//   flex_grid_selection.cpp        current cell, selection and scrolling
//   flex_grid_layout.cpp           hidden rows and columns, sizes in twips, AutoSize
//   flex_grid_sort.cpp             sorting and moving rows
//   flex_grid_frame.cpp            frame, scroll bars, the fixed cells' look, user resizing
//   flex_grid_cell_properties.cpp  fonts, colours, alignment, tooltips, pictures, check boxes
//   flex_grid_merge.cpp            merged cells
//   flex_grid_input.cpp            editing and the mouse
//   flex_grid_data_source.cpp      the data-source mode
// and the view's helpers: FlexGridModel, FlexGridDelegate and FlexHeader.
#pragma once

#include "widgets/flex_grid.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

namespace kv::widgets {

namespace flex_grid_detail {

inline constexpr int DefaultColWidthPx = 64;
// The header's sort arrow, drawn at the right of its cell with a margin on either side.
inline constexpr int SortArrowWidthPx = 9;
inline constexpr int SortArrowHeightPx = 6;
inline constexpr int SortArrowMarginPx = 4;

// Failures of a bad row index (381) and of a bad property value (380).
[[noreturn]] void badIndex();
[[noreturn]] void badValue();

inline std::u16string_view view16(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

// A cell's text as it is drawn and measured: a CR, or CR LF, breaks the line as LF does.
inline QString shownText(QString text) {
    if (text.contains(QChar(u'\r')))
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

struct CellStyle {
    QString fontName;
    double fontSize = 0;
    signed char bold = -1, italic = -1;
    QColor fore, back;
    int align = -1;
    auto key() const {
        return std::make_tuple(fontName, fontSize, bold, italic, fore.isValid(), fore.rgba(), back.isValid(),
                               back.rgba(), align);
    }
    bool hasFont() const { return !fontName.isEmpty() || fontSize > 0 || bold >= 0 || italic >= 0; }
    // `base` with this style's font settings over it.
    QFont fontOver(QFont base) const {
        if (!fontName.isEmpty()) base.setFamily(fontName);
        if (fontSize > 0) base.setPointSizeF(fontSize);
        if (bold >= 0) base.setBold(bold != 0);
        if (italic >= 0) base.setItalic(italic != 0);
        return base;
    }
};

struct Cell {
    QString text;
    quint32 style = 0;
};

// Rarely used per-cell settings, kept out of the common cell.
struct RowExtra {
    std::map<int, QString> tips;
    std::map<int, QPixmap> pictures;
    std::map<int, int> checked;
    std::map<int, int> cues;
};

// A row's cells are made when one of them is first written: until then `cells` is empty and every
// cell of the row reads as empty, so that a grid of many rows costs little until it is filled.
struct RowData {
    std::vector<Cell> cells; // empty, or one per column
    int heightPx = -1;       // -1: the default height
    bool hidden = false;
    bool merge = false;
    std::unique_ptr<RowExtra> extra;
    RowExtra& ex() {
        if (!extra) extra = std::make_unique<RowExtra>();
        return *extra;
    }
};

struct ColData {
    int widthPx = -1;
    bool hidden = false;
    bool merge = false;
    int align = flex_align::General;
    int fixedAlign = -1; // -1: the fixed cells' own default
    bool resizable = true;
    int sort = 0;
    int sortArrow = 0;
    QString combo;
};

} // namespace flex_grid_detail

using flex_grid_detail::badIndex;
using flex_grid_detail::badValue;
using flex_grid_detail::Cell;
using flex_grid_detail::CellStyle;
using flex_grid_detail::ColData;
using flex_grid_detail::DefaultColWidthPx;
using flex_grid_detail::RowData;
using flex_grid_detail::RowExtra;
using flex_grid_detail::shownText;
using flex_grid_detail::SortArrowHeightPx;
using flex_grid_detail::SortArrowMarginPx;
using flex_grid_detail::SortArrowWidthPx;
using flex_grid_detail::view16;

struct FlexGrid::Impl {
    std::vector<RowData> rows;
    std::vector<ColData> cols;
    int fixedRows = 1, fixedCols = 1;
    int row = 1, col = 1, rowSel = 1, colSel = 1;
    int defaultRowPx = 20;
    int rowHeightMinPx = 0;
    int colMinPx = 0, colMaxPx = 0;
    std::optional<QFont> fontFixed;
    int focusRect = 1;
    bool showInfoTips = false;
    bool viewDirty = false, dataDirty = false, mergesDirty = false;
    bool mergeOn = false;
    bool mergeCellsOn() const { return mergeOn; }
    std::vector<CellStyle> styles{CellStyle{}};
    std::map<decltype(CellStyle{}.key()), quint32> styleIndex;
    std::vector<std::optional<QFont>> fontCache = std::vector<std::optional<QFont>>(1); // one per style
    QColor backColor, foreColor, backColorFixed, foreColorFixed;
    // Edit in progress.
    int editRow = -1, editCol = -1;
    QString editStartText;
    bool editCommitted = false;

    quint32 intern(const CellStyle& s) {
        auto k = s.key();
        auto it = styleIndex.find(k);
        if (it != styleIndex.end()) return it->second;
        if (std::get<0>(k).isEmpty() && s.fontSize == 0 && s.bold < 0 && s.italic < 0 && !s.fore.isValid() &&
            !s.back.isValid() && s.align < 0)
            return 0;
        styles.push_back(s);
        fontCache.emplace_back();
        const auto idx = static_cast<quint32>(styles.size() - 1);
        styleIndex.emplace(k, idx);
        return idx;
    }
    template <class F> void restyle(int r, int c, F&& change) {
        Cell& cell = this->cell(r, c);
        CellStyle st = styles[cell.style];
        change(st);
        cell.style = intern(st);
    }
    RowData& R(int r) { return rows[static_cast<std::size_t>(r)]; }
    const RowData& R(int r) const { return rows[static_cast<std::size_t>(r)]; }
    ColData& C(int c) { return cols[static_cast<std::size_t>(c)]; }
    const ColData& C(int c) const { return cols[static_cast<std::size_t>(c)]; }
    // The cell to write: its row's cells are made first if need be.
    Cell& cell(int r, int c) {
        std::vector<Cell>& cells = R(r).cells;
        if (cells.empty()) cells.resize(cols.size());
        return cells[static_cast<std::size_t>(c)];
    }
    // The cell to read, without making anything.
    const Cell& peek(int r, int c) const {
        static const Cell empty;
        const std::vector<Cell>& cells = R(r).cells;
        return cells.empty() ? empty : cells[static_cast<std::size_t>(c)];
    }
    int rowPx(int r) const {
        const int h = rows[static_cast<std::size_t>(r)].heightPx;
        return std::max(rowHeightMinPx, h >= 0 ? h : defaultRowPx);
    }
    int colPx(int c) const {
        int w = cols[static_cast<std::size_t>(c)].widthPx;
        if (w < 0) w = DefaultColWidthPx;
        if (colMinPx > 0) w = std::max(w, colMinPx);
        if (colMaxPx > 0) w = std::min(w, colMaxPx);
        return w;
    }
    int hr() const { return fixedRows > 0 ? 1 : 0; }
    int hc() const { return fixedCols > 0 ? 1 : 0; }
    int nCols() const { return static_cast<int>(cols.size()); }
    int nRows() const { return static_cast<int>(rows.size()); }
};

// The cells a cell property acts on: the current cell, or with FillStyle 1 the whole selection.
template <class F> void FlexGrid::forEachTargetCell(F&& f) {
    int r1 = d->row, r2 = d->row, c1 = d->col, c2 = d->col;
    if (fillStyle_ == 1) {
        r1 = std::min(d->row, d->rowSel), r2 = std::max(d->row, d->rowSel);
        c1 = std::min(d->col, d->colSel), c2 = std::max(d->col, d->colSel);
    }
    checkRow(r1);
    checkRow(r2);
    checkCol(c1);
    checkCol(c2);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            f(r, c);
    cellsChanged(r1, c1, r2, c2);
}

} // namespace kv::widgets
