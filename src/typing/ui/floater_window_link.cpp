#include "typing/ui/floater_window_link.h"

#include "typing/ui/typing_main_window.h"
#include "winkit/forms.h"
#include "winkit/window_placement.h"

#include <QApplication>

namespace kv::typing {

namespace {

lfk::BelovedMirelGrace& floater() {
    return forms::instance<lfk::BelovedMirelGrace>();
}

} // namespace

void FloaterWindowLink::loadHidden() {
    lfk::BelovedMirelGrace& f = floater();
    // The floater's choices show in the main window's grid as well.
    QObject::connect(&f, &lfk::BelovedMirelGrace::selectionPainted, &f, [](long row) {
        if (forms::isLoaded<BelovedMirel>()) forms::instance<BelovedMirel>().floaterSelectionPainted(row);
    });
}

void FloaterWindowLink::show() {
    floater().show();
}

bool FloaterWindowLink::loadedAndVisible() {
    return forms::isLoaded<lfk::BelovedMirelGrace>() && floater().isVisible();
}

bool FloaterWindowLink::isMinimized() {
    return floater().isMinimized();
}

void FloaterWindowLink::placeAt(int x, int y, bool topMost) {
    lfk::BelovedMirelGrace& f = floater();
    PlaceWindow(&f, x, y, f.width(), f.height(), topMost ? PlaceTopMost : PlaceNotTopMost);
}

void FloaterWindowLink::setTopMost(bool topMost) {
    if (topMost)
        SetTopMost(&floater());
    else
        SetNotTopMost(&floater());
}

void FloaterWindowLink::CellClick(long row, long column, long button) {
    floater().flx1_CellClick(row, column, button);
}

void FloaterWindowLink::independentClick() {
    lfk::BelovedMirelGrace& f = floater();
    f.flx1_CellClick_Independent(f.currentlySelectedRow(), 1, 1, false);
}

long FloaterWindowLink::currentlySelectedRow() {
    return floater().currentlySelectedRow();
}

long FloaterWindowLink::rowPrev() {
    return floater().rowPrev();
}

void FloaterWindowLink::setRowPrev(long row) {
    floater().rowPrev() = row;
}

bool FloaterWindowLink::isRowHidden(long row) {
    return floater().flx1->RowHidden(int(row));
}

bool FloaterWindowLink::isColumnHidden(int column) {
    return floater().flx1->ColHidden(column);
}

bool FloaterWindowLink::isOptionTicked(int index) {
    return floater().options().ticked(index);
}

void FloaterWindowLink::paintRow(long row, lfk::RowLook look) {
    floater().setRowLook(row, look);
    if (forms::isLoaded<BelovedMirel>()) forms::instance<BelovedMirel>().paintFloaterLooks();
}

lfk::RowLook FloaterWindowLink::look(long row) {
    return floater().look(row);
}

void FloaterWindowLink::ResetTheScreen() {
    floater().ResetTheScreen();
}

bool FloaterWindowLink::chosenThroughFloater() {
    return floater().GetMeThatVVG_FrmBelovedMirelGrace(1).value_or(false);
}

void FloaterWindowLink::setChosenThroughFloater(bool chosen) {
    floater().SetMeThatVVG_FrmBelovedMirelGrace(1, chosen);
}

bool FloaterTypingWindowsLink::floaterOrMainGridInFront() {
    const QWidget* active = QApplication::activeWindow();
    if (active && forms::isLoaded<lfk::BelovedMirelGrace>() && active == &floater()) return true;
    if (!active || !forms::isLoaded<BelovedMirel>()) return FloaterTypingLink::floaterOrMainGridInFront();
    const BelovedMirel& main = forms::instance<BelovedMirel>();
    const QWidget* focus = QApplication::focusWidget();
    return active == &main && (!focus || (main.flx1 && focus == main.flx1));
}

void FloaterTypingWindowsLink::minimizeMainWindowUnlessInFront() {
    if (!forms::isLoaded<BelovedMirel>()) return;
    BelovedMirel& main = forms::instance<BelovedMirel>();
    if (main.isVisible() && !main.isActiveWindow()) main.showMinimized();
}

} // namespace kv::typing
