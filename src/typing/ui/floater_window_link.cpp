#include "typing/ui/floater_window_link.h"

#include "core/ui/forms.h"
#include "typing/ui/beloved_mirel.h"

#include <QApplication>

namespace kv::typing {

namespace {

lfk::BelovedMirelGrace& floater() {
    return forms::instance<lfk::BelovedMirelGrace>();
}

} // namespace

void FloaterWindowLink::floaterCellClick(long row, long column, long button) {
    floater().flx1_CellClick(row, column, button);
}

long FloaterWindowLink::floaterSelectedRow() {
    return floater().currentlySelectedRow();
}

bool FloaterWindowLink::isFloaterRowHidden(long row) {
    return floater().flx1->RowHidden(int(row));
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
