// The floater window as the typing main window reaches it: it loads it hidden, shows it, passes its
// grid clicks to the floater's click, reads its options and hidden rows and columns, and repaints
// rows of its grid after the master list was reordered. The program's links install it; without
// it each of these steps fails and is skipped.
#pragma once

#include "base/service_slot.h"
#include "lfk/floater_selection.h"

namespace kv::lfk {

class MainWindowFloater {
  public:
    virtual ~MainWindowFloater() = default;
    // Creates the window hidden (its load step runs) when it is not there yet.
    virtual void loadHidden() = 0;
    virtual void show() = 0;
    // The floater's grid click (row, column, button).
    virtual void CellClick(long row, long column, long button) = 0;
    virtual long currentlySelectedRow() = 0;
    virtual long rowPrev() = 0;
    virtual void setRowPrev(long row) = 0;
    virtual bool isRowHidden(long row) = 0;
    virtual bool isColumnHidden(int column) = 0;
    // The option list's item ticked (floater_option numbers).
    virtual bool isOptionTicked(int index) = 0;
    // Paints a row's data cells as the look shows it.
    virtual void paintRow(long row, RowLook look) = 0;
    // How the floater shows a row.
    virtual RowLook look(long row) = 0;
    virtual void ResetTheScreen() = 0;
};

// Returns the previous one.
MainWindowFloater* setMainWindowFloater(MainWindowFloater* floater);
// The installed floater; throws the "Object required" failure when there is none.
MainWindowFloater& mainWindowFloater();
bool hasMainWindowFloater();

} // namespace kv::lfk
