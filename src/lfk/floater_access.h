// The floater window (BelovedMirelGrace, "Lfks Floater") as the logic around it reaches it: the
// typing main window loads it hidden, shows it, passes its grid clicks on and reads its options and
// hidden rows and columns; typing on and off clicks its row in use and reads its selection; the
// main window's timers follow the caret with it. Reading through it creates the floater, except
// loadedAndVisible. The program's links install it.
#pragma once

#include "base/service_slot.h"
#include "lfk/floater_selection.h"

namespace kv::lfk {

class FloaterWindow {
  public:
    virtual ~FloaterWindow() = default;
    // Creates the window hidden (its load step runs) when it is not there yet.
    virtual void loadHidden() = 0;
    virtual void show() = 0;
    // Never creates the window.
    virtual bool loadedAndVisible() = 0;
    virtual bool isMinimized() = 0;
    // Moves the top-left corner there (size unchanged) and shows it.
    virtual void placeAt(int x, int y, bool topMost) = 0;
    virtual void setTopMost(bool topMost) = 0;

    // The grid click (row, column, button): highlights the row, makes its LFK current and, unless
    // a toggle is in progress, toggles typing for it.
    virtual void CellClick(long row, long column, long button) = 0;
    // The independent click on the row in use: typing stops when on, starts when off.
    virtual void independentClick() = 0;
    virtual long currentlySelectedRow() = 0;
    virtual long rowPrev() = 0;
    virtual void setRowPrev(long row) = 0;
    virtual bool isRowHidden(long row) = 0;
    virtual bool isColumnHidden(int column) = 0;
    // The option list's item ticked (floater_option numbers).
    virtual bool isOptionTicked(int index) = 0;
    // Gives a row a look (a green or red row whitens the one that was): the floater's grid and
    // the main window's show it.
    virtual void paintRow(long row, RowLook look) = 0;
    // How the floater shows a row.
    virtual RowLook look(long row) = 0;
    virtual void ResetTheScreen() = 0;
    // The mark that the LFK was chosen through the floater.
    virtual bool chosenThroughFloater() = 0;
    virtual void setChosenThroughFloater(bool chosen) = 0;
};

// Returns the previous one.
FloaterWindow* setFloaterWindow(FloaterWindow* floater);
// The installed floater, or none: for callers that pass their steps over without it.
FloaterWindow* installedFloaterWindow();
// The installed floater; throws the "Object required" failure when there is none, for callers
// whose step fails and is skipped without it.
FloaterWindow& floaterWindow();

} // namespace kv::lfk
