/*
 * Most grid accesses here run under skipOnFailure, so a failing read leaves its variable at the
 * default it was given (0 or false) and a failing write is passed over while the later steps still
 * run. Widths and heights are summed in twips from the grid, while border and scroll-bar sizes
 * come in pixels and are scaled by TwipsPerPixelX or TwipsPerPixelY; GridSpreadColumns works in
 * pixels instead and scales back. The measuring routines share GridBorderWidth and sumColWidths,
 * and GridSortColumn keeps its toggle in one process-wide static that detail::sortToggle exposes.
 */
#include "winkit/grid_helpers.h"

#include "base/failure.h"
#include "base/twips.h"
#include "winkit/screen_metrics.h"

namespace kv {

namespace detail {
// A function-local static, so the toggle is shared by every grid the process sorts.
int& sortToggle() {
    static int toggle = 0;
    return toggle;
}
} // namespace detail

namespace {
// Sum of the column widths for which `take` holds; an unreadable column adds nothing.
template <class Take> double sumColWidths(FlexGrid& grid, int lastCol, Take&& take) {
    // lastCol is inclusive, and a negative lastCol sums nothing.
    double s = 0;
    for (int c = 0; c <= lastCol; ++c)
        skipOnFailure([&] {
            if (take(c)) s += grid.ColWidth(c);
        });
    return s;
}
} // namespace

void GridSortColumn(FlexGrid& grid, int column, int code) {
    int& toggle = detail::sortToggle();
    // Redraw stays off while Col and Sort change and comes back on before Row goes to 0.
    skipOnFailure([&] { grid.setRedraw(false); });
    skipOnFailure([&] { grid.setCol(column); });
    // With the toggle at 0 (its start) a toggled sort goes descending and sets 1, so the next one
    // goes ascending and resets 0.
    if (code <= 0) {
        if (toggle != 0) {
            skipOnFailure([&] { grid.setSort(widgets::flex_sort::TextAscending); });
            toggle = 0;
        } else {
            skipOnFailure([&] { grid.setSort(widgets::flex_sort::TextDescending); });
            toggle = 1;
        }
    } else {
        skipOnFailure([&] { grid.setSort(code); });
        // An explicit code also steers later toggled sorts: after 1, 3, 5, 7, 11 or 13 the next
        // toggled sort is ascending, after 2, 4, 6, 8, 12 or 14 descending; any other code leaves
        // the toggle.
        switch (code) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 11:
        case 13:
            toggle = 1;
            break;
        case 2:
        case 4:
        case 6:
        case 8:
        case 12:
        case 14:
            toggle = 0;
            break;
        default:
            break;
        }
    }
    skipOnFailure([&] { grid.setRedraw(true); });
    skipOnFailure([&] { grid.setRow(0); });
}

void GridSelectCell(FlexGrid& grid, int row, int c) {
    skipOnFailure([&] { grid.setRow(row); });
    // The selection spans columns c - 1 to c of the row, so c = 1 selects columns 0 and 1.
    skipOnFailure([&] { grid.setCol(c - 1); });
    skipOnFailure([&] { grid.setColSel(c); });
}

void GridGoToCell(FlexGrid& grid, int row, int column) {
    skipOnFailure([&] { grid.setRow(row); });
    skipOnFailure([&] { grid.setCol(column); });
    skipOnFailure([&] { grid.setFocus(); });
}

void GridPasteBlock(FlexGrid& grid, int row, int column, TextView text, int endRow, int endColumn) {
    skipOnFailure([&] { grid.setCol(column); });
    skipOnFailure([&] { grid.setRow(row); });
    // A nonzero end row selects the given block; 0 selects to the last row and the last column,
    // ignoring endColumn.
    if (endRow != 0) {
        skipOnFailure([&] { grid.setRowSel(endRow); });
        skipOnFailure([&] { grid.setColSel(endColumn); });
    } else {
        skipOnFailure([&] { grid.setColSel(grid.Cols() - 1); });
        skipOnFailure([&] { grid.setRowSel(grid.Rows() - 1); });
    }
    skipOnFailure([&] { grid.setClip(Text(text)); });
    skipOnFailure([&] { grid.setRow(row); });
}

void GridAutoSizeAll(FlexGrid& grid, int extraFlag) {
    // Only a flag of exactly 1 adds the 120 twips.
    const int extra = extraFlag == 1 ? 120 : 0;
    skipOnFailure([&] { grid.AutoSize(0, grid.Cols() - 1, 0, 0, false, extra, false); });
    skipOnFailure([&] { grid.AutoSize(0, grid.Rows() - 1, 1, 0, false, extra, false); });
}

void GridNumberRows(FlexGrid& grid, int column, std::optional<long> skipHidden, long step_) {
    // n advances only on numbered rows, so with step 2 and a hidden row skipped the visible rows
    // read 1, 3, 5. Numbering starts below the fixed rows; if reading the counts fails, rows stays
    // 0 and nothing is numbered.
    long long n = 1;
    int rows = 0, first = 0;
    skipOnFailure([&] { rows = grid.Rows(), first = grid.FixedRows(); });
    for (int r = first; r < rows; ++r) {
        bool pass = false;
        // A failing RowHidden read counts as not hidden.
        skipOnFailure([&] { pass = skipHidden && *skipHidden != 0 && grid.RowHidden(r); });
        if (pass) continue;
        skipOnFailure([&] { grid.setTextMatrix(r, column, numberText(n)); });
        n += step_;
    }
}

// apply runs under its own skipOnFailure, so a value that fails to parse still lets FillStyle go
// back to 0 and Row to 0.
static void formatColumnSteps(FlexGrid& grid, int column, int kind, const std::function<void()>& apply) {
    skipOnFailure([&] { grid.setCol(column); });
    skipOnFailure([&] { grid.setRow(1); });
    skipOnFailure([&] { grid.setRowSel(grid.Rows() - 1); });
    skipOnFailure([&] { grid.setFillStyle(1); });
    if (kind == 3 || kind == 13 || kind == 14) skipOnFailure(apply);
    skipOnFailure([&] { grid.setFillStyle(0); });
    skipOnFailure([&] { grid.setRow(0); });
}

// The whole trimmed text must parse: "12" gives 12, while "12px", an empty text or an out-of-range
// value throws TypeMismatch; std::stod's own exceptions fold into that one failure.
static double numberOf(TextView value) {
    const Text t = trimSpaces(value);
    std::string s = toUtf8(t);
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(s, &used);
    } catch (...) {
        used = 0;
    }
    if (s.empty() || used != s.size()) throw FailureError(failure_no::TypeMismatch, u"Type mismatch");
    return v;
}

void GridFormatColumn(FlexGrid& grid, int column, TextView value, int kind) {
    formatColumnSteps(grid, column, kind, [&] {
        // Alignment halves to even, so "2.5" gives 2.
        if (kind == 3) grid.setColAlignment(column, static_cast<int>(roundHalfEven(numberOf(value))));
        if (kind == 13) grid.setCellFontName(Text(value));
        if (kind == 14) grid.setCellFontSize(numberOf(value));
    });
}

void GridFormatColumn(FlexGrid& grid, int column, double value, int kind) {
    formatColumnSteps(grid, column, kind, [&] {
        if (kind == 3) grid.setColAlignment(column, static_cast<int>(roundHalfEven(value)));
        // The number is truncated toward zero and written as text, so 12.7 names the font "12".
        if (kind == 13) grid.setCellFontName(numberText(static_cast<long long>(value)));
        if (kind == 14) grid.setCellFontSize(value);
    });
}

void GridFitLastColumn(FlexGrid& grid) {
    skipOnFailure([&] { grid.setRedraw(false); });
    // Columns 0 to last - 1 are summed; with one column the sum is 0.
    const int last = grid.Cols() - 1;
    const double s = sumColWidths(grid, last - 1, [](int) { return true; });
    skipOnFailure([&] {
        if (grid.Width() > s) {
            // Example: Width 5000, s 3000, factor 15, BorderStyle 1 (2 px for both sides), scroll
            // bar 17 px: extra 285, last column 1715.
            const double extra = TwipsPerPixelX() * (GridBorderWidth(grid, 2) + ScrollBarSizePixels());
            grid.setColWidth(last, static_cast<int>(roundHalfEven(grid.Width() - s - extra)));
        } else {
            grid.setWidth(static_cast<int>(roundHalfEven(s)));
        }
    });
    skipOnFailure([&] { grid.setRedraw(true); });
}

void GridSpreadColumns(FlexGrid& grid) {
    // The factors are refreshed first, since everything below converts with them.
    CacheTwipsPerPixel();
    const int cols = grid.Cols();
    int count = 0;
    for (int c = 0; c < cols; ++c) {
        bool hidden = false;
        skipOnFailure([&] { hidden = grid.ColHidden(c); });
        if (!hidden) ++count;
    }
    // Nothing to spread over: every column is hidden.
    if (count == 0) return;
    const int tppx = TwipsPerPixelX();
    skipOnFailure([&] { grid.setRedraw(false); });
    // Column 0 starts equal to column 1, so the remainder step below can measure it against column
    // 1.
    if (cols >= 2) skipOnFailure([&] { grid.setColWidth(0, grid.ColWidth(1)); });
    // The total includes hidden columns, unlike count.
    const double total = sumColWidths(grid, cols - 1, [](int) { return true; });
    long avail = 0;
    // avail is the inner width in pixels: grid width less both borders, and less a scroll bar when
    // the last row is cut off (RowIsVisible with 1 false) and ScrollBars is 2 or 3. A failure here
    // leaves avail 0.
    skipOnFailure([&] {
        const double border = GridBorderWidth(grid, 2);
        const double width = dividedByFactor(grid.Width(), tppx);
        const bool lastRowCut = !grid.RowIsVisible(grid.Rows() - 1, 1);
        if (lastRowCut && (grid.ScrollBars() == 2 || grid.ScrollBars() == 3))
            avail = roundHalfEven(width - ScrollBarSizePixels() - border);
        else
            avail = roundHalfEven(width - border);
    });
    skipOnFailure([&] {
        // Both branches divide as integers by count, every column hidden ones included gets the
        // share, and the remainder is left for column 0.
        if (dividedByFactor(total, tppx) >= avail) {
            const long each = avail / count;
            for (int c = 0; c < cols; ++c)
                skipOnFailure([&] { grid.setColWidth(c, static_cast<int>(each * tppx)); });
        } else {
            const long grow = roundHalfEven(avail - dividedByFactor(total, tppx)) / count;
            for (int c = 0; c < cols; ++c)
                skipOnFailure([&] { grid.setColWidth(c, static_cast<int>(grid.ColWidth(c) + grow * tppx)); });
        }
    });
    // Example: avail 1000 px, count 3, factor 15 gives 333 px (4995 twips) each; column 0 becomes
    // 15000 + 4995 - 3 × 4995 = 5010 twips, 334 px, so the three sum to 1000. A single column just
    // gains one pixel.
    skipOnFailure([&] {
        if (cols < 2)
            grid.setColWidth(0, grid.ColWidth(0) + tppx);
        else if (!grid.ColHidden(0))
            grid.setColWidth(0, static_cast<int>(avail * tppx + grid.ColWidth(0) - count * grid.ColWidth(1)));
    });
    skipOnFailure([&] { grid.setRedraw(true); });
}

void GridWidthFromColumns(FlexGrid& grid) {
    // Hidden columns count here too.
    double w = sumColWidths(grid, grid.Cols() - 1, [](int) { return true; });
    skipOnFailure([&] {
        const double borders = GridBorderWidth(grid, 2) * TwipsPerPixelX();
        if (grid.RowIsVisible(grid.Rows() - 1, 1))
            w += borders;
        else
            w += borders + ScrollBarSizeTwips();
    });
    skipOnFailure([&] { grid.setWidth(static_cast<int>(roundHalfEven(w))); });
}

int GridBorderWidth(FlexGrid& grid, int sides) {
    int w = 0;
    skipOnFailure([&] {
        // A failing BorderStyle read gives 0.
        switch (grid.BorderStyle()) {
        case 1:
        case 2:
            w = 1;
            break;
        case 3:
            w = 2;
            break;
        case 4:
            w = 3;
            break;
        default:
            w = 0;
            break;
        }
        // Any value of sides other than 2 means one side.
        if (sides == 2) w *= 2;
    });
    return w;
}

float GridContentHeight(FlexGrid& grid, int lastRow) {
    float result = 0;
    bool measured = false;
    skipOnFailure([&] {
        int last = lastRow;
        // So GridContentHeight(grid, 0) measures every row, fixed rows included.
        if (last == 0 || last > grid.Rows() - 1) last = grid.Rows() - 1;
        double h = 0;
        for (int r = 0; r <= last; ++r)
            skipOnFailure([&] {
                if (!grid.RowHidden(r)) h += grid.RowHeight(r);
            });
        h += GridBorderWidth(grid, 2) * TwipsPerPixelY();
        result = static_cast<float>(h);
        // A total of 0, or a failure before it is stored, falls back to the grid's own Height,
        // rounded.
        measured = h != 0;
    });
    if (!measured) skipOnFailure([&] { result = static_cast<float>(roundHalfEven(grid.Height())); });
    return result;
}

float GridContentWidth(FlexGrid& grid) {
    float result = 0;
    bool measured = false;
    skipOnFailure([&] {
        // A column whose hidden flag cannot be read adds nothing.
        double w = sumColWidths(grid, grid.Cols() - 1, [&](int c) { return !grid.ColHidden(c); });
        w += GridBorderWidth(grid, 2) * TwipsPerPixelX();
        if (GridNeedsVScroll(grid)) w += ScrollBarSizeTwips();
        result = static_cast<float>(w);
        measured = w != 0;
    });
    if (!measured) skipOnFailure([&] { result = static_cast<float>(roundHalfEven(grid.Width())); });
    return result;
}

bool GridNeedsVScroll(FlexGrid& grid) {
    bool needs = false;
    skipOnFailure(
        [&] { needs = !(grid.TopRow() == grid.FixedRows() && grid.RowIsVisible(grid.Rows() - 1, 0)); });
    return needs;
}

} // namespace kv
