// The typing side's part of the master LFK list's copies, as the finalizer and the floater reach
// it: the main window's LFK grid, the keyboard hook's LFK-number table and the row selected after
// a reorder. Reaching the grid creates the main window.
#pragma once

#include "lfk/lfk_views.h"

namespace kv::typing {

class TypingLfkViewsLink : public lfk::TypingLfkViews {
  public:
    void SetUpGrid() override;
    void RefreshLfkNumberKeys(int mode) override;
    void SetTheStartingRowForLFKs(int row, int mode) override;
};

} // namespace kv::typing
