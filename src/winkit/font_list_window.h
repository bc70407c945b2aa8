// The program-wide font list: a hidden window whose list holds every installed font family once,
// in enumeration order, without vertical ("@") names and without a name twice ignoring case. The
// font pickers copy it. The families come from the installed font system, enumerated when the list
// is first asked for: the typing application loads this window at its start, where nothing shows
// the list.
#pragma once

#include "base/text.h"

#include <QListWidget>
#include <QWidget>

namespace kv {

class allTheFonts : public QWidget {
    Q_OBJECT
  public:
    allTheFonts();
    void load();
    bool hidesOnClose() const { return false; }

    // The list, filled on the first call after the window's load.
    QListWidget* fontList();

  private:
    QListWidget* lAllFonts;
    bool filled_ = false;
    void fill();
};

} // namespace kv
