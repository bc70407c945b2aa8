/*
 * Drives a FlexGrid through sorting, cell selection, pasting, row numbering, column formatting and
 * sizing. Every property access is wrapped in its own skip-on-failure step, so one failing access
 * leaves the rest of a routine running with whatever values it had. Column widths and grid sizes
 * are twips, while borders and scroll bars are pixels, converted with the cached twips-per-pixel
 * factors; GridSpreadColumns calls CacheTwipsPerPixel first, and the others read what the cache
 * holds. The only state kept between calls is the sort toggle, shared by all grids.
 */
#include "core/ui/grid_helpers.h"

#include "base/failure.h"
#include "base/twips.h"
#include "core/ui/screen_metrics.h"

namespace kv {

namespace detail {
// 0 or 1, kept across calls and across grids, so the next code-0 sort on any grid goes the other
// way.
int& sortToggle() {
    static int toggle = 0;
    return toggle;
}
} // namespace detail

namespace {
// One step that may fail; the routine goes on with the next.
template <class F> void step(F&& f) {
    skipOnFailure(std::forward<F>(f));
}

// Sum of the column widths for which `take` holds; an unreadable column adds nothing.
template <class Take> double sumColWidths(FlexGrid& grid, int lastCol, Take&& take) {
    // Columns 0 through lastCol inclusive; a lastCol below 0 gives 0.
    double s = 0;
    for (int c = 0; c <= lastCol; ++c)
        step([&] {
            if (take(c)) s += grid.ColWidth(c);
        });
    return s;
}
} // namespace

void GridSortColumn(FlexGrid& grid, int column, int code) {
    int& toggle = detail::sortToggle();
    step([&] { grid.setRedraw(false); });
    step([&] { grid.setCol(column); });
    if (code <= 0) {
        // Alternates: starting from 0, the first call sorts descending and sets 1, and the next
        // sorts ascending and sets 0 again.
        if (toggle != 0) {
            step([&] { grid.setSort(widgets::flex_sort::TextAscending); });
            toggle = 0;
        } else {
            step([&] { grid.setSort(widgets::flex_sort::TextDescending); });
            toggle = 1;
        }
    } else {
        step([&] { grid.setSort(code); });
        // An explicit code also steers the toggle: after codes 1, 3, 5, 7, 11 or 13 the next
        // code-0 call sorts ascending; after 2, 4, 6, 8, 12 or 14 it sorts descending; any other
        // code leaves it.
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
    step([&] { grid.setRedraw(true); });
    step([&] { grid.setRow(0); });
}

void GridSelectCell(FlexGrid& grid, int row, int c) {
    step([&] { grid.setRow(row); });
    step([&] { grid.setCol(c - 1); });
    step([&] { grid.setColSel(c); });
}

void GridGoToCell(FlexGrid& grid, int row, int column) {
    step([&] { grid.setRow(row); });
    step([&] { grid.setCol(column); });
    step([&] { grid.setFocus(); });
}

void GridPasteBlock(FlexGrid& grid, int row, int column, TextView text, int endRow, int endColumn) {
    step([&] { grid.setCol(column); });
    step([&] { grid.setRow(row); });
    // An endRow of 0 means the selection runs to the grid's last row and last column instead of
    // the given end.
    if (endRow != 0) {
        step([&] { grid.setRowSel(endRow); });
        step([&] { grid.setColSel(endColumn); });
    } else {
        step([&] { grid.setColSel(grid.Cols() - 1); });
        step([&] { grid.setRowSel(grid.Rows() - 1); });
    }
    // The paste goes into the selection just set; the row is set back afterwards.
    step([&] { grid.setClip(Text(text)); });
    step([&] { grid.setRow(row); });
}

void GridAutoSizeAll(FlexGrid& grid, int extraFlag) {
    // 120 extra only when the flag is exactly 1; any other value adds nothing.
    const int extra = extraFlag == 1 ? 120 : 0;
    step([&] { grid.AutoSize(0, grid.Cols() - 1, 0, 0, false, extra, false); });
    step([&] { grid.AutoSize(0, grid.Rows() - 1, 1, 0, false, extra, false); });
}

void GridNumberRows(FlexGrid& grid, int column, std::optional<long> skipHidden, long step_) {
    long long n = 1;
    int rows = 0, first = 0;
    // If this read fails, rows stays 0 and nothing is numbered.
    step([&] { rows = grid.Rows(), first = grid.FixedRows(); });
    for (int r = first; r < rows; ++r) {
        bool pass = false;
        // Rows are skipped only when skipHidden holds a nonzero value and the row is hidden, and a
        // skipped row uses no number: with rows 1 to 4, row 2 hidden and step 1, rows 1, 3 and 4
        // get 1, 2 and 3.
        step([&] { pass = skipHidden && *skipHidden != 0 && grid.RowHidden(r); });
        if (pass) continue;
        step([&] { grid.setTextMatrix(r, column, numberText(n)); });
        n += step_;
    }
}

// Selects the column from row 1 to the last row and runs apply between fill style 1 and 0. apply
// runs only for kinds 3, 13 and 14; other kinds just select and reset.
static void formatColumnSteps(FlexGrid& grid, int column, int kind, const std::function<void()>& apply) {
    step([&] { grid.setCol(column); });
    step([&] { grid.setRow(1); });
    step([&] { grid.setRowSel(grid.Rows() - 1); });
    step([&] { grid.setFillStyle(1); });
    if (kind == 3 || kind == 13 || kind == 14) step(apply);
    step([&] { grid.setFillStyle(0); });
    step([&] { grid.setRow(0); });
}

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
    // The whole trimmed text must parse: " 12 " gives 12, while "12px" or an empty text fails with
    // Type mismatch, and the apply step is skipped.
    if (s.empty() || used != s.size()) throw FailureError(failure_no::TypeMismatch, u"Type mismatch");
    return v;
}

void GridFormatColumn(FlexGrid& grid, int column, TextView value, int kind) {
    formatColumnSteps(grid, column, kind, [&] {
        // Halves go to even: 2.5 gives alignment 2 and 3.5 gives 4.
        if (kind == 3) grid.setColAlignment(column, static_cast<int>(roundHalfEven(numberOf(value))));
        if (kind == 13) grid.setCellFontName(Text(value));
        if (kind == 14) grid.setCellFontSize(numberOf(value));
    });
}

void GridFormatColumn(FlexGrid& grid, int column, double value, int kind) {
    formatColumnSteps(grid, column, kind, [&] {
        if (kind == 3) grid.setColAlignment(column, static_cast<int>(roundHalfEven(value)));
        // The number becomes a whole-number font name, with the fraction cut: 12.7 gives "12".
        if (kind == 13) grid.setCellFontName(numberText(static_cast<long long>(value)));
        if (kind == 14) grid.setCellFontSize(value);
    });
}

void GridFitLastColumn(FlexGrid& grid) {
    step([&] { grid.setRedraw(false); });
    const int last = grid.Cols() - 1;
    // All columns but the last, hidden ones included.
    const double s = sumColWidths(grid, last - 1, [](int) { return true; });
    step([&] {
        if (grid.Width() > s) {
            // Border and scroll bar are pixels, scaled to twips: width 6000, s 4000, factor 15,
            // border 2 and scroll bar 17 give extra 285, so the last column becomes 1715.
            const double extra = TwipsPerPixelX() * (GridBorderWidth(grid, 2) + ScrollBarSizePixels());
            grid.setColWidth(last, static_cast<int>(roundHalfEven(grid.Width() - s - extra)));
        } else {
            grid.setWidth(static_cast<int>(roundHalfEven(s)));
        }
    });
    step([&] { grid.setRedraw(true); });
}

void GridSpreadColumns(FlexGrid& grid) {
    // Called first because dividedByFactor below fails while the factor is still 0.
    CacheTwipsPerPixel();
    const int cols = grid.Cols();
    int count = 0;
    for (int c = 0; c < cols; ++c) {
        bool hidden = false;
        step([&] { hidden = grid.ColHidden(c); });
        if (!hidden) ++count;
    }
    // Nothing to spread over: every column is hidden.
    if (count == 0) return;
    const int tppx = TwipsPerPixelX();
    step([&] { grid.setRedraw(false); });
    // Column 0 first takes column 1's width; the final step measures its share against column 1.
    if (cols >= 2) step([&] { grid.setColWidth(0, grid.ColWidth(1)); });
    const double total = sumColWidths(grid, cols - 1, [](int) { return true; });
    long avail = 0;
    // avail is in pixels. If this step fails (for example a zero factor), avail stays 0.
    step([&] {
        const double border = GridBorderWidth(grid, 2);
        const double width = dividedByFactor(grid.Width(), tppx);
        const bool lastRowCut = !grid.RowIsVisible(grid.Rows() - 1, 1);
        if (lastRowCut && (grid.ScrollBars() == 2 || grid.ScrollBars() == 3))
            avail = roundHalfEven(width - ScrollBarSizePixels() - border);
        else
            avail = roundHalfEven(width - border);
    });
    step([&] {
        // When the columns already need avail or more, every column, hidden ones too, gets avail /
        // count pixels. Otherwise each grows by the rounded shortfall divided by count: avail 600,
        // total 450 and count 4 give 150 / 4 = 37 pixels each.
        if (dividedByFactor(total, tppx) >= avail) {
            const long each = avail / count;
            for (int c = 0; c < cols; ++c)
                step([&] { grid.setColWidth(c, static_cast<int>(each * tppx)); });
        } else {
            const long grow = roundHalfEven(avail - dividedByFactor(total, tppx)) / count;
            for (int c = 0; c < cols; ++c)
                step([&] { grid.setColWidth(c, static_cast<int>(grid.ColWidth(c) + grow * tppx)); });
        }
    });
    // A single column gets one extra pixel; otherwise a visible column 0 is set to avail times the
    // factor, plus its own width, minus count times column 1's width.
    step([&] {
        if (cols < 2)
            grid.setColWidth(0, grid.ColWidth(0) + tppx);
        else if (!grid.ColHidden(0))
            grid.setColWidth(0, static_cast<int>(avail * tppx + grid.ColWidth(0) - count * grid.ColWidth(1)));
    });
    step([&] { grid.setRedraw(true); });
}

void GridWidthFromColumns(FlexGrid& grid) {
    // Hidden columns count here, and the scroll bar is added when the last row is not fully
    // visible.
    double w = sumColWidths(grid, grid.Cols() - 1, [](int) { return true; });
    step([&] {
        const double borders = GridBorderWidth(grid, 2) * TwipsPerPixelX();
        if (grid.RowIsVisible(grid.Rows() - 1, 1))
            w += borders;
        else
            w += borders + ScrollBarSizeTwips();
    });
    step([&] { grid.setWidth(static_cast<int>(roundHalfEven(w))); });
}

int GridBorderWidth(FlexGrid& grid, int sides) {
    int w = 0;
    step([&] {
        // Styles 1 and 2 give 1 pixel, 3 gives 2, 4 gives 3, and any other gives 0; two sides
        // double it. A failed read gives 0.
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
        if (sides == 2) w *= 2;
    });
    return w;
}

float GridContentHeight(FlexGrid& grid, int lastRow) {
    float result = 0;
    bool measured = false;
    step([&] {
        int last = lastRow;
        // 0 or a row past the end means through the last row.
        if (last == 0 || last > grid.Rows() - 1) last = grid.Rows() - 1;
        double h = 0;
        for (int r = 0; r <= last; ++r)
            step([&] {
                if (!grid.RowHidden(r)) h += grid.RowHeight(r);
            });
        h += GridBorderWidth(grid, 2) * TwipsPerPixelY();
        result = static_cast<float>(h);
        measured = h != 0;
    });
    // A measured total of 0, or a failed measurement, falls back to the grid's own height.
    if (!measured) step([&] { result = static_cast<float>(roundHalfEven(grid.Height())); });
    return result;
}

float GridContentWidth(FlexGrid& grid) {
    float result = 0;
    bool measured = false;
    step([&] {
        // Only visible columns count here, unlike GridWidthFromColumns.
        double w = sumColWidths(grid, grid.Cols() - 1, [&](int c) { return !grid.ColHidden(c); });
        w += GridBorderWidth(grid, 2) * TwipsPerPixelX();
        if (GridNeedsVScroll(grid)) w += ScrollBarSizeTwips();
        result = static_cast<float>(w);
        measured = w != 0;
    });
    if (!measured) step([&] { result = static_cast<float>(roundHalfEven(grid.Width())); });
    return result;
}

bool GridNeedsVScroll(FlexGrid& grid) {
    bool needs = false;
    // Scrolling is needed unless the top row is the first non-fixed row and the last row is
    // visible; a failed read gives false.
    step([&] { needs = !(grid.TopRow() == grid.FixedRows() && grid.RowIsVisible(grid.Rows() - 1, 0)); });
    return needs;
}

} // namespace kv
