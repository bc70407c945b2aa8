#include "core/twips_cache.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"
#include "winkit/grid_helpers.h"
#include "winkit/screen_metrics.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <gtest/gtest.h>

using namespace kv;

namespace {

struct GridHelpers : ::testing::Test {
    FlexGrid g;
    void SetUp() override {
        detail::sortToggle() = 0;
        CacheTwipsPerPixel();
        g.setFixedCols(0);
    }
    void TearDown() override { forms::unload<frmAbout>(); }
    void fill(const std::vector<Text>& texts, int col = 0) {
        g.setRows(static_cast<int>(texts.size()) + 1);
        for (std::size_t i = 0; i < texts.size(); ++i)
            g.setTextMatrix(static_cast<int>(i) + 1, col, texts[i]);
    }
    std::vector<Text> column(int col) {
        std::vector<Text> out;
        for (int r = 1; r < g.Rows(); ++r)
            out.push_back(g.TextMatrix(r, col));
        return out;
    }
};

const std::vector<Text> Mixed = {u"b", u"c", u"a"};
const std::vector<Text> Desc = {u"c", u"b", u"a"};
const std::vector<Text> Asc = {u"a", u"b", u"c"};

} // namespace

TEST_F(GridHelpers, SortToggleStartsDescendingAndAlternates) {
    fill(Mixed);
    GridSortColumn(g, 0, 0);
    EXPECT_EQ(column(0), Desc);
    GridSortColumn(g, 0, 0);
    EXPECT_EQ(column(0), Asc);
    GridSortColumn(g, 0, -1);
    EXPECT_EQ(column(0), Desc);
    EXPECT_EQ(g.Row(), 0);
    EXPECT_TRUE(g.Redraw());
}

TEST_F(GridHelpers, ExplicitCodesSetTheToggle) {
    struct Case {
        int code;
        std::vector<Text> afterToggle;
    };
    // Numeric ascending leaves the toggle set (next toggle ascending), descending clears it;
    // code 9 keeps it as it was.
    for (const Case& c : std::vector<Case>{{3, Asc}, {4, Desc}, {7, Asc}, {8, Desc}}) {
        detail::sortToggle() = 0;
        fill(Mixed);
        GridSortColumn(g, 0, c.code);
        fill(Mixed);
        GridSortColumn(g, 0, 0);
        EXPECT_EQ(column(0), c.afterToggle) << "code " << c.code;
    }
    detail::sortToggle() = 1;
    fill(Mixed);
    GridSortColumn(g, 0, 9);
    EXPECT_EQ(detail::sortToggle(), 1);
}

TEST_F(GridHelpers, NumberRowsWithAndWithoutSkippingHidden) {
    fill({u"", u"", u"", u""}, 1);
    g.setRowHidden(2, true);
    GridNumberRows(g, 1, 1, 1);
    EXPECT_EQ(column(1), (std::vector<Text>{u"1", u"", u"2", u"3"}));
    GridNumberRows(g, 1, 0, 1);
    EXPECT_EQ(column(1), (std::vector<Text>{u"1", u"2", u"3", u"4"}));
    GridNumberRows(g, 1, std::nullopt, 5); // an absent flag numbers every row
    EXPECT_EQ(column(1), (std::vector<Text>{u"1", u"6", u"11", u"16"}));
}

TEST_F(GridHelpers, PasteBlockWithEndRowZeroReachesTheLastRowAndColumn) {
    g.setRows(4);
    g.setCols(3);
    GridPasteBlock(g, 1, 0, u"a\tb\tc\rd\te\tf\rg\th\ti", 0, 0);
    EXPECT_EQ(g.TextMatrix(3, 2), u"i");
    EXPECT_EQ(g.TextMatrix(1, 2), u"c");
    EXPECT_EQ(g.Row(), 1);
    GridPasteBlock(g, 1, 1, u"x\ty\rz\tw", 1, 1); // a one-cell block takes only its cell
    EXPECT_EQ(g.TextMatrix(1, 1), u"x");
    EXPECT_EQ(g.TextMatrix(1, 2), u"c");
    EXPECT_EQ(g.TextMatrix(2, 1), u"e");
}

TEST_F(GridHelpers, BorderWidthPerStyle) {
    const int oneSide[] = {0, 1, 1, 2, 3};
    for (int style = 0; style <= 4; ++style) {
        g.setBorderStyle(style);
        EXPECT_EQ(GridBorderWidth(g, 1), oneSide[style]);
        EXPECT_EQ(GridBorderWidth(g, 2), 2 * oneSide[style]);
    }
}

// The last column reaches the grid's right edge, beside a vertical scroll bar, as the shown grid
// draws it: no gap after it and nothing to scroll sideways.
TEST_F(GridHelpers, FitLastColumnBothWays) {
    g.setRows(200); // more than the grid shows: a vertical scroll bar
    g.setCols(3);
    g.setBorderStyle(1);
    g.setColWidth(0, 1500);
    g.setColWidth(1, 1500);
    g.setColWidth(2, 600);
    g.setWidth(6000);
    g.setHeight(3000);
    GridFitLastColumn(g);
    g.show();
    QApplication::processEvents();
    ASSERT_TRUE(g.verticalScrollBar()->isVisible());
    const int rightEdge = g.columnViewportPosition(2) + g.columnWidth(2);
    EXPECT_LE(std::abs(rightEdge - g.viewport()->width()), 1) << rightEdge << " in " << g.viewport()->width();
    EXPECT_EQ(g.horizontalScrollBar()->maximum(), 0);
    g.setRows(2);
    // The other columns are wider than the grid: the grid shrinks to them, the last column stays.
    g.setColWidth(2, 600);
    g.setWidth(2400);
    GridFitLastColumn(g);
    EXPECT_EQ(g.Width(), 3000);
    EXPECT_EQ(g.ColWidth(2), 600);
}

TEST_F(GridHelpers, ContentHeightAndWidth) {
    g.setRows(4);
    g.setCols(2);
    g.setBorderStyle(3);
    g.setRowHeight(-1, 300);
    g.setHeight(6000);
    EXPECT_EQ(GridContentHeight(g, 0), 4 * 300 + 4 * 15);
    EXPECT_EQ(GridContentHeight(g, 2), 3 * 300 + 4 * 15);
    g.setRowHidden(1, true);
    EXPECT_EQ(GridContentHeight(g, 99), 3 * 300 + 4 * 15);
    // Every row hidden and no border: the grid's own height.
    for (int r = 0; r < 4; ++r)
        g.setRowHidden(r, true);
    g.setBorderStyle(0);
    EXPECT_EQ(GridContentHeight(g, 0), 6000);

    // With every row hidden the last row is not visible, so room for a scroll bar is added.
    g.setColWidth(0, 900);
    g.setColWidth(1, 600);
    g.setColHidden(1, true);
    EXPECT_EQ(GridContentWidth(g), 900 + ScrollBarSizeTwips());
    for (int r = 0; r < 4; ++r)
        g.setRowHidden(r, false);
    EXPECT_EQ(GridContentWidth(g), 900);
}

TEST_F(GridHelpers, NeedsVScrollAfterScrollingOneRow) {
    g.setRows(11); // a header and ten rows of 20 px
    g.setRowHeight(-1, 300);
    g.setBorderStyle(0);
    g.setScrollBars(2);
    g.setWidth(3000);
    g.setHeight(300 * 11);
    EXPECT_FALSE(GridNeedsVScroll(g));
    g.setHeight(300 * 10 + 150); // nine and a half data rows
    EXPECT_TRUE(g.RowIsVisible(10, 0));
    g.setTopRow(2);
    ASSERT_EQ(g.TopRow(), 2);
    EXPECT_TRUE(g.RowIsVisible(10, 0));
    EXPECT_TRUE(GridNeedsVScroll(g));
}

TEST_F(GridHelpers, SpreadColumnsFillsTheWidth) {
    g.setRows(2);
    g.setCols(3);
    g.setBorderStyle(1);
    g.setScrollBars(0);
    for (int c = 0; c < 3; ++c)
        g.setColWidth(c, 600);
    g.setWidth(3000); // 200 px, 198 inside the borders
    GridSpreadColumns(g);
    EXPECT_EQ(g.ColWidth(0) + g.ColWidth(1) + g.ColWidth(2), 198 * 15);
    EXPECT_EQ(g.ColWidth(1), g.ColWidth(2));
    // One hidden column: the visible ones still add up to the width.
    g.setColHidden(2, true);
    GridSpreadColumns(g);
    EXPECT_EQ(g.ColWidth(0) + g.ColWidth(1), 198 * 15);
    // Every column hidden: nothing changes.
    g.setColHidden(0, true);
    g.setColHidden(1, true);
    const int before = g.ColWidth(1);
    GridSpreadColumns(g);
    EXPECT_EQ(g.ColWidth(1), before);
}

TEST_F(GridHelpers, FormatColumnAppliesToRowsOneToLast) {
    g.setRows(4);
    g.setCols(2);
    GridFormatColumn(g, 1, u"Consolas", 13);
    EXPECT_EQ(g.Row(), 0);
    g.setRow(1);
    g.setCol(1);
    EXPECT_EQ(g.CellFontName(), u"Consolas");
    g.setRow(3);
    EXPECT_EQ(g.CellFontName(), u"Consolas");
    GridFormatColumn(g, 1, 4, 3);
    EXPECT_EQ(g.ColAlignment(1), 4);
    GridFormatColumn(g, 1, 12.0, 14);
    g.setRow(2);
    g.setCol(1);
    EXPECT_DOUBLE_EQ(g.CellFontSize(), 12.0);
    EXPECT_EQ(g.FillStyle(), 0);
}

TEST_F(GridHelpers, SelectCellTakesTheCellBefore) {
    g.setRows(3);
    g.setCols(4);
    GridSelectCell(g, 2, 3);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.ColSel(), 3);
}

TEST_F(GridHelpers, AutoSizeAllWithAndWithoutExtraSpace) {
    g.setRows(3);
    g.setCols(2);
    g.setTextMatrix(1, 0, u"a long cell text");
    GridAutoSizeAll(g, 0);
    const int plain = g.ColWidth(0);
    const int rowPlain = g.RowHeight(1);
    GridAutoSizeAll(g, 1);
    EXPECT_EQ(g.ColWidth(0), plain + 120);
    EXPECT_EQ(g.RowHeight(1), rowPlain + 120);
}
