// The program-wide font list: a hidden window whose list holds every installed font family once,
// in enumeration order, without vertical ("@") names and without a name twice ignoring case. The
// font pickers copy it.
#pragma once

#include "base/text.h"

#include <QListWidget>
#include <QWidget>

#include <vector>

namespace kv {

// Where the families come from: the system's font database unless a test installs its own source
// (nullptr restores the system's). Returns the previous one.
class FontFamilySource {
  public:
    virtual ~FontFamilySource() = default;
    virtual std::vector<Text> families() = 0;
};
FontFamilySource* setFontFamilySource(FontFamilySource* source);

class allTheFonts : public QWidget {
    Q_OBJECT
  public:
    allTheFonts();
    void load();
    bool hidesOnClose() const { return false; }

    QListWidget* lAllFonts;
};

} // namespace kv
