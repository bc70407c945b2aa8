/*
 * Tests a FlexGrid widget through its own row and column accessors and through the Qt model and
 * header views it exposes. The FlexGridTest fixture gives every test a grid with no fixed columns
 * and a known pixel size. Tests change the shape and then check texts, selection, sorting, twip
 * geometry, editing, merging, redraw, external data sources, and that the view agrees with the
 * grid. Grid rows and columns count the fixed ones, while model indices start after the single
 * header row and column. With one fixed row, model row 0 is grid row 1. GridBetweenBoxes places a
 * grid between two line edits in an active window to test keyboard focus.
 */
#include "base/failure.h"
#include "widgets/flex_grid.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using kv::Text;
using kv::widgets::FlexGrid;

namespace {

// A grid of `rows` rows (one fixed) and `cols` columns (none fixed), column 0 holding texts.
void fillColumn(FlexGrid& g, const std::vector<Text>& texts, int col = 0) {
    // Text i goes to grid row i+1, skipping the one fixed row, so three texts fill rows 1 to 3.
    // The caller must already have at least texts.size()+1 rows, because setTextMatrix throws
    // FailureError for a row out of range.
    for (std::size_t i = 0; i < texts.size(); ++i)
        g.setTextMatrix(static_cast<int>(i) + 1, col, texts[i]);
}

// Collects the scrollable rows only, from FixedRows up to Rows-1, so sort results compare without
// the header text.
std::vector<Text> column(const FlexGrid& g, int col) {
    std::vector<Text> out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out.push_back(g.TextMatrix(r, col));
    return out;
}

// Test 43 shows the grid starts with 2 rows and 2 columns. Clearing the fixed columns makes column
// 0 a data column that fillColumn and setSort can use.
struct FlexGridTest : ::testing::Test {
    FlexGrid g;
    void SetUp() override {
        // Fixed columns are cleared first so that column 0 holds data for fillColumn, column() and
        // the sort tests.
        g.setFixedCols(0);
        // The 400x300 pixel size gives the view a known area for the tests that measure it.
        g.resize(400, 300);
    }
};

} // namespace

// Rows and columns are indexed from 0, so a grid of 6 rows has rows 0 to 5, and 6 is past the end.
TEST_F(FlexGridTest, ShapeTextsAndBadIndexes) {
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    g.setRows(5);
    g.setCols(3);
    g.setTextMatrix(4, 2, u"x");
    EXPECT_EQ(g.TextMatrix(4, 2), u"x");
    EXPECT_EQ(g.TextMatrix(3, 1), u"");
    g.setRows(4); // the last row goes, the others keep their texts
    g.setTextMatrix(3, 2, u"y");
    // Growing back to 6 rows adds empty rows. Row 3 keeps "y", and row 5 reads empty.
    g.setRows(6);
    EXPECT_EQ(g.TextMatrix(3, 2), u"y");
    EXPECT_EQ(g.TextMatrix(5, 2), u"");
    // Row 6 is one past the last index, so the read must throw. FAIL is reached only if it does
    // not throw, and the catch checks the failure number.
    try {
        g.TextMatrix(6, 0);
        FAIL();
    } catch (const kv::FailureError& e) {
        EXPECT_EQ(e.failure().number, 381);
    }
    // Column 3 is past the last index 2 of a 3-column grid. A negative row count is rejected the
    // same way.
    EXPECT_THROW(g.setTextMatrix(0, 3, u"z"), kv::FailureError);
    EXPECT_THROW(g.setRows(-1), kv::FailureError);
}

// Select sets an extent of rows 2 to 4 and columns 1 to 3. Setting Col or Row moves the current
// cell and collapses RowSel and ColSel onto it, which drops any extent set before.
TEST_F(FlexGridTest, RowAndColCollapseTheSelection) {
    g.setRows(6);
    g.setCols(4);
    g.Select(2, 1, 4, 3);
    EXPECT_EQ(g.RowSel(), 4);
    g.setCol(2);
    EXPECT_EQ(g.RowSel(), 2);
    EXPECT_EQ(g.ColSel(), 2);
    g.setRowSel(5);
    g.setRow(3);
    EXPECT_EQ(g.RowSel(), 3);
}

// setClip fills the selected block from its text. Tabs separate columns, and CR or CR LF separates
// rows. Clip reads back each cell of the block followed by a tab, with CR between rows. For rows 1
// to 2 and columns 0 to 2, the second row gives "d", "e" and the empty third cell, hence "d\te\t".
TEST_F(FlexGridTest, ClipRoundTrip) {
    g.setRows(5);
    g.setCols(3);
    g.Select(1, 0, 2, 2);
    g.setClip(u"a\tb\tc\r\nd\te");
    EXPECT_EQ(g.TextMatrix(1, 0), u"a");
    EXPECT_EQ(g.TextMatrix(1, 2), u"c");
    EXPECT_EQ(g.TextMatrix(2, 0), u"d"); // CR LF between rows leaves no LF in the cell
    EXPECT_EQ(g.TextMatrix(2, 2), u"");  // beyond the text: kept as it was
    EXPECT_EQ(g.Clip(), u"a\tb\tc\rd\te\t");
    // The block is row 3, columns 0 to 1 only. "r" falls in column 2 and "s" falls in row 4, so
    // both stay unwritten.
    g.Select(3, 0, 3, 1);
    g.setClip(u"p\tq\tr\rs"); // text beyond the block is ignored
    EXPECT_EQ(g.TextMatrix(3, 1), u"q");
    EXPECT_EQ(g.TextMatrix(3, 2), u"");
    EXPECT_EQ(g.TextMatrix(4, 0), u"");
}

// Each case fills column 0 and sorts the rows by it with the given code. Code 7 is ascending, with
// a capital letter before its small one. Code 8 is the exact reverse of 7. Code 5 ignores case and
// keeps equal rows in their order. Code 3 is numeric ascending, with "x" expected between -1 and
// 2.5. Code 4 is numeric descending.
TEST_F(FlexGridTest, SortIsStableAndLocaleFree) {
    struct Case {
        int code;
        std::vector<Text> in, out;
    };
    const std::vector<Case> cases = {
        {7, {u"b", u"B", u"a", u"A", u"b"}, {u"A", u"a", u"B", u"b", u"b"}},
        {8, {u"b", u"B", u"a", u"A"}, {u"b", u"B", u"a", u"A"}},
        {5, {u"b", u"B", u"a", u"A"}, {u"a", u"A", u"b", u"B"}}, // equal ignoring case: order kept
        {3, {u"10", u"9", u"x", u"-1", u"2.5"}, {u"-1", u"x", u"2.5", u"9", u"10"}},
        {4, {u"10", u"9", u"2.5"}, {u"10", u"9", u"2.5"}},
        {7,
         {u"\u0B95", u"z", u"\u00C9", u"e"},
         {u"e", u"z", u"\u00C9", u"\u0B95"}}, // code-unit order after case
    };
    for (const Case& c : cases) {
        // The row count is reset for each case so that no rows from the previous case stay below
        // the new texts. setCol(0) picks the key column.
        g.setRows(static_cast<int>(c.in.size()) + 1);
        fillColumn(g, c.in);
        g.setCol(0);
        g.setSort(c.code);
        EXPECT_EQ(column(g, 0), c.out) << "code " << c.code;
    }
}

// Sorting moves whole rows. The column-1 numbers, the hidden flag of "c" and the red back color of
// "a" all follow their keys. "c" goes from row 1 to row 3, and "a" goes from row 2 to row 1.
TEST_F(FlexGridTest, SortCarriesTheWholeRowAndTakesTheSelectedRows) {
    g.setRows(5);
    fillColumn(g, {u"c", u"a", u"d", u"b"});
    fillColumn(g, {u"3", u"1", u"4", u"2"}, 1);
    g.setRowHidden(1, true);             // "c"
    g.setCellBackColorAt(2, 1, Qt::red); // "a"
    g.setCol(0);
    g.setSort(7);
    EXPECT_EQ(column(g, 1), (std::vector<Text>{u"1", u"2", u"3", u"4"}));
    EXPECT_TRUE(g.RowHidden(3));
    EXPECT_EQ(g.CellBackColorAt(1, 1), QColor(Qt::red));
    // Row..RowSel only.
    g.setRow(2);
    // With Row 2 and RowSel 4, only rows 2 to 4 (b, c, d after the first sort) are reversed to d,
    // c, b. Row 1 stays "a".
    g.setRowSel(4);
    g.setSort(8);
    EXPECT_EQ(column(g, 0), (std::vector<Text>{u"a", u"d", u"c", u"b"}));
}

// setRowPosition moves one row to a new index and shifts the rows between by one. The moved row
// keeps its hidden flag, so hidden row 4 becomes hidden row 1. Moving it back restores the order.
TEST_F(FlexGridTest, RowPositionShiftsTheRowsBetween) {
    g.setRows(5);
    fillColumn(g, {u"1", u"2", u"3", u"4"});
    g.setRowHidden(4, true);
    g.setRowPosition(4, 1);
    EXPECT_EQ(column(g, 0), (std::vector<Text>{u"4", u"1", u"2", u"3"}));
    EXPECT_TRUE(g.RowHidden(1));
    g.setRowPosition(1, 4);
    EXPECT_EQ(column(g, 0), (std::vector<Text>{u"1", u"2", u"3", u"4"}));
}

TEST_F(FlexGridTest, TwipsGeometry) {
    // The twip figures below assume 15 twips per pixel.
    ASSERT_EQ(g.twipsPerPixel(), 15);
    g.setColWidth(1, 1500);
    EXPECT_EQ(g.ColWidth(1), 1500);
    // Widths are kept in whole pixels. 1000 twips is 66.7 pixels, which rounds to 67, and 67 × 15
    // = 1005.
    g.setColWidth(1, 1000); // whole pixels: 67
    EXPECT_EQ(g.ColWidth(1), 1005);
    g.setRowHeight(1, 300);
    EXPECT_EQ(g.RowHeight(1), 300);
    g.setWidth(3000);
    EXPECT_EQ(g.Width(), 3000);
    g.setColHidden(1, true);
    EXPECT_EQ(g.ColWidth(1), 1005); // a hidden column keeps its width
}

// A row of -1 sets the height of every row. 3330 twips is 222 pixels: the header row and ten data
// rows of 20 pixels, plus 2 pixels of frame. So row 100 starts out of view, and hidden row 3 never
// counts as visible.
TEST_F(FlexGridTest, RowIsVisibleSkipsHiddenAndScrolledRows) {
    g.setRows(101);
    g.setRowHeight(-1, 300); // 20 px
    g.setHeight(300 * 11 + 30);
    g.setRowHidden(3, true);
    EXPECT_TRUE(g.RowIsVisible(1, 1));
    EXPECT_FALSE(g.RowIsVisible(3, 0));
    EXPECT_FALSE(g.RowIsVisible(100, 0));
    EXPECT_EQ(g.TopRow(), 1);
    // After scrolling, row 50 is the top data row and row 1 is above the view.
    g.setTopRow(50);
    EXPECT_EQ(g.TopRow(), 50);
    EXPECT_FALSE(g.RowIsVisible(1, 0));
    EXPECT_TRUE(g.RowIsVisible(50, 1));
}

// BeforeEdit can refuse an edit by setting its bool. AfterEdit reports whether the text changed.
// setColComboItems splits its text at "|" into the three items of a drop-down list for column 1.
TEST_F(FlexGridTest, EditingWithADropDownList) {
    g.setRows(3);
    g.setTextMatrix(1, 1, u"prompt");
    g.setAllowUserEditing(true);
    g.setColComboItems(1, u"one|two|three");
    int afterCount = 0;
    bool lastChanged = false;
    bool cancelNext = true;
    QObject::connect(&g, &FlexGrid::BeforeEdit, [&](int, int, int, bool& cancel) { cancel = cancelNext; });
    QObject::connect(&g, &FlexGrid::AfterEdit, [&](int, int, bool changed) {
        ++afterCount;
        lastChanged = changed;
    });
    // Cancelled in BeforeEdit: no editor, the cell keeps its text, no AfterEdit.
    EXPECT_FALSE(g.EditCell(1, 1));
    EXPECT_EQ(g.activeEditor(), nullptr);
    EXPECT_EQ(g.TextMatrix(1, 1), u"prompt");
    EXPECT_EQ(afterCount, 0);
    // Allowed: a pick replaces the text and ends the edit with Changed true.
    cancelNext = false;
    ASSERT_TRUE(g.EditCell(1, 1));
    auto* box = qobject_cast<QComboBox*>(g.activeEditor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    box->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the test emits it as a user's pick would.
    emit box->activated(1);
    EXPECT_EQ(g.TextMatrix(1, 1), u"two");
    EXPECT_EQ(afterCount, 1);
    EXPECT_TRUE(lastChanged);
    EXPECT_EQ(g.activeEditor(), nullptr);
    // The list closed without a pick: the edit ends unchanged.
    ASSERT_TRUE(g.EditCell(1, 1));
    box = qobject_cast<QComboBox*>(g.activeEditor());
    ASSERT_NE(box, nullptr);
    box->showPopup();
    box->hidePopup();
    // Pending events are processed before the checks, so any queued handling of the closed popup
    // has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(g.activeEditor(), nullptr);
    EXPECT_EQ(g.TextMatrix(1, 1), u"two");
    EXPECT_EQ(afterCount, 2);
    EXPECT_FALSE(lastChanged);
    // A column without a list edits through a text box.
    ASSERT_TRUE(g.EditCell(2, 0));
    auto* line = qobject_cast<QLineEdit*>(g.activeEditor());
    ASSERT_NE(line, nullptr);
    line->setText(u"typed"_qs);
    // endEdit(true) commits the line edit's text to the cell.
    g.endEdit(true);
    EXPECT_EQ(g.TextMatrix(2, 0), u"typed");
    EXPECT_TRUE(lastChanged);
    // Fixed cells are never edited.
    EXPECT_FALSE(g.EditCell(0, 1));
}

// With MergeCells 1, adjacent equal texts merge along rows flagged by setMergeRow and down columns
// flagged by setMergeCol. In row 0, "HotKey" in columns 2 and 3 merges, and so does "h" in columns
// 0 and 1. In column 3, rows 1 and 2 ("?") merge. "!" in row 3 breaks the run, so row 4 stands
// alone.
TEST_F(FlexGridTest, MergedCells) {
    g.setRows(5);
    g.setCols(4);
    for (int c = 0; c < 4; ++c)
        g.setTextMatrix(0, c, c >= 2 ? u"HotKey" : u"h");
    for (int r = 1; r < 5; ++r)
        g.setTextMatrix(r, 3, u"?");
    g.setTextMatrix(3, 3, u"!");
    g.setMergeCells(1);
    g.setMergeRow(0, true);
    g.setMergeCol(3, true);
    using R = FlexGrid::CellRange;
    EXPECT_EQ(g.MergedRange(0, 2), (R{0, 2, 0, 3}));
    EXPECT_EQ(g.MergedRange(0, 0), (R{0, 0, 0, 1}));
    EXPECT_EQ(g.MergedRange(1, 3), (R{1, 3, 2, 3})); // the header row is no part of it
    EXPECT_EQ(g.MergedRange(3, 3), (R{3, 3, 3, 3}));
    EXPECT_EQ(g.MergedRange(4, 3), (R{4, 3, 4, 3}));
    // rowSpan takes model coordinates, so model row 0, column 3 is grid row 1, column 3.
    EXPECT_EQ(g.rowSpan(0, 3), 2); // the view shows data rows 1-2 as one cell
    // MergeCells 0 turns merging off, and each cell becomes its own range again.
    g.setMergeCells(0);
    EXPECT_EQ(g.MergedRange(1, 3), (R{1, 3, 1, 3}));
}

// Under FillStyle 0, cell setters touch only the current cell, which Select leaves at row 1,
// column 0. Under FillStyle 1, they touch the whole selection, and setText does too.
TEST_F(FlexGridTest, CellPropertiesFollowFillStyle) {
    g.setRows(4);
    g.setCols(3);
    g.Select(1, 0, 3, 2);
    g.setCellFontBold(true); // FillStyle 0: the current cell only
    EXPECT_TRUE(g.CellFontBoldAt(1, 0));
    EXPECT_FALSE(g.CellFontBoldAt(2, 1));
    // The selection is set again before FillStyle 1 so that the whole block rows 1 to 3, columns 0
    // to 2 is the fill target.
    g.Select(1, 0, 3, 2);
    g.setFillStyle(1);
    g.setCellBackColor(QColor(0xEF, 0xEF, 0xFF));
    g.setText(u"t");
    EXPECT_EQ(g.CellBackColorAt(3, 2), QColor(0xEF, 0xEF, 0xFF));
    EXPECT_EQ(g.TextMatrix(2, 1), u"t");
    // fromBgr reads the number as 0xBBGGRR, so 0xEFEFFF gives red 0xFF, green 0xEF and blue 0xEF.
    EXPECT_EQ(FlexGrid::fromBgr(0xEFEFFF), QColor(0xFF, 0xEF, 0xEF));
}

// The expectations show that the defaults match the whole text, ignore case and include hidden row
// 1. A fourth argument of true matches case, so "tamil" is found in row 3. A fifth of false allows
// a prefix, so "Hin" is found in row 2. A sixth of true skips hidden rows. -1 means no match.
TEST_F(FlexGridTest, FindItem) {
    g.setRows(5);
    fillColumn(g, {u"Tamil", u"Hindi", u"tamil", u"Tam"});
    g.setRowHidden(1, true);
    EXPECT_EQ(g.FindItem(u"TAMIL", 1, 0), 1);
    EXPECT_EQ(g.FindItem(u"TAMIL", 1, 0, false, true, true), 3);
    EXPECT_EQ(g.FindItem(u"tamil", 1, 0, true), 3);
    EXPECT_EQ(g.FindItem(u"Hin", 1, 0, false, false), 2);
    EXPECT_EQ(g.FindItem(u"Urdu", 1, 0), -1);
}

// The first fixed row and column become the horizontal and vertical header views, so the model is
// one row and one column smaller than the grid. The corner cell's text shows in a label named
// cornerCell.
TEST_F(FlexGridTest, FirstFixedRowAndColumnAreTheHeaders) {
    FlexGrid h;
    h.setRows(3);
    h.setCols(3);
    h.setTextMatrix(0, 1, u"Language");
    h.setTextMatrix(2, 0, u"2");
    h.setTextMatrix(0, 0, u"65535");
    h.setCellFontBoldAt(1, 1, true);
    QAbstractItemModel* m = h.model();
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Language"));
    EXPECT_EQ(m->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    EXPECT_TRUE(m->data(m->index(0, 0), Qt::FontRole).value<QFont>().bold());
    auto* corner = h.findChild<QLabel*>(QStringLiteral("cornerCell"));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->text(), QStringLiteral("65535"));
    // Hiding fixed row 0 or fixed column 0 hides the whole header view.
    h.setRowHidden(0, true);
    h.setColHidden(0, true);
    EXPECT_TRUE(h.horizontalHeader()->isHidden());
    EXPECT_TRUE(h.verticalHeader()->isHidden());
    // 645 twips is 43 pixels, which the shown header takes as its height.
    h.setRowHeight(0, 645);
    h.setRowHidden(0, false);
    EXPECT_EQ(h.horizontalHeader()->height(), 43);
    EXPECT_EQ(h.RowHeight(0), 645);
}

// With Redraw off, the grid's own state changes at once, but the view catches up only when Redraw
// is turned on again. Model row 1 is grid row 2.
TEST_F(FlexGridTest, RedrawOffGathersChangesUntilItIsOn) {
    g.setRows(3);
    g.setRedraw(false);
    g.setRowHidden(1, true);
    g.setTextMatrix(2, 0, u"late");
    EXPECT_FALSE(g.verticalHeader()->isSectionHidden(0)); // the view waits
    EXPECT_TRUE(g.RowHidden(1));                          // the grid itself does not
    g.setRedraw(true);
    EXPECT_TRUE(g.verticalHeader()->isSectionHidden(0));
    EXPECT_EQ(g.model()->data(g.model()->index(1, 0)).toString(), QStringLiteral("late"));
}

namespace {
// Two records of two fields. The grid shows the field names in its one fixed row and one row per
// record, so it has 3 rows and 2 columns. Grid row 1 is record 0, and edits go back through
// SetData.
struct TableSource : kv::widgets::FlexDataSource {
    std::vector<std::vector<Text>> records{{u"1", u"Kumar"}, {u"2", u"Mala"}};
    int GetFieldCount() override { return 2; }
    int GetRecordCount() override { return static_cast<int>(records.size()); }
    Text GetFieldName(int field) override { return field == 0 ? u"Id" : u"Name"; }
    Text GetData(int field, int record) override {
        return records[static_cast<std::size_t>(record)][static_cast<std::size_t>(field)];
    }
    void SetData(int field, int record, const Text& newData) override {
        records[static_cast<std::size_t>(record)][static_cast<std::size_t>(field)] = newData;
    }
};
} // namespace

TEST_F(FlexGridTest, DataSourceServesTheCells) {
    TableSource source;
    g.setFlexDataSource(&source);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.TextMatrix(0, 1), u"Name");
    EXPECT_EQ(g.TextMatrix(2, 1), u"Mala");
    g.setAllowUserEditing(true);
    ASSERT_TRUE(g.EditCell(1, 1));
    qobject_cast<QLineEdit*>(g.activeEditor())->setText(QStringLiteral("Kumaran"));
    g.endEdit(true);
    EXPECT_EQ(source.records[0][1], u"Kumaran");
    // Detached before the local source goes out of scope at the end of the test.
    g.setFlexDataSource(nullptr);
}

namespace {
// A computed source of many rows, with tooltips and row labels of its own.
struct CountingSource : kv::widgets::FlexDataSource {
    // With a fixed column, grid column c shows field c-1 and grid row r shows record r-1. The last
    // cell, row 111412 and column 10, is record 111411 and field 9: 111411 × 10 + 9 = 1114119.
    int GetFieldCount() override { return 10; }
    int GetRecordCount() override { return 111412; }
    Text GetFieldName(int field) override { return kv::numberText(field); }
    Text GetData(int field, int record) override { return kv::numberText(record * 10 + field); }
    void SetData(int, int, const Text&) override {}
    Text GetToolTip(int field, int record) override {
        return field == 0 ? u"tip " + GetData(field, record) : Text();
    }
    // The labels fill the fixed column and the vertical header, so grid row 5, which is record 4,
    // reads "row 4". The corner keeps the grid's own text.
    bool GetRecordLabel(int record, Text& label) override {
        label = u"row " + kv::numberText(record);
        return true;
    }
};
} // namespace

TEST_F(FlexGridTest, AComputedSourceGivesTooltipsAndRowLabelsAndTheGridKeepsItsOwnOtherwise) {
    CountingSource source;
    g.setFixedCols(1);
    g.setTextMatrix(0, 0, u"corner");
    g.setFlexDataSource(&source);
    ASSERT_EQ(g.Rows(), 111413);
    EXPECT_EQ(g.TextMatrix(111412, 10), u"1114119");
    EXPECT_EQ(g.TextMatrix(5, 0), u"row 4");
    EXPECT_EQ(g.TextMatrix(0, 0), u"corner");
    EXPECT_EQ(g.model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("row 4"));
    // Grid cell (3, 1) is record 2, field 0, whose data is 20. Model index (2, 0) is the same
    // cell.
    EXPECT_EQ(g.CellToolTipTextAt(3, 1), u"tip 20");
    EXPECT_EQ(g.model()->data(g.model()->index(2, 0), Qt::ToolTipRole).toString(), QStringLiteral("tip 20"));
    // A cell the source gives no tooltip keeps the grid's own.
    g.setCellToolTipTextAt(3, 2, u"own");
    EXPECT_EQ(g.CellToolTipTextAt(3, 2), u"own");
    g.setFlexDataSource(nullptr);
}

// Rows never written read empty. Setting the column count again keeps existing texts, and a new
// column reads empty. In these tests, Clear(1, 2) empties scrollable texts but leaves back colors.
TEST_F(FlexGridTest, RowsNeverWrittenReadEmptyAndTakeColumnChanges) {
    g.setCols(4);
    g.setRows(100000);
    EXPECT_EQ(g.TextMatrix(99999, 3), u"");
    g.setTextMatrix(99999, 3, u"last");
    g.setCols(6);
    g.setTextMatrix(5, 5, u"five");
    EXPECT_EQ(g.TextMatrix(99999, 3), u"last");
    EXPECT_EQ(g.TextMatrix(99999, 5), u"");
    // The color fill covers almost 100000 rows through the selection with FillStyle 1. Reading it
    // back then works under FillStyle 0.
    g.Select(1, 1, 99999, 5);
    g.setFillStyle(1);
    g.setCellBackColor(Qt::red);
    g.setFillStyle(0);
    EXPECT_EQ(g.CellBackColorAt(50000, 2), QColor(Qt::red));
    g.Clear(1, 2);
    EXPECT_EQ(g.TextMatrix(99999, 3), u"");
    EXPECT_EQ(g.CellBackColorAt(50000, 2), QColor(Qt::red));
    g.setCols(2);
    EXPECT_EQ(g.TextMatrix(5, 1), u"");
}

// In RowSizingMode 1, dragging one header section resizes every row. 30 pixels × 15 = 450 twips.
// Section 1 is grid row 2.
TEST_F(FlexGridTest, AllRowsSizeTogetherInRowSizingModeOne) {
    g.setRows(4);
    g.setRowSizingMode(1);
    g.verticalHeader()->resizeSection(1, 30); // the user drags one row
    QCoreApplication::processEvents();
    EXPECT_EQ(g.RowHeight(1), 450);
    EXPECT_EQ(g.RowHeight(3), 450);
}

// A combo cue puts a drop-down marker at the right of cell (1, 1). A click near the left edge only
// raises CellClick with grid coordinates and button 1. A click near the right edge opens the list.
TEST_F(FlexGridTest, AClickOnADropDownCueOpensTheList) {
    g.setRows(3);
    g.setAllowUserEditing(true);
    g.setColComboItems(1, u"1|2|3");
    g.setCellComboCueAt(1, 1, 1);
    g.show();
    const QRect cell = g.visualRect(g.model()->index(0, 1));
    int clicks = 0;
    QObject::connect(&g, &FlexGrid::CellClick,
                     [&](int row, int col, int button) { clicks += row == 1 && col == 1 && button == 1; });
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 3, cell.center().y()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g.activeEditor(), nullptr); // a click beside the cue only selects
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 3, cell.center().y()));
    EXPECT_NE(qobject_cast<QComboBox*>(g.activeEditor()), nullptr);
    // endEdit(false) closes the list without writing a value.
    g.endEdit(false);
}

// The expectations show that AutoSize sizes the columns named by its first two arguments to their
// texts. The sixth argument adds twips, and a seventh of true leaves hidden rows out. A fifth of
// true gives every sized column the widest width. The call with a third argument of 1 sizes row
// 3's height, and its two-line text makes it taller.
TEST_F(FlexGridTest, AutoSizeMeasuresTheTexts) {
    g.setRows(4);
    g.setCols(2);
    g.setTextMatrix(1, 0, u"short");
    g.setTextMatrix(2, 0, u"a much longer text than that");
    g.AutoSize(0, 1, 0, 0, false, 0, false);
    const int wide = g.ColWidth(0);
    EXPECT_GT(wide, g.ColWidth(1));
    g.AutoSize(0, 0, 0, 0, false, 300, false); // extra space in twips
    EXPECT_EQ(g.ColWidth(0), wide + 300);
    g.setRowHidden(2, true);
    g.AutoSize(0, 0, 0, 0, false, 0, true); // the hidden row is left out
    EXPECT_LT(g.ColWidth(0), wide);
    g.AutoSize(0, 1, 0, 0, true, 0, false); // equal: both the widest
    EXPECT_EQ(g.ColWidth(1), wide);
    g.setTextMatrix(3, 1, u"two\nlines");
    g.AutoSize(3, 3, 1, 0, false, 0, false);
    EXPECT_GT(g.RowHeight(3), g.RowHeight(1));
}

// Two grabs of the header, with and without the arrow, differ only in the arrow's pixels. Their
// bounding box must lie right of the header text, right of the section's middle and inside its
// right edge. The text is measured as 4 pixels of margin plus its width in pixels.
TEST_F(FlexGridTest, TheSortArrowIsDrawnAtTheRightOfItsHeaderCellWithRoomLeftByAutoSize) {
    g.setCols(3);
    g.setTextMatrix(0, 1, u"Language");
    g.setTextMatrix(1, 1, u"x");
    g.setColSortArrow(1, 1);
    g.AutoSize(0, 2);
    g.show();
    QHeaderView* header = g.horizontalHeader();
    const QImage with = header->viewport()->grab().toImage();
    g.setColSortArrow(1, 0);
    const QImage without = header->viewport()->grab().toImage();
    QRect arrow;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) arrow |= QRect(x, y, 1, 1);
    ASSERT_FALSE(arrow.isNull());
    const int left = header->sectionViewportPosition(1), right = left + header->sectionSize(1);
    const int textRight = left + 4 + g.TextWidth(u"Language") / g.twipsPerPixel();
    EXPECT_GT(arrow.left(), textRight); // clear of the text
    EXPECT_LT(arrow.right(), right - 1);
    EXPECT_GT(arrow.left(), (left + right) / 2);
}

namespace {
// Five thousand records whose names are Tamil letters, unassigned code points among them (a vowel
// sign after one is drawn on a dotted circle), and a number; one record far down holds vowel signs
// alone, narrow letter by letter but the widest text once drawn.
struct LargeSource : kv::widgets::FlexDataSource {
    static constexpr int Widest = 4321;
    int GetFieldCount() override { return 2; }
    int GetRecordCount() override { return 5000; }
    Text GetFieldName(int field) override { return field == 0 ? u"Name" : u"City"; }
    Text GetData(int field, int record) override {
        const int i = record + 1;
        // The field 1 text and the names below are fixed functions of i = record + 1, so every run
        // measures the same texts.
        if (field == 1) return u"City " + kv::numberText(i * 31 % 487);
        if (record == Widest)
            return u"\u0BBE\u0BC6\u0BBE\u0BC6\u0BBE\u0BC6\u0BBE\u0BC6\u0BBE\u0BC6\u0BBE\u0BC6";
        // Each name is built from two characters in a 37-wide range, one character in an 11-wide
        // range, a space and a number, all from modular products of i.
        return Text{static_cast<char16_t>(0x0B95 + i * 7919 % 37),
                    static_cast<char16_t>(0x0B95 + i * 104729 % 37), static_cast<char16_t>(0x0BBE + i % 11),
                    u' '} +
               kv::numberText(i * 7919 % 100000);
    }
    void SetData(int, int, const Text&) override {}
};
} // namespace

// The widths AutoSize finds over the source must equal those it finds when every text is copied
// into the grid's own cells and measured there.
TEST_F(FlexGridTest, AutoSizeOfALargeSourceFindsItsWidestTexts) {
    LargeSource source;
    g.setFlexDataSource(&source);
    g.AutoSize(0, 1);
    // The same texts in the grid's own cells, every one measured.
    FlexGrid own;
    own.setFixedCols(0);
    own.setRows(g.Rows());
    own.setCols(2);
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < 2; ++c)
            own.setTextMatrix(r, c, g.TextMatrix(r, c));
    own.AutoSize(0, 1);
    EXPECT_EQ(g.ColWidth(0), own.ColWidth(0));
    EXPECT_EQ(g.ColWidth(1), own.ColWidth(1));
    // Grid row Widest+1 holds record Widest below the one fixed row. Blanking it makes column 0
    // narrower, so that record set the width.
    own.setTextMatrix(LargeSource::Widest + 1, 0, u"");
    own.AutoSize(0, 0);
    EXPECT_LT(own.ColWidth(0), g.ColWidth(0)); // that record is the widest
    g.setFlexDataSource(nullptr);
}

// In this test, a checked value of 2 gives an unchecked box, 1 a checked one, and 0 no box. A
// user's check through the model raises CellCheck once, with grid coordinates (1, 1) rather than
// model (0, 1).
TEST_F(FlexGridTest, CheckBoxCellsReportTheirClicks) {
    g.setRows(3);
    g.setCellCheckedAt(1, 1, 2);
    std::vector<std::pair<int, int>> checks;
    QObject::connect(&g, &FlexGrid::CellCheck, [&](int r, int c) { checks.emplace_back(r, c); });
    QAbstractItemModel* m = g.model();
    EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->flags(m->index(1, 1)) & Qt::ItemIsUserCheckable);
    m->setData(m->index(0, 1), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(g.CellCheckedAt(1, 1), 1);
    EXPECT_EQ(checks, (std::vector<std::pair<int, int>>{{1, 1}}));
    // The check state belongs to the row, so moving row 1 to row 2 carries it there and leaves row
    // 1 without a box.
    g.setRowPosition(1, 2); // the box moves with its row
    EXPECT_EQ(g.CellCheckedAt(2, 1), 1);
    EXPECT_EQ(g.CellCheckedAt(1, 1), 0);
}

// ColWidthMin raises 300 twips to 600 twips, which is 40 pixels in the header. ColWidthMax cuts
// 3000 twips to 900. With both bounds at 0, column 1 reads its set 300 twips again.
TEST_F(FlexGridTest, ColumnBoundsFixedAlignmentAndInfoTips) {
    g.setRows(3);
    g.setCols(3);
    g.setColWidth(1, 300);
    g.setColWidthMin(600);
    EXPECT_EQ(g.ColWidth(1), 600);
    EXPECT_EQ(g.horizontalHeader()->sectionSize(1), 40);
    g.setColWidthMax(900);
    g.setColWidth(2, 3000);
    EXPECT_EQ(g.ColWidth(2), 900);
    g.setColWidthMin(0);
    g.setColWidthMax(0);
    EXPECT_EQ(g.ColWidth(1), 300);

    QAbstractItemModel* m = g.model();
    g.setColAlignment(1, kv::widgets::flex_align::RightCenter);
    // FixedAlignment styles the header cell, and ColAlignment styles the data cells of the column.
    g.setFixedAlignment(1, kv::widgets::flex_align::CenterCenter);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    EXPECT_EQ(m->data(m->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);

    // With ShowInfoTips on, only a text wider than its cell gets itself as a tooltip, so "i" gets
    // none. A cell's own tooltip takes the place of the info tip.
    g.setTextMatrix(1, 1, u"a text far wider than twenty pixels");
    g.setTextMatrix(2, 1, u"i");
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::ToolTipRole).isValid());
    g.setShowInfoTips(true);
    EXPECT_EQ(m->data(m->index(0, 1), Qt::ToolTipRole).toString(),
              QStringLiteral("a text far wider than twenty pixels"));
    EXPECT_FALSE(m->data(m->index(1, 1), Qt::ToolTipRole).isValid());
    g.setCellToolTipTextAt(1, 1, u"own");
    EXPECT_EQ(m->data(m->index(0, 1), Qt::ToolTipRole).toString(), QStringLiteral("own"));

    // A column made non-resizable gets a Fixed section, while the others stay Interactive.
    g.setAllowUserResizing(1);
    g.setColResizable(0, false);
    EXPECT_EQ(g.horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(g.horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
}

// Ten data rows of 20 pixels fit below the header, so the bottom row is 10 with the top row at 1,
// and 29 with the top row at 20.
TEST_F(FlexGridTest, BottomRowIsTheLastRowInView) {
    g.setRows(101);
    g.setRowHeight(-1, 300);
    g.setHeight(300 * 11 + 30); // the header and ten rows, plus the frame
    EXPECT_EQ(g.BottomRow(), 10);
    g.setTopRow(20);
    EXPECT_EQ(g.BottomRow(), 29);
}

// Many mixed operations in a fixed pseudo-random order: the view always agrees with the grid
// about which rows and columns are hidden and how large they are.
TEST_F(FlexGridTest, ViewFollowsTheGridThroughMixedOperations) {
    g.show();
    unsigned seed = 12345;
    // A linear congruential generator with a fixed seed gives the same sequence of steps on every
    // run. The shift drops the low bits, which repeat with a short period.
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    auto checkView = [&](int step) {
        // Only the first fixed row and column go to the headers, so with 2 fixed rows the second
        // is model row 0. hr and hc are how many are dropped.
        const int hr = g.FixedRows() > 0 ? 1 : 0, hc = g.FixedCols() > 0 ? 1 : 0;
        ASSERT_EQ(g.model()->rowCount(), g.Rows() - hr) << step;
        ASSERT_EQ(g.model()->columnCount(), g.Cols() - hc) << step;
        for (int r = hr; r < g.Rows(); ++r) {
            ASSERT_EQ(g.verticalHeader()->isSectionHidden(r - hr), g.RowHidden(r)) << step << " row " << r;
            if (!g.RowHidden(r)) {
                // Heights are set in multiples of 15 twips, so pixels × 15 must give back exactly
                // the grid's twips.
                ASSERT_EQ(g.verticalHeader()->sectionSize(r - hr) * 15, g.RowHeight(r)) << step;
            }
        }
        for (int c = hc; c < g.Cols(); ++c)
            ASSERT_EQ(g.horizontalHeader()->isSectionHidden(c - hc), g.ColHidden(c)) << step << " col " << c;
    };
    for (int step = 0; step < 1500; ++step) {
        const int rows = g.Rows(), cols = g.Cols();
        auto anyRow = [&] { return next(std::max(1, rows)); };
        auto anyCol = [&] { return next(std::max(1, cols)); };
        // Random arguments can be invalid, such as row 0 when Rows is 0, so each operation runs
        // inside skipOnFailure.
        kv::skipOnFailure([&] {
            switch (next(14)) {
            case 0:
                g.setRows(next(30));
                break;
            case 1:
                g.setCols(next(6) + 1);
                break;
            case 2:
                // The bound keeps the fixed row count at most Rows and below 3.
                g.setFixedRows(next(std::min(3, g.Rows() + 1)));
                break;
            case 3:
                g.setFixedCols(next(std::min(2, g.Cols() + 1)));
                break;
            case 4:
                g.setTextMatrix(anyRow(), anyCol(), kv::numberText(next(50)));
                break;
            case 5:
                g.setRowHidden(anyRow(), next(2) == 1);
                break;
            case 6:
                g.setColHidden(anyCol(), next(2) == 1);
                break;
            case 7:
                g.setRowHeight(next(3) == 0 ? -1 : anyRow(), 150 + 15 * next(20));
                break;
            case 8:
                g.setRedraw(next(3) != 0);
                break;
            case 9:
                g.Select(anyRow(), anyCol(), anyRow(), anyCol());
                g.setSort(next(9));
                break;
            case 10:
                g.setRowPosition(anyRow(), anyRow());
                break;
            case 11:
                g.setMergeCells(next(2));
                g.setMergeCol(anyCol(), true);
                break;
            case 12:
                g.setTopRow(anyRow());
                break;
            default:
                g.setColWidth(anyCol(), 300 + 15 * next(60));
                break;
            }
        });
        // The view is checked only while Redraw is on, because with it off the view waits, as test
        // 307 shows.
        if (g.Redraw()) checkView(step);
        // An ASSERT inside checkView returns only from the lambda, so the test stops here on a
        // fatal failure.
        if (HasFatalFailure()) return;
    }
    // Turning Redraw on at the end makes the view catch up with whatever changes were gathered
    // while it was off.
    g.setRedraw(true);
    checkView(-1);
}

TEST_F(FlexGridTest, CurrentCellPlaceInTwips) {
    // The expected values treat the border as 15 twips.
    FlexGrid h; // one fixed row and one fixed column, a one-pixel border
    h.setRows(5);
    h.setCols(3);
    h.resize(300, 62); // two data rows in view
    h.setColWidth(0, 900);
    h.setRowHeight(-1, 300);
    h.setRow(2);
    h.setCol(1);
    // CellLeft counts the border, 15 twips, plus fixed column 0, 900 twips. CellTop counts the
    // border plus the header row and row 1, 300 twips each.
    EXPECT_EQ(h.CellLeft(), 15 + 900);
    EXPECT_EQ(h.CellTop(), 15 + 300 + 300);
    EXPECT_EQ(h.CellHeight(), 300);
    // After scrolling, row 2 sits directly below the header, so only one row height is counted.
    h.setTopRow(2); // scrolled: the current row is now the first below the header
    EXPECT_EQ(h.CellTop(), 15 + 300);
}

TEST_F(FlexGridTest, ClearScrollableCellsKeepsTheFixedOnes) {
    FlexGrid h;
    h.setRows(3);
    h.setCols(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            h.setTextMatrix(r, c, u"x");
    h.setCellFontBoldAt(1, 1, true);
    h.setCellToolTipTextAt(2, 2, u"tip");
    h.setCellFontBoldAt(0, 1, true);
    // In these tests, Clear(1, 1) removes the formatting and tooltips of scrollable cells, and the
    // fixed row keeps its bold.
    h.Clear(1, 1); // formatting of the scrollable cells only
    EXPECT_EQ(h.TextMatrix(1, 1), u"x");
    EXPECT_FALSE(h.CellFontBoldAt(1, 1));
    EXPECT_EQ(h.CellToolTipTextAt(2, 2), u"");
    EXPECT_TRUE(h.CellFontBoldAt(0, 1));
    h.Clear(1, 0);
    // dumpTexts separates cells with tabs and rows with newlines. Clear(1, 0) empties the
    // scrollable texts, and the fixed row and column keep theirs.
    EXPECT_EQ(h.dumpTexts(), u"x\tx\tx\nx\t\t\nx\t\t");
    // Clear with no arguments empties fixed cells too and drops their formatting.
    h.Clear();
    EXPECT_EQ(h.dumpTexts(), u"\t\t\n\t\t\n\t\t");
    EXPECT_FALSE(h.CellFontBoldAt(0, 1));
}

// A 4x4 grid between two boxes in an active window, its current cell (1, 1) and the focus on it.
class GridBetweenBoxes : public ::testing::Test {
  protected:
    // The window must be shown and active before setFocus, since focus goes only to a visible
    // widget in the active window. Row and column are set after focus so the current cell is (1,
    // 1).
    void SetUp() override {
        g->setRows(4);
        g->setCols(4);
        g->setGeometry(0, 30, 300, 150);
        after->move(0, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        g->setFocus();
        g->setRow(1);
        g->setCol(1);
    }

    // window is declared first so it exists when the members after it are created with it as their
    // parent, and it deletes them when it is destroyed.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    FlexGrid* g = new FlexGrid(&window);
    QLineEdit* after = new QLineEdit(&window);
};

// Arrows move the current cell to (2, 2). Tab and Backtab pass focus to the next or previous
// widget and leave the cell where it was.
TEST_F(GridBetweenBoxes, TabLeavesTheGridAndArrowsMoveBetweenCells) {
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 2);
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(g->hasFocus());
    QTest::keyClick(g, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
    // Tab moved no cell on the way through.
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 2);
}

// Tab in a cell's editor keeps the typed text and leaves the grid as Tab on the grid does, both ways.
TEST_F(GridBetweenBoxes, TabInACellEditorCommitsAndLeavesTheGrid) {
    g->setAllowUserEditing(true);
    for (const bool forward : {true, false}) {
        g->setFocus();
        // The cell is emptied each pass. Typing "a" on the grid opens an editor holding it, so "b"
        // makes "ab".
        g->setTextMatrix(1, 1, u"");
        QTest::keyClick(g, Qt::Key_A);
        ASSERT_NE(g->activeEditor(), nullptr);
        QTest::keyClick(g->activeEditor(), Qt::Key_B);
        QTest::keyClick(g->activeEditor(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_EQ(g->activeEditor(), nullptr) << forward;
        EXPECT_EQ(g->TextMatrix(1, 1), u"ab") << forward;
        EXPECT_TRUE((forward ? after : before)->hasFocus()) << forward;
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(g->Col(), 1);
    }
}
