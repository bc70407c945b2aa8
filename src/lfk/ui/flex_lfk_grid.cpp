#include "lfk/ui/flex_lfk_grid.h"

#include "base/failure.h"
#include "lfk/lfk_master_list.h"
#include "platform/qt/qt_text.h"
#include "winkit/form_controls.h"

namespace kv::lfk {

namespace {

const QColor PureBlue(0, 0, 255);

} // namespace

void FlexLfkGrid::formatHelpColumn() {
    grid_.setFillStyle(0);
    grid_.Select(0, HelpColumn);
    grid_.setCellAlignment(widgets::flex_align::CenterCenter);
    styleDataRows(1, grid_.Rows() - 1);
}

void FlexLfkGrid::styleDataRows(int first, int last) {
    if (first > last) return;
    grid_.setFillStyle(1);
    grid_.Select(first, HelpColumn, last, HelpColumn);
    grid_.setCellFontBold(true);
    grid_.setCellFontSize(24);
    grid_.setCellForeColor(PureBlue);
    grid_.setCellAlignment(widgets::flex_align::CenterCenter);
    grid_.Select(first, UpColumn, last, DownColumn);
    grid_.setCellFontBold(true);
    grid_.setCellAlignment(widgets::flex_align::CenterCenter);
    grid_.Select(first, TopColumn, last, BottomColumn);
    grid_.setCellAlignment(widgets::flex_align::CenterCenter);
    grid_.setFillStyle(0);
    for (int r = first; r <= last; ++r)
        for (int c : {TopColumn, BottomColumn})
            if (grid_.CellCheckedAt(r, c) == 0) grid_.setCellCheckedAt(r, c, 2);
    grid_.Select(first, 0);
}

void FlexLfkGrid::finishLoadLayout() {
    grid_.setMergeCells(1);
    grid_.setMergeRow(0, true);
    grid_.setMergeCol(HelpColumn, true);
    styleDataRows(1, grid_.Rows() - 1);
    grid_.AutoSize(0, grid_.Cols() - 1);
}

void FlexLfkGrid::styleRows(int first, int last) {
    styleDataRows(first, last);
}

void FlexLfkGrid::sortRows(int first, int last, int col, bool descending) {
    // The grid sorts its selected rows on the selected column.
    grid_.Select(first, col, last, col);
    grid_.setSort(descending ? widgets::flex_sort::TextDescending : widgets::flex_sort::TextAscending);
}

void ComboLfkCombo::addItem(const Text& text) {
    combo_.addItem(platform::toQ(text));
}

Text ComboLfkCombo::itemText(int index) const {
    if (index < 0 || index >= combo_.count()) throw FailureError(381, u"Subscript out of range");
    return platform::fromQ(combo_.itemText(index));
}

void ComboLfkCombo::setItemText(int index, const Text& text) {
    if (index < 0 || index >= combo_.count()) throw FailureError(381, u"Subscript out of range");
    combo_.setItemText(index, platform::toQ(text));
}

void ComboLfkCombo::setCurSelQuiet(int index) {
    ComboSetCurSel(&combo_, index);
}

} // namespace kv::lfk
