// The floater's links to the typing side, both ways: the logic around the floater reaches the
// floater window (reading through it creates the floater), the floater reaches the typing side and
// the typing main window, and the finalizer's refresh reaches the floater's grid. The program's
// links hold one FloaterLinks for the run.
#pragma once

#include "lfk/floater_access.h"
#include "lfk/ui/floater_window.h"
#include "typing/floater_typing_link.h"

namespace kv::typing {

// The floater window BelovedMirelGrace behind lfk::FloaterWindow.
class FloaterWindowLink : public lfk::FloaterWindow {
  public:
    void loadHidden() override;
    void show() override;
    bool loadedAndVisible() override;
    bool isMinimized() override;
    void placeAt(int x, int y, bool topMost) override;
    void setTopMost(bool topMost) override;
    void CellClick(long row, long column, long button) override;
    void independentClick() override;
    long currentlySelectedRow() override;
    long rowPrev() override;
    void setRowPrev(long row) override;
    bool isRowHidden(long row) override;
    bool isColumnHidden(int column) override;
    bool isOptionTicked(int index) override;
    void paintRow(long row, lfk::RowLook look) override;
    lfk::RowLook look(long row) override;
    void ResetTheScreen() override;
    bool chosenThroughFloater() override;
    void setChosenThroughFloater(bool chosen) override;
};

// The typing side as the floater reaches it, with the typing main window's part.
class FloaterTypingWindowsLink : public FloaterTypingLink {
  public:
    // The floater, or the main window with its LFK grid (or nothing) focused, is the active window.
    bool floaterOrMainGridInFront() override;
    void minimizeMainWindowUnlessInFront() override;
};

class FloaterLinks {
  private:
    FloaterTypingWindowsLink typing_;
    ScopedService<lfk::FloaterTyping> typingInstalled_{lfk::setFloaterTyping, &typing_};
    FloaterWindowLink window_;
    ScopedService<lfk::FloaterWindow> windowInstalled_{lfk::setFloaterWindow, &window_};
    lfk::FloaterGridView grid_;
    ScopedService<lfk::FloaterLfkView> gridInstalled_{lfk::setFloaterLfkView, &grid_};
};

} // namespace kv::typing
