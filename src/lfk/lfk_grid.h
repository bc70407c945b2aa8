// What the master LFK list needs of the finalizer's grid and of its two number combos. The
// finalizer window gives its flex grid and combo boxes behind these; the plain forms keep the same
// cells and flags without a display (the tests, and anything that reads a list headless).
#pragma once

#include "base/text.h"

#include <map>
#include <utility>
#include <vector>

namespace kv::lfk {

class LfkGrid {
  public:
    virtual ~LfkGrid() = default;
    virtual int Rows() const = 0;
    virtual void setRows(int rows) = 0;
    virtual Text TextMatrix(int row, int col) const = 0;
    virtual void setTextMatrix(int row, int col, const Text& text) = 0;
    virtual bool RowHidden(int row) const = 0;
    virtual void setRowHidden(int row, bool hidden) = 0;
    // The drop-down cue of a cell: 1 shown, 0 not.
    virtual int CellComboCueAt(int row, int col) const = 0;
    virtual void setCellComboCueAt(int row, int col, int cue) = 0;
    virtual void setRedraw(bool on) = 0;
    virtual void setCol(int col) = 0;

    // Looks only: a grid without a display ignores them.
    // The help column's header centred and its data cells in rows 1..Rows-1 formatted.
    virtual void formatHelpColumn() {}
    // Merging, check-box columns, the arrows centred and bold, columns fitted to their contents.
    virtual void finishLoadLayout() {}
    // The looks of rows a later load added beyond the earlier row count.
    virtual void styleRows(int /*first*/, int /*last*/) {}
};

class LfkCombo {
  public:
    virtual ~LfkCombo() = default;
    virtual void clear() = 0;
    virtual void addItem(const Text& text) = 0;
    virtual int count() const = 0;
    virtual Text itemText(int index) const = 0;
    // The selected item, -1 when none.
    virtual int curSel() const = 0;
    // Selects an item without raising the combo's click (-1: none).
    virtual void setCurSelQuiet(int index) = 0;
};

// A grid of texts and flags only. Rows keep the fixed header row 0; growing adds empty rows.
class PlainLfkGrid : public LfkGrid {
  public:
    explicit PlainLfkGrid(int cols = 12) : cols_(cols) { setRows(1); }
    int Rows() const override { return static_cast<int>(cells_.size()); }
    void setRows(int rows) override;
    Text TextMatrix(int row, int col) const override;
    void setTextMatrix(int row, int col, const Text& text) override;
    bool RowHidden(int row) const override;
    void setRowHidden(int row, bool hidden) override;
    int CellComboCueAt(int row, int col) const override;
    void setCellComboCueAt(int row, int col, int cue) override;
    void setRedraw(bool on) override { redraw = on; }
    void setCol(int col) override { currentCol = col; }

    bool redraw = true;
    int currentCol = 0;

  private:
    struct Row {
        std::vector<Text> texts;
        std::vector<int> cues;
        bool hidden = false;
    };
    int cols_;
    std::vector<Row> cells_;
    const Row& at(int row, int col) const;
    Row& at(int row, int col);
};

class PlainLfkCombo : public LfkCombo {
  public:
    void clear() override {
        items.clear();
        selected = -1;
    }
    void addItem(const Text& text) override { items.push_back(text); }
    int count() const override { return static_cast<int>(items.size()); }
    Text itemText(int index) const override;
    int curSel() const override { return selected; }
    void setCurSelQuiet(int index) override;

    std::vector<Text> items;
    int selected = -1;
};

} // namespace kv::lfk
