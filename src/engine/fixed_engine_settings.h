// Engine settings with fixed answers, set field by field: the developer tools and the tests use
// them where no window holds the options. Every option is off unless set.
#pragma once

#include "engine/engine_settings.h"

#include <set>

namespace kv::engine {

class FixedEngineSettings : public EngineSettings {
  public:
    std::set<int> options; // the scheme options ticked
    bool silentH = false;
    bool numerals = false;
    int excel = 0;
    int extendedBox = 0;
    int alternateBox = 0;
    int copyPaste = 0;
    bool wordActive = false;

    int isSchemeOptionOn(int n) override { return options.count(n) ? 1 : 0; }
    std::optional<int> getTekoOptionValue(int index) override {
        return index == 0 ? (silentH ? 1 : 0) : (numerals ? 1 : 0);
    }
    int excelTypingMode() override { return excel; }
    int extMapsBox(int index) override { return index == 1 ? extendedBox : index == 2 ? alternateBox : 0; }
    int copyPasteBox() override { return copyPaste; }
    bool isMsWordActive() override { return wordActive; }
};

} // namespace kv::engine
