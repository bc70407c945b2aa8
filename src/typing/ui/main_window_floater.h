// The floater window BelovedMirelGrace as the typing main window reaches it (reading through it
// creates the floater). The program's links install it.
#pragma once

#include "lfk/main_window_floater.h"

namespace kv::typing {

class MainWindowFloaterLink : public lfk::MainWindowFloater {
  public:
    void loadHidden() override;
    void show() override;
    void CellClick(long row, long column, long button) override;
    long currentlySelectedRow() override;
    long rowPrev() override;
    void setRowPrev(long row) override;
    bool isRowHidden(long row) override;
    bool isColumnHidden(int column) override;
    bool isOptionTicked(int index) override;
    void paintRow(long row, lfk::RowLook look) override;
    lfk::RowLook look(long row) override;
    void ResetTheScreen() override;
};

} // namespace kv::typing
