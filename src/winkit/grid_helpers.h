// Shared routines over a flex grid: sorting by a column with a remembered toggle, selecting and
// pasting blocks, sizing, numbering and formatting, fitting columns to the grid and the grid to
// its columns, and measuring what its visible rows and columns need. Geometry is in twips; border
// and scroll-bar sizes are pixels turned into twips with the cached factors. Every routine skips a
// failing step and goes on; none reports.
#pragma once

#include "base/text.h"
#include "widgets/flex_grid.h"

#include <optional>

namespace kv {

using widgets::FlexGrid;

// Sorts the data rows by the column; a code of 0 or less toggles between text descending (first
// in a process) and text ascending.
void GridSortColumn(FlexGrid& grid, int column, int code);
// Row = row, Col = c - 1, ColSel = c.
void GridSelectCell(FlexGrid& grid, int row, int c);
// Row = row, Col = column, then the focus to the grid.
void GridGoToCell(FlexGrid& grid, int row, int column);
// Fills the block from (row, column) to (endRow, endColumn) with a clip text; an end row of 0
// selects to the last row and the last column, whatever the end column says.
void GridPasteBlock(FlexGrid& grid, int row, int column, TextView text, int endRow, int endColumn);
// All columns, then all rows sized to their contents; 120 twips extra when the flag is 1.
void GridAutoSizeAll(FlexGrid& grid, int extraFlag);
// Running numbers 1, 1 + step, ... into the column of the data rows; with a skip flag other
// than 0 hidden rows get no number. An absent flag numbers every row.
void GridNumberRows(FlexGrid& grid, int column, std::optional<long> skipHidden, long step);
// Kind 3: the column's alignment; 13: the cells' font name; 14: their font size (rows 1 to the
// last). Any other kind changes nothing.
void GridFormatColumn(FlexGrid& grid, int column, TextView value, int kind);
void GridFormatColumn(FlexGrid& grid, int column, double value, int kind);
// The last column fills the grid (room left for a vertical scroll bar), or the grid shrinks to
// its columns when they are wider.
void GridFitLastColumn(FlexGrid& grid);
// Spreads the free width over the visible columns; column 0 takes the remainder.
void GridSpreadColumns(FlexGrid& grid);
// The grid's width from its columns, its borders and, when needed, a vertical scroll bar.
void GridWidthFromColumns(FlexGrid& grid);
// Border thickness in pixels by BorderStyle; doubled when sides is 2.
int GridBorderWidth(FlexGrid& grid, int sides);
// Height in twips of the visible rows up to the last row (0: all), with the borders.
float GridContentHeight(FlexGrid& grid, int lastRow);
// Width in twips of the visible columns, with borders and a scroll bar when one is needed.
float GridContentWidth(FlexGrid& grid);
// True unless the grid is scrolled to its top and its last row is at least partly visible.
bool GridNeedsVScroll(FlexGrid& grid);

namespace detail {
// The sort toggle of GridSortColumn (0 at start); tests put it back to its starting state.
int& sortToggle();
} // namespace detail

} // namespace kv
