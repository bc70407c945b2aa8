// The general settings of the typing application: their data files, how a value is read from the
// settings window's grid, how values are loaded into it and written back, and the startup link
// that setting 2 controls. See general_settings.md for the files.
//
// The live store is the grid of the settings window; this logic reaches its "Your choice" column
// through GeneralSettingsCells, so it runs without a window in the tests.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <cstddef>
#include <vector>

namespace kv {

inline constexpr TextView TypingSettingsFileName = u"Settings.txt";
inline constexpr TextView SettingsPromptsFileName = u"Settings-Prompts.txt";
inline constexpr TextView SettingsHeadersFileName = u"Settings-Headers.txt";
inline constexpr TextView SettingsChoicesFileName = u"Settings-Choices.txt";
inline constexpr TextView ToolsFileName = u"Tools.txt";
// The tools "Tools.txt" names, 0 ("None") to 15, one a line after its title.
inline constexpr std::size_t ToolsFileToolCount = 16;
inline constexpr TextView TopToolFixedKey = u"TopTool Fixed";
inline constexpr TextView StartWithWindowsKey = u"StartKorvel++ WithWindows";

// The value a choice text stands for: its first two characters without spaces, read as a whole
// number ("1 - Hide" 1, "10 x" 10, "7. y" 7); 0 when they are no number.
long settingValueOfChoiceText(TextView choice);

// The row of a key: the first header line from 1 on that occurs in the key, ignoring case; 0 when
// none does.
long FindSettingHeaderRow(TextView key, const std::vector<Text>& headers);

// The "Your choice" cells of the settings grid: row n (1 to rowCount() - 1) is setting n.
class GeneralSettingsCells {
  public:
    virtual ~GeneralSettingsCells() = default;
    virtual long rowCount() const = 0; // including the caption row 0
    virtual Text choiceText(long row) const = 0;
    virtual void setChoiceText(long row, const Text& text) = 0;
};

// The general settings, numbered from 1 (GeneralSetting below names them).
inline constexpr std::size_t GeneralSettingCount = 22;

// The store's files in one typing data folder (ending in "/").
class GeneralSettingsStore {
  public:
    explicit GeneralSettingsStore(Text folder = {}) : folder_(std::move(folder)) {}
    const Text& folder() const { return folder_; }
    void setFolder(Text folder) { folder_ = std::move(folder); }
    Text pathOf(TextView fileName) const { return folder_ + Text(fileName); }

    // The index of the first general-settings key line, found on the first load that finds it.
    long TopToolFixedLine = -1;
    // The settings the headers and prompts files name, a line each: fewer, and the file was cut
    // short.
    std::size_t settingCount = GeneralSettingCount;

    // Fills the choice cells from "Settings.txt": each key from TopToolFixedLine on gives its row the
    // choice its value indexes. A key line without a value (the file cut short), a value that is no
    // number or beyond the row's choices keep their settings' defaults, and the file is noted once
    // (core/unreadable_files.h) with the first of these faults; a key that no header names is
    // passed over. Setting 2 creates the startup link for 1 and 2, deletes it else.
    void LoadSettingsGeneral(GeneralSettingsCells& cells);
    // Writes the first two characters of the grid row's choice as the value of header's key line.
    // Reports "GENL - WrS" (missing key line, no value line after it) and writes nothing then.
    void WriteSettingsGeneral(TextView header, const GeneralSettingsCells& cells);
    // Writes `value` after the line that is exactly five backquotes and header; nothing when there is
    // none. Reports "GENLD - WrS" (no value line after it, a value that cannot stand on one).
    void WriteSettingsGeneralDirect(TextView header, TextView value);

    // The "|"-joined choices of a header's block; "" when none. A block that runs to the file's end
    // without an empty line loses its last choice and reports "GENLC - LdS <line>".
    Text LoadSettingChoices(TextView header) const;
    // The prompt lines (line 0 is no prompt); the result is the index of the longest of lines 1 on
    // (the first of equal lengths), 0 when there is none.
    long LoadSettingsPrompts(std::vector<Text>& prompts) const;
    std::vector<Text> headerLines() const;
    // Line t + 1 of "Tools.txt" (the name of tool t); false when there is no such line. The file is
    // read as the other settings data files are, and noted when it names fewer than
    // ToolsFileToolCount tools.
    bool toolLine(long t, Text& line) const;

  private:
    Text folder_;
};

// The value of row n of the cells by settingValueOfChoiceText; 0 for a row beyond the grid.
long GetSettingValueAt(const GeneralSettingsCells& cells, long n);

// The LFK-select key that general setting 10, 11 or 12 chooses by the first character of its
// choice: 10 "1" Print Screen (44), 11 "1" Caps Lock (20), 12 "1" to "8" one modifier key; -1000 (no
// key) for any other choice or row.
long lfkSelectKeyOfChoice(long row, TextView choice);

// Program-wide access to the general settings: the settings window provides it (reading a setting
// creates that window) and the program's start-up installs it. Without it every setting reads 0
// and every choice text "".
class GeneralSettingsAccess {
  public:
    virtual ~GeneralSettingsAccess() = default;
    virtual long value(long n) = 0;
    virtual Text choiceText(long n) = 0;
};
// Returns the previous one.
GeneralSettingsAccess* setGeneralSettingsAccess(GeneralSettingsAccess* access);
// The value of general setting n; 0 on any failure, never reported.
long GetGeneralSetting(long n);
// The general settings by name, with the numbers they are stored under (line n + 1 of
// "Settings-Headers.txt" names setting n).
enum class GeneralSetting : long {
    TopToolFixed = 1,
    StartWithWindows = 2,
    StartUpAction = 3,
    ToolOpeningClosesOthers = 4,
    TrayDoubleClick = 5,
    CloseButtonClick = 6,
    MinimizedNotice = 7,
    ExitConfirmation = 8,
    TrayClickToggles = 9,
    LfkSelectKeyPrintScreen = 10,
    LfkSelectKeyCapsLock = 11,
    LfkSelectKeyModifier = 12,
    NoticesAllApps = 13,
    NoticesSingleApp = 14,
    NoticeSeconds = 15,
    NoticeSound = 16,
    MessageWhenHooked = 17,
    MessageWhenUnhooked = 18,
    LfkNumbers = 19,
    GridColumnsLikeFloater = 20,
    GridHelpColumn = 21,
    GridRowSizing = 22,
};
static_assert(std::size_t(GeneralSetting::GridRowSizing) == GeneralSettingCount);
inline long GetGeneralSetting(GeneralSetting setting) {
    return GetGeneralSetting(static_cast<long>(setting));
}
// The "Your choice" text of general setting n (rows 9 to 12 are read by its first character).
Text generalSettingChoiceText(long n);
inline Text generalSettingChoiceText(GeneralSetting setting) {
    return generalSettingChoiceText(static_cast<long>(setting));
}

// The startup link: an XDG autostart desktop entry that starts the program when the user logs in.
inline constexpr TextView StartupLinkName = u"KorvelPP.desktop";
inline constexpr TextView StartupLinkMessage =
    u"Unable to create a startup link to Korvel++. Create a shortcut to Korvel++ manually in "
    u"'Start->All Programs->StartUp' directory.";
// The folder the link goes to (ending in "/"; empty when there is none). The user's autostart folder
// unless a test installs its own source.
class StartupFolderSource {
  public:
    virtual ~StartupFolderSource() = default;
    virtual Text folder() = 0;
};
// Returns the previous one.
StartupFolderSource* setStartupFolderSource(StartupFolderSource* source);
Text startupFolder();

// Test double, installed for its lifetime: a fixed startup folder.
class FixedStartupFolder : public StartupFolderSource {
  public:
    explicit FixedStartupFolder(Text folderPath) : path(std::move(folderPath)) {}
    Text folder() override { return path; }
    Text path;

  private:
    ScopedService<StartupFolderSource> installed_{setStartupFolderSource, this};
};
// Writes the link; with no folder shows StartupLinkMessage and writes nothing. A failed write is
// reported by the text-file writer ("WT-File") and leaves nothing behind; other failures are
// passed over silently.
void CreateStartupLink();
void DeleteStartupLink();
// Creates the link when it is missing.
void EnsureStartupLink();
bool startupLinkExists();
// The desktop entry for the program file: `existing`'s other lines kept, its Type, Name and Exec
// replaced.
Text startupLinkContent(TextView existing, TextView programPath);
// Exec's value for one program path, quoted as the desktop-entry format requires.
Text desktopExecQuoted(TextView programPath);

} // namespace kv
