#include "lfk/lfk_grid.h"

#include "base/failure.h"

namespace kv::lfk {

namespace {

[[noreturn]] void badIndex() {
    throw FailureError(381, u"Subscript out of range");
}

} // namespace

void PlainLfkGrid::setRows(int rows) {
    if (rows < 0) throw FailureError(380, u"Invalid property value");
    cells_.resize(static_cast<std::size_t>(rows));
    for (Row& r : cells_) {
        r.texts.resize(static_cast<std::size_t>(cols_));
        r.cues.resize(static_cast<std::size_t>(cols_));
    }
}

const PlainLfkGrid::Row& PlainLfkGrid::at(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) badIndex();
    return cells_[static_cast<std::size_t>(row)];
}

PlainLfkGrid::Row& PlainLfkGrid::at(int row, int col) {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) badIndex();
    return cells_[static_cast<std::size_t>(row)];
}

Text PlainLfkGrid::TextMatrix(int row, int col) const {
    return at(row, col).texts[static_cast<std::size_t>(col)];
}

void PlainLfkGrid::setTextMatrix(int row, int col, const Text& text) {
    at(row, col).texts[static_cast<std::size_t>(col)] = text;
}

bool PlainLfkGrid::RowHidden(int row) const {
    return at(row, 0).hidden;
}

void PlainLfkGrid::setRowHidden(int row, bool hidden) {
    at(row, 0).hidden = hidden;
}

int PlainLfkGrid::CellComboCueAt(int row, int col) const {
    return at(row, col).cues[static_cast<std::size_t>(col)];
}

void PlainLfkGrid::setCellComboCueAt(int row, int col, int cue) {
    at(row, col).cues[static_cast<std::size_t>(col)] = cue;
}

Text PlainLfkCombo::itemText(int index) const {
    if (index < 0 || index >= count()) throw FailureError(381, u"Subscript out of range");
    return items[static_cast<std::size_t>(index)];
}

void PlainLfkCombo::setCurSelQuiet(int index) {
    selected = index >= 0 && index < count() ? index : -1;
}

} // namespace kv::lfk
