// What the engine asks of the windows that store its options. The windows implement
// EngineSettings; with none installed the engine answers "all off", so it runs without them.
#pragma once

#include "base/service_slot.h"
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
    // Value of the main window's mapping box `index` (1 extended mappings, 2 alternate mappings).
    virtual int extMapsBox(int /*index*/) { return 0; }
    // Value of the main window's box for editing copy-pasted Tamil text.
    virtual int copyPasteBox() { return 0; }
    // True while the word processor has the focus.
    virtual bool isMsWordActive() { return false; }
};

// One engine's options: the installed settings, read as the schemes read them (a setting that
// cannot be read counts as off), and the kind of LFK in use, which the typing side tells.
class EngineOptions {
  public:
    // Installs the settings (nullptr restores the all-off defaults). Returns the previous one.
    EngineSettings* setEngineSettings(EngineSettings* settings) { return settings_.install(settings); }

    // Option n of the preferences list; 0 on any failure.
    int IsSchemeOptionOn(int n) const;
    // The legacy settings window's Tamil box `index`; empty when it cannot be read.
    std::optional<int> GetTekoOptionValue(int index) const;
    // The Tamil boxes as the schemes read them: on when the value is 1.
    bool silentHOn() const;
    bool tamilNumeralsOn() const;
    int ExcelTypingMode() const;
    // The mapping boxes and the copy-paste test; 0 or false on any failure.
    int ExtMapsBox(int index) const;
    int CopyPasteBox() const;
    bool IsMsWordActive() const;

    // The LFK in use changed: the letter keys go to the built-in Tamil scheme only for its key
    // (compared exactly), decided here once rather than on every key.
    void lfkChanged(TextView lfk) { builtInTamilLfk_ = lfk == BuiltInTamilLfk; }
    bool builtInTamilLfk() const { return builtInTamilLfk_; }
    // For one key of the tool windows' Tamil entry, which answers as the built-in Tamil LFK.
    void setBuiltInTamilLfk(bool builtIn) { builtInTamilLfk_ = builtIn; }

  private:
    EngineSettings& settings() const;

    ServiceSlot<EngineSettings> settings_{u"engine settings", SlotUse::Optional};
    bool builtInTamilLfk_ = false;
};

} // namespace kv::engine
