// The floater's links to the typing side, both ways: typing on and off reaches the floater's
// selection (reading through it creates the floater), the floater reaches the typing side and the
// typing main window, and the finalizer's refresh reaches the floater's grid. The program's links
// hold one FloaterLinks for the run.
#pragma once

#include "lfk/ui/beloved_mirel_grace.h"
#include "typing/floater_typing_link.h"
#include "typing/typing_on_off.h"

namespace kv::typing {

class FloaterWindowLink : public FloaterWindow {
  public:
    void floaterCellClick(long row, long column, long button) override;
    long floaterSelectedRow() override;
    bool isFloaterRowHidden(long row) override;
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
    ScopedService<FloaterWindow> windowInstalled_{setFloaterWindow, &window_};
    lfk::FloaterGridView grid_;
    ScopedService<lfk::FloaterLfkView> gridInstalled_{lfk::setFloaterLfkView, &grid_};
};

} // namespace kv::typing
