#include "typing/ui/main_window_floater.h"

#include "core/ui/forms.h"
#include "lfk/ui/beloved_mirel_grace.h"
#include "typing/ui/beloved_mirel.h"

namespace kv::typing {

namespace {

lfk::BelovedMirelGrace& floater() {
    return forms::instance<lfk::BelovedMirelGrace>();
}

} // namespace

void MainWindowFloaterLink::loadHidden() {
    lfk::BelovedMirelGrace& f = floater();
    // The floater's choices show in the main window's grid as well.
    QObject::connect(&f, &lfk::BelovedMirelGrace::selectionPainted, &f, [](long row) {
        if (forms::isLoaded<BelovedMirel>()) forms::instance<BelovedMirel>().floaterSelectionPainted(row);
    });
}

void MainWindowFloaterLink::show() {
    floater().show();
}

void MainWindowFloaterLink::CellClick(long row, long column, long button) {
    floater().flx1_CellClick(row, column, button);
}

long MainWindowFloaterLink::currentlySelectedRow() {
    return floater().currentlySelectedRow();
}

long MainWindowFloaterLink::rowPrev() {
    return floater().rowPrev();
}

void MainWindowFloaterLink::setRowPrev(long row) {
    floater().rowPrev() = row;
}

bool MainWindowFloaterLink::isRowHidden(long row) {
    return floater().flx1->RowHidden(int(row));
}

bool MainWindowFloaterLink::isColumnHidden(int column) {
    return floater().flx1->ColHidden(column);
}

bool MainWindowFloaterLink::isOptionTicked(int index) {
    return floater().options().ticked(index);
}

void MainWindowFloaterLink::paintRow(long row, lfk::RowLook look) {
    widgets::FlexGrid& grid = *floater().flx1;
    if (row < grid.FixedRows() || row >= grid.Rows()) return;
    const std::uint32_t rgb = lfk::rowColours(look).background;
    const QColor colour(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
    for (int c = grid.FixedCols(); c <= grid.Cols() - 2; ++c)
        grid.setCellBackColorAt(int(row), c, colour);
}

lfk::RowLook MainWindowFloaterLink::look(long row) {
    return floater().look(row);
}

void MainWindowFloaterLink::ResetTheScreen() {
    floater().ResetTheScreen();
}

} // namespace kv::typing
