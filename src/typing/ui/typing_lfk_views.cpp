/*
 * Passes the LFK views calls on to the typing main window and to the LFK number-key table,
 * building that table from the finalizer window's master list.
 */
#include "typing/ui/typing_lfk_views.h"

#include "lfk/ui/finalizer_window.h"
#include "typing/lfk_number_keys.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/forms.h"

namespace kv::typing {

void TypingLfkViewsLink::SetUpGrid() {
    forms::instance<BelovedMirel>().SetUpGrid();
}

void TypingLfkViewsLink::RefreshLfkNumberKeys(int mode) {
    typing::RefreshLfkNumberKeys(mode, forms::instance<lfk::koAllXmls>().masterList());
}

void TypingLfkViewsLink::SetTheStartingRowForLFKs(int row, int mode) {
    forms::instance<BelovedMirel>().SetTheStartingRowForLFKs(row, mode);
}

} // namespace kv::typing
