// What the engine asks of the windows that store its options, and of the typing side. The
// windows implement this; the defaults answer "all off" so the engine runs without them.
#pragma once

#include "base/text.h"

#include <optional>

namespace kv::engine {

// The key of the built-in Tamil LFK, which has no map file.
inline constexpr TextView BuiltInTamilLfk = u"Tamil-Unicode-PhoneticTransliteration";

class EngineSettings {
  public:
    virtual ~EngineSettings() = default;
    // 1 when numbered scheme option n is ticked in the preferences list, else 0.
    virtual int isSchemeOptionOn(int /*n*/) { return 0; }
    // Value of the legacy settings window's Tamil box `index` (0 silent h, 1 Tamil numerals):
    // 0 or 1; empty when the box cannot be read.
    virtual std::optional<int> getTekoOptionValue(int /*index*/) { return 0; }
    virtual int excelTypingMode() { return 0; }
    // The LFK key in use.
    virtual Text currentLfk() { return Text(); }
    // Value of the main window's mapping box `index` (1 extended mappings, 2 alternate mappings).
    virtual int extMapsBox(int /*index*/) { return 0; }
    // Value of the main window's box for editing copy-pasted Tamil text.
    virtual int copyPasteBox() { return 0; }
    // True while the word processor has the focus.
    virtual bool isMsWordActive() { return false; }
};

// Installs the settings (nullptr restores the all-off defaults). Returns the previous one.
EngineSettings* setEngineSettings(EngineSettings* settings);
EngineSettings& engineSettings();

// Option n of the preferences list; 0 on any failure.
int IsSchemeOptionOn(int n);
// The legacy settings window's Tamil box `index`; empty when it cannot be read.
std::optional<int> GetTekoOptionValue(int index);
// The Tamil boxes as the schemes read them: on when the value is 1.
bool silentHOn();
bool tamilNumeralsOn();
int ExcelTypingMode();
Text CurrentLfk();
// The mapping boxes and the copy-paste test; 0 or false on any failure.
int ExtMapsBox(int index);
int CopyPasteBox();
bool IsMsWordActive();

} // namespace kv::engine
