// The finalizer window "LFK (Language + Font + Keyboard) Settings (and) Finalizer": it holds the
// master LFK list in its grid flx1 and the hidden lists its first load builds. The typing main
// window loads it hidden at start; from then on it is the store that the main window, the floater
// and the keyboard hook read. It hides instead of closing.
#pragma once

#include "base/text.h"
#include "lfk/lfk_master_list.h"
#include "lfk/ui/flex_lfk_grid.h"
#include "widgets/flex_grid.h"

#include <QComboBox>
#include <QMainWindow>

#include <memory>
#include <vector>

namespace kv::lfk {

class koAllXmls : public QMainWindow {
    Q_OBJECT
  public:
    koAllXmls();
    void load();
    bool hidesOnClose() const { return true; }

    widgets::FlexGrid* flx1;
    QComboBox* cbxUpto;
    QComboBox* cbxGoTo;

    // The master list's routines and hidden lists (lbxLangNames, lbxAfresh, lbxAbsent).
    LfkMasterList& masterList() { return *list_; }

    // The LFK key of a row and the engine language of a row (its language's position in the
    // language list; -1 when the list does not hold it).
    Text lfkOfRow(int row) const;
    int languageIndexOfRow(int row) const;

  private:
    void setUpMasterListGrid();
    std::unique_ptr<FlexLfkGrid> grid_;
    std::unique_ptr<ComboLfkCombo> upto_;
    std::unique_ptr<ComboLfkCombo> goTo_;
    std::unique_ptr<LfkMasterList> list_;
};

} // namespace kv::lfk
