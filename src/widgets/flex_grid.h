// The flex grid: a grid of texts addressed by row and column, with fixed header rows and
// columns, hidden rows and columns, per-cell fonts and colours, merged cells, check boxes, sorting
// and editing with a drop-down list. The windows keep their old grid code (Rows, TextMatrix, Row,
// Col, Sort ...) and this adapter carries it out on a table model and a table view, so that grids
// of a hundred thousand rows stay quick: no widget or item object per cell.
//
// Geometry (ColWidth, RowHeight, Width, Height, CellLeft ...) is in twips, converted with the
// screen's whole twips per pixel. A bad row or column index fails with FailureError 381; a bad
// property value with 380. The first fixed row is shown as the column header and the first fixed
// column as the row header, so that both stay in place while the data scrolls.
#pragma once

#include "base/text.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class QLabel;

namespace kv::widgets {

class FlexGridModel;
class FlexGridDelegate;
class FlexHeader;

// Sort codes, as the windows give them.
namespace flex_sort {
inline constexpr int None = 0;
inline constexpr int GenericAscending = 1;
inline constexpr int GenericDescending = 2;
inline constexpr int NumericAscending = 3;
inline constexpr int NumericDescending = 4;
inline constexpr int NoCaseAscending = 5;
inline constexpr int NoCaseDescending = 6;
inline constexpr int TextAscending = 7;
inline constexpr int TextDescending = 8;
inline constexpr int Custom = 9;      // through the grid's compare function
inline constexpr int UseColSort = 10; // each sorted column by its own ColSort code
} // namespace flex_sort

// Alignment codes of ColAlignment and CellAlignment: left/centre/right by top/centre/bottom.
namespace flex_align {
inline constexpr int LeftTop = 0;
inline constexpr int LeftCenter = 1;
inline constexpr int LeftBottom = 2;
inline constexpr int CenterTop = 3;
inline constexpr int CenterCenter = 4;
inline constexpr int CenterBottom = 5;
inline constexpr int RightTop = 6;
inline constexpr int RightCenter = 7;
inline constexpr int RightBottom = 8;
inline constexpr int General = 9; // numbers right, texts left, both centred vertically
} // namespace flex_align

// A source that the grid asks for its data rows instead of holding them (the SQL data source).
// Record r is the grid's data row FixedRows + r; field f its column FixedCols + f, or column f
// when the source's fields begin in column 0.
class FlexDataSource {
  public:
    virtual ~FlexDataSource() = default;
    virtual int GetFieldCount() = 0;
    virtual int GetRecordCount() = 0;
    virtual Text GetFieldName(int field) = 0;
    virtual Text GetData(int field, int record) = 0;
    virtual void SetData(int field, int record, const Text& newData) = 0;
    // A data cell's tooltip; empty leaves the cell's own.
    virtual Text GetToolTip(int /*field*/, int /*record*/) { return {}; }
    // The record's row label, the text of its cell in column 0 when that column is fixed; false
    // leaves the cell's own text.
    virtual bool GetRecordLabel(int /*record*/, Text& /*label*/) { return false; }
    // True when field f is column f, the fixed columns included (an identity field in a fixed column
    // stays in view), and the first row shows every field's name.
    virtual bool FieldsFromColumnZero() { return false; }
};

class FlexGrid : public QTableView {
    Q_OBJECT
  public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Shape. Cells added by a larger Rows or Cols are empty; a smaller one drops the last rows or
    // columns. Fixed rows/columns are the first ones; they take no selection and no editing.
    int Rows() const;
    void setRows(int n);
    int Cols() const;
    void setCols(int n);
    int FixedRows() const;
    void setFixedRows(int n);
    int FixedCols() const;
    void setFixedCols(int n);

    // Texts.
    Text TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const Text& text);
    // The current cell's text; setting it with FillStyle 1 fills every cell of the selection.
    Text text() const { return TextMatrix(Row(), Col()); }
    void setText(const Text& text);
    // Clip: the selected block as text, columns separated by TAB and rows by CR. Assigning it
    // fills the block from the top left; a row of the text may end in CR LF; cells beyond the
    // text keep theirs, text beyond the block is ignored.
    Text Clip() const;
    void setClip(const Text& text);
    // Empties cells: `where` 0 every cell, 1 the scrollable (not fixed) cells, 2 the selection;
    // `what` 0 texts and formatting (fonts, colours, tooltips, pictures, check boxes, cues), 1
    // formatting only, 2 texts only.
    void Clear(int where = 0, int what = 0);
    // The first row from `startRow` whose text in `col` matches, or -1.
    int FindItem(const Text& text, int startRow, int col, bool caseSensitive = false, bool fullMatch = true,
                 bool skipHidden = false) const;

    // Current cell and selection. Setting Row or Col makes the current cell the whole selection
    // (RowSel = Row, ColSel = Col); RowSel and ColSel then widen it.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    int RowSel() const;
    void setRowSel(int row);
    int ColSel() const;
    void setColSel(int col);
    void Select(int row, int col, int rowSel = -1, int colSel = -1);
    // 0 free, 1 by whole rows, 2 by whole columns, 3 free but by rows for the mouse.
    int SelectionMode() const;
    void setSelectionMode(int mode);
    // The cell under the mouse (-1 outside the cells).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    // Scrolling: the first data row shown below the fixed rows, and the first data column.
    int TopRow() const;
    void setTopRow(int row);
    int LeftCol() const;
    void setLeftCol(int col);
    // The last data row at least partly in view.
    int BottomRow() const;
    // Whether the row lies in the scrolled view: mode 1 wholly, mode 0 at least partly.
    bool RowIsVisible(int row, int mode = 1) const;
    bool ColIsVisible(int col) const;
    // Scrolls the current cell into view.
    void CellEnsureVisible();

    // Hidden rows and columns.
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);

    // Geometry in twips. RowHeight(-1) / setRowHeight(-1, h) address every row.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int RowHeightMin() const;
    void setRowHeightMin(int twips);
    int Width() const;
    void setWidth(int twips);
    int Height() const;
    void setHeight(int twips);
    int Left() const;
    void setLeft(int twips);
    int Top() const;
    void setTop(int twips);
    // The current cell's place and size within the grid.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    // Size of a text in the grid's font.
    int TextWidth(const Text& text) const;
    int TextHeight(const Text& text) const;
    // Whole twips per pixel of this grid's screen.
    int twipsPerPixel() const { return twipsPerPixel_; }

    // Sizes columns (mode 0) or rows (mode 1) `first` to `last` to their texts; scope 0 every
    // cell, 1 fixed cells only, 2 data cells only; `equal` gives all the largest size;
    // `extraSpace` in twips; `excludeHidden` leaves hidden cells out of the measurement. A header
    // cell with a sort arrow also holds the arrow. The columns of a data source of thousands of
    // records are measured on the texts that look widest by their letters' own widths, which
    // finds the widest text without shaping every one.
    void AutoSize(int first, int last = -1, int mode = 0, int scope = 0, bool equal = false,
                  int extraSpace = 0, bool excludeHidden = false);

    // Repainting: while off, changes are gathered and the grid repaints once when it is turned on.
    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);

    // Sorts the rows Row..RowSel (every data row when they are equal) by the columns Col..ColSel,
    // stably; each row keeps its styles, check boxes and hidden flag. Codes: flex_sort; 11 and 12
    // sort as numbers, 13 and 14 as text, 0 and 15 do nothing; others fail (380). Text orders are
    // the fixed, locale-free comparison of base/grid_sort_order.h.
    void setSort(int code);
    int ColSort(int col) const;
    void setColSort(int col, int code);
    // Compare function for code 9: <0, 0, >0 for two rows.
    void setCustomCompare(std::function<int(int row1, int row2)> compare) {
        customCompare_ = std::move(compare);
    }
    // Sort-arrow state of a column's header: 0 none, 1 up, 2 down; drawn at the right of the cell.
    int ColSortArrow(int col) const;
    void setColSortArrow(int col, int state);

    // Moves row `row` to position `position`; the rows between shift by one, each row keeps
    // its texts, styles, check boxes and hidden flag.
    void setRowPosition(int row, int position);

    // Frame and scroll bars: ScrollBars 0 none, 1 horizontal, 2 vertical, 3 both; BorderStyle 0
    // none, 1 single line, 2 thin edge, 3 sunken edge, 4 raised edge.
    int ScrollBars() const { return scrollBars_; }
    void setScrollBars(int value);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int value);
    // Border thickness in pixels for one side.
    int borderPixels() const;

    // Cell properties: they act on the current cell, or with FillStyle 1 on every selected cell.
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int value);
    Text CellFontName() const;
    void setCellFontName(const Text& name);
    double CellFontSize() const;
    void setCellFontSize(double points);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    bool CellFontItalic() const;
    void setCellFontItalic(bool italic);
    QColor CellForeColor() const;
    void setCellForeColor(const QColor& color);
    QColor CellBackColor() const;
    void setCellBackColor(const QColor& color);
    int CellAlignment() const;
    void setCellAlignment(int code);
    Text CellToolTipText() const;
    void setCellToolTipText(const Text& text);
    QPixmap CellPicture() const;
    void setCellPicture(const QPixmap& picture);
    // Check box of a cell: 0 none, 1 ticked, 2 clear.
    int CellChecked() const;
    void setCellChecked(int state);
    // Drop-down cue of a cell: 1 shows the drop-down button, 0 hides it.
    int CellComboCue() const;
    void setCellComboCue(int cue);
    // The same properties of one cell, whatever the selection.
    void setCellForeColorAt(int row, int col, const QColor& color);
    void setCellBackColorAt(int row, int col, const QColor& color);
    void setCellFontBoldAt(int row, int col, bool bold);
    void setCellCheckedAt(int row, int col, int state);
    int CellCheckedAt(int row, int col) const;
    void setCellComboCueAt(int row, int col, int cue);
    int CellComboCueAt(int row, int col) const;
    void setCellToolTipTextAt(int row, int col, const Text& text);
    Text CellToolTipTextAt(int row, int col) const;
    QColor CellBackColorAt(int row, int col) const;
    QColor CellForeColorAt(int row, int col) const;
    bool CellFontBoldAt(int row, int col) const;

    // Column alignment (flex_align codes) for the column's data cells.
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);
    // Colours of the whole grid (the cells without their own colour).
    void setBackColor(const QColor& c);
    void setForeColor(const QColor& c);
    void setBackColorFixed(const QColor& c);
    void setForeColorFixed(const QColor& c);
    // A colour given as the old blue-green-red number (0xBBGGRR).
    static QColor fromBgr(unsigned long bgr);

    // Merging: 0 never, 1 free (equal neighbours merge across rows and columns that ask for it),
    // 2 restrict rows, 3 restrict columns, 4 restrict both. A row merges its equal horizontal
    // neighbours when MergeRow is on; a column its equal vertical neighbours when MergeCol is on.
    int MergeCells() const { return mergeCells_; }
    void setMergeCells(int mode);
    bool MergeRow(int row) const;
    void setMergeRow(int row, bool on);
    bool MergeCol(int col) const;
    void setMergeCol(int col, bool on);
    // The merged block that holds the cell (row, col, last row, last col); a single cell when
    // it merges with nothing.
    struct CellRange {
        int row, col, rowSel, colSel;
        bool operator==(const CellRange&) const = default;
    };
    CellRange MergedRange(int row, int col) const;

    // Editing. With AllowUserEditing on, a double click, F2 or a typed key edits the current data
    // cell: BeforeEdit may cancel it; a column with a combo list edits through a drop-down list
    // ("a|b|c"), others through a text box. AfterEdit reports whether the text changed.
    bool AllowUserEditing() const { return allowEditing_; }
    void setAllowUserEditing(bool on) { allowEditing_ = on; }
    // Alignment of a column's fixed cells (flex_align codes; -1: left for header rows, else the
    // column's alignment).
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int code);
    // Whether the user may resize the column (with AllowUserResizing 1 or 3).
    bool ColResizable(int col) const;
    void setColResizable(int col, bool on);
    // Bounds of every column's width in twips (kept in whole pixels); 0 means none.
    int ColWidthMin() const;
    void setColWidthMin(int twips);
    int ColWidthMax() const;
    void setColWidthMax(int twips);
    // Font of the fixed cells.
    void setFontFixed(const QFont& f);
    // Focus rectangle of the current cell: 0 none, 1 light, 2 heavy.
    int FocusRect() const;
    void setFocusRect(int kind);
    // Tooltips with the whole text of cells too narrow for it (a cell's own tooltip comes first).
    bool ShowInfoTips() const;
    void setShowInfoTips(bool on);
    // Row sizing by the user: 0 each row alone, 1 all rows together.
    int RowSizingMode() const { return rowSizingMode_; }
    void setRowSizingMode(int mode);
    // The last column reaches the grid's right edge on screen; its ColWidth is kept.
    bool ExtendLastCol() const { return extendLastCol_; }
    void setExtendLastCol(bool on);
    // User resizing: 0 none, 1 columns, 2 rows, 3 both.
    int AllowUserResizing() const { return userResizing_; }
    void setAllowUserResizing(int mode);
    Text ColComboItems(int col) const;
    void setColComboItems(int col, const Text& items);
    // Starts an edit of a cell as a user would; false when it was cancelled or is not possible.
    bool EditCell(int row, int col);
    // The open editor (a QComboBox for list columns, a QLineEdit otherwise), or null.
    QWidget* activeEditor() const { return editor_; }
    // Ends the open edit: `commit` keeps the editor's text (a list column's chosen item).
    void endEdit(bool commit);

    // Asks the source for the data rows from now on; null gives the grid back its own cells.
    void setFlexDataSource(FlexDataSource* source);
    FlexDataSource* flexDataSource() const { return dataSource_; }

    // Repaints the grid now.
    void Refresh() { viewport()->update(); }

    // The whole grid's text for the tests and the debugger: rows by LF, cells by TAB.
    Text dumpTexts() const;

  signals:
    void BeforeEdit(int row, int col, int reason, bool& cancel);
    void AfterEdit(int row, int col, bool changed);
    void CellClick(int row, int col, int button);
    void CellDblClick(int row, int col, int button);
    void CellCheck(int row, int col);
    void RowColChange();
    void AfterUserResize(int row, int col);
    // Mouse position in twips within the grid.
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void MouseLeave();

  protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void changeEvent(QEvent* e) override;

  private:
    friend class FlexGridModel;
    friend class FlexGridDelegate;
    friend class FlexHeader;
    struct Impl;
    std::unique_ptr<Impl> d;
    FlexGridModel* model_ = nullptr;
    FlexGridDelegate* delegate_ = nullptr;
    FlexDataSource* dataSource_ = nullptr;
    std::function<int(int, int)> customCompare_;
    QWidget* editor_ = nullptr;
    int twipsPerPixel_ = 15;
    int mouseRow_ = -1, mouseCol_ = -1, pressRow_ = -1, pressCol_ = -1;
    int scrollBars_ = 3, borderStyle_ = 1, userResizing_ = 0, fillStyle_ = 0, mergeCells_ = 0,
        selectionMode_ = 0;
    bool redraw_ = true;
    bool extendLastCol_ = false;
    int rowSizingMode_ = 0;
    QLabel* corner_ = nullptr;
    bool allowEditing_ = false;
    bool syncing_ = false;

    // The source's field shown in the column, or -1 for a column of the grid's own.
    int fieldOfCol(int col) const;
    void checkRow(int row) const;
    void checkCol(int col) const;
    void ensureLayout() const;
    void syncView();
    void resyncAll();
    void syncHeaders();
    void syncCorner();
    void pushRow(int row);
    void pushCol(int col);
    void syncSelectionToView();
    void afterShapeChange();
    int modelRowOf(int row) const;
    int modelColOf(int col) const;
    int gridRowOfModel(int modelRow) const;
    int gridColOfModel(int modelCol) const;
    template <class F> void forEachTargetCell(F&& f);
    void cellsChanged(int row1, int col1, int row2, int col2);
    void applyMerges();
    int toPx(int twips) const;
    int toTwips(int px) const;
    void cellAtPoint(const QPoint& p, int& row, int& col) const;
    QRect currentCellRectPx() const;
};

} // namespace kv::widgets
