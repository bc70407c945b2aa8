// The program-wide font list: a hidden window whose list holds every installed font family once,
// in enumeration order, without vertical ("@") names and without a name twice ignoring case. The
// font pickers copy it. The families come from the installed font system.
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

    QListWidget* lAllFonts;
};

} // namespace kv
