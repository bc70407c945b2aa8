// The typing main window's own settings: its keys in the typing settings file, read on loading and
// written as the user changes a box, the option boxes that set them, and the tab themes.
#include "typing/ui/typing_main_window.h"

#include "base/failure.h"
#include "core/keyed_settings.h"
#include "core/unreadable_files.h"
#include "engine/the_engine.h"
#include "lfk/floater_access.h"
#include "platform/qt/qt_text.h"
#include "settings/legacy_ini.h"
#include "typing/main_settings.h"
#include "typing/typing_state.h"
#include "winkit/form_controls.h"

#include <QTabBar>

namespace kv::typing {

using platform::toQ;

namespace {

// The tab themes: the tab bar's colours by name.
struct TabTheme {
    const char* name;
    const char* styleSheet;
};
// A theme's position here is its index in tabThemeNames and applyTabTheme; "Classic" has an empty
// style sheet, which puts the tab bar back to its default look.
constexpr TabTheme TabThemes[] = {
    {"Classic", ""},
    {"Soft Green", "QTabBar::tab { background: rgb(232,248,232); padding: 4px 8px; } "
                   "QTabBar::tab:selected { background: rgb(190,235,190); font-weight: bold; }"},
    {"Soft Rose", "QTabBar::tab { background: rgb(255,239,239); padding: 4px 8px; } "
                  "QTabBar::tab:selected { background: rgb(250,200,200); font-weight: bold; }"},
    {"Steel", "QTabBar::tab { background: rgb(225,230,240); padding: 4px 8px; } "
              "QTabBar::tab:selected { background: rgb(170,185,215); color: white; font-weight: bold; }"},
    {"Flat", "QTabBar::tab { background: transparent; border: none; padding: 4px 8px; } "
             "QTabBar::tab:selected { border-bottom: 2px solid rgb(0,120,215); }"},
};

} // namespace

// The window's own keys, each with what its value sets on loading and the value the window stores.
// A number's value must be a whole number.
struct BelovedMirel::MainSettingRow {
    TextView key;
    bool numeric;
    // Gets the trimmed value text and its whole number, or 0 when the text is no number, which
    // only non-numeric rows can receive.
    void (*apply)(BelovedMirel& w, TextView value, int v);
    Text (*current)(BelovedMirel& w);
};

// Built once on first use. Keys are matched exactly when loading and writing, and the text a row's
// current function returns is what its apply reads back on the next load.
const std::vector<BelovedMirel::MainSettingRow>& BelovedMirel::mainSettingRows() {
    using W = BelovedMirel;
    static const std::vector<MainSettingRow> rows = {
        {u"Fast Editing", true,
         [](W& w, TextView, int v) {
             // The flag is taken from the box after it is set, not from v, so it follows what the
             // box actually holds.
             SetCheckSilently(w.chbEasy, v);
             typingState().FastEditingInWord = checkValue(w.chbEasy) == 1;
         },
         [](W& w) { return numberText(checkValue(w.chbEasy)); }},
        {u"Present Hotkey", false, [](W& w, TextView value, int) { w.hotkey.SetHotkey(value); },
         [](W& w) { return w.hotkey.GetHotkeyStr(); }},
        {u"Include Hotkeys", true,
         [](W& w, TextView, int v) {
             setCheckValue(w.chbAplusHkeys, v);
             if (checkValue(w.chbAplusHkeys) == 1) w.hotkey.ToggleExtraHotkeyKeys();
         },
         [](W& w) { return numberText(checkValue(w.chbAplusHkeys)); }},
        {u"Global Typing", true,
         [](W& w, TextView, int v) {
             // Any nonzero value selects option 2 and hooking type 2, and 0 selects option 1;
             // current writes "0" for option 1 and "1" otherwise, so the value survives a round
             // trip.
             w.optHookingType[v != 0 ? 2 : 1]->setChecked(true);
             typingState().targets.HookingType = v != 0 ? 2 : 1;
         },
         [](W& w) { return Text(w.optHookingType[1]->isChecked() ? u"0" : u"1"); }},
        {u"Instant Typing", true,
         [](W& w, TextView, int v) {
             SetCheckSilently(w.chbInstantTyping, v);
             // A ticked box forces hooking type 2. Lines apply in file order, so a later "Global
             // Typing" line of 0 selects option 1 again without unticking this box.
             if (checkValue(w.chbInstantTyping) == 1) {
                 w.optHookingType[2]->setChecked(true);
                 typingState().targets.HookingType = 2;
             }
         },
         [](W& w) { return numberText(checkValue(w.chbInstantTyping)); }},
        {u"Extended Mappings", true, [](W& w, TextView, int v) { SetCheckSilently(w.chbwExtMaps[1], v); },
         [](W& w) { return numberText(checkValue(w.chbwExtMaps[1])); }},
        {u"Alternate Mappings", true, [](W& w, TextView, int v) { SetCheckSilently(w.chbwExtMaps[2], v); },
         [](W& w) { return numberText(checkValue(w.chbwExtMaps[2])); }},
        {u"Smart Editing", true,
         [](W& w, TextView, int v) {
             SetCheckSilently(w.chbSmart, v);
             typingState().SmartEditing = checkValue(w.chbSmart) == 1;
         },
         [](W& w) { return numberText(checkValue(w.chbSmart)); }},
        {u"CopyPaste Editing", true, [](W& w, TextView, int v) { SetCheckSilently(w.chbCopyPaste, v); },
         [](W& w) { return numberText(checkValue(w.chbCopyPaste)); }},
        {u"TopTool Selected", true,
         [](W& w, TextView, int v) {
             // Stored 1-based, while the combo is 0-based: value 3 selects item 2. The tooltip
             // uses the index the combo really holds, and no selection is written as 0.
             ComboSetCurSel(w.cmbTopTools, v - 1);
             w.cmdTopTool->setToolTip(w.toolCaption(w.cmbTopTools->currentIndex() + 1));
         },
         [](W& w) { return numberText(w.cmbTopTools->currentIndex() + 1); }},
    };
    return rows;
}

void BelovedMirel::LoadMainSettings() {
    reportOnFailure(u"DT - LdS", [&] {
        const Text path = typingSettingsPath();
        // Missing, it is named with the damaged files: every change the user makes is then lost.
        const KeyedSettingsFile file = KeyedSettingsFile::read(path, MissingFile::Noted);
        // A value that is no number keeps that setting's default and is said once with the file.
        std::vector<Text> faults;
        // Every key line of a row, in file order: a key standing twice is applied twice.
        for (std::size_t i = 1; i < file.lines().size(); ++i)
            for (const MainSettingRow& row : mainSettingRows()) {
                if (file.keyAt(i) != row.key) continue;
                if (file.endsBeforeValueOf(i)) {
                    faults.push_back(noValueFault(row.key, i));
                    continue;
                }
                const Text value = trimWhite(file.valueAfter(i));
                const auto n = parseWholeNumber(value);
                if (row.numeric && !n) {
                    faults.push_back(valueIsNoNumberFault(row.key, i, file.valueAfter(i)));
                    continue;
                }
                // Only lines that pass both checks are applied, so a faulty line leaves the
                // earlier value in place.
                row.apply(*this, value, n ? *n : 0);
            }
        // The faults are handed over once, together with the path, after the whole file has been
        // read.
        noteUnreadableFile(path, faults);
    });
}

// A key with no row writes nothing. Keys in the table are distinct, so a known key is written
// once, with its current text.
void BelovedMirel::WriteMainSetting(TextView key) {
    reportOnFailure(u"DT - WrS", [&] {
        for (const MainSettingRow& row : mainSettingRows())
            if (row.key == key) writeMainSettingFile(typingSettingsPath(), key, row.current(*this));
    });
}

void BelovedMirel::chbwExtMaps_Click(int index) {
    // Only boxes 1 and 2 are handled. Ticking either one loads the Xmods file, and unticking
    // clears tables 10 or 20; both keys are written whatever the engine call did.
    if (index < 1 || index > 2 || isTaggedIgnore(chbwExtMaps[std::size_t(index)])) return;
    skipOnFailure([&] {
        if (checkValue(chbwExtMaps[std::size_t(index)]) == 1)
            engine::LoadXmodsFile();
        else
            engine::ClearXmodsTables(index == 1 ? 10 : 20);
    });
    WriteMainSetting(u"Extended Mappings");
    WriteMainSetting(u"Alternate Mappings");
}

void BelovedMirel::chbEasy_Click() {
    // The flag follows the box before the ignore check, so a quiet change still updates it and
    // only the write is skipped.
    typingState().FastEditingInWord = checkValue(chbEasy) == 1;
    if (isTaggedIgnore(chbEasy)) return;
    WriteMainSetting(u"Fast Editing");
}

void BelovedMirel::chbInstantTyping_Click() {
    if (isTaggedIgnore(chbInstantTyping)) return;
    skipOnFailure([&] {
        // Ticking also moves hooking to type 2, while unticking leaves the hooking type as it is.
        if (checkValue(chbInstantTyping) == 1) {
            optHookingType[2]->setChecked(true);
            typingState().targets.HookingType = 2;
        }
    });
    WriteMainSetting(u"Instant Typing");
}

void BelovedMirel::chbSmart_Click() {
    typingState().SmartEditing = checkValue(chbSmart) == 1;
    if (isTaggedIgnore(chbSmart)) return;
    WriteMainSetting(u"Smart Editing");
}

void BelovedMirel::chbCopyPaste_Click() {
    if (isTaggedIgnore(chbCopyPaste)) return;
    WriteMainSetting(u"CopyPaste Editing");
}

void BelovedMirel::optHookingType_Click(int index) {
    skipOnFailure([] { lfk::floaterWindow().ResetTheScreen(); });
    // Index 1 gives hooking type 1 and any other index gives type 2, and the typing target is
    // reset to 0 each time. Choosing 1 also unticks instant typing and writes that key, because a
    // ticked instant box would force type 2 again on the next load.
    typingState().targets.HookingType = index == 1 ? 1 : 2;
    typingState().targets.TypingTarget = 0;
    if (index == 1) {
        SetCheckSilently(chbInstantTyping, 0);
        WriteMainSetting(u"Instant Typing");
        StartStopGlobalTyping->setText(toQ(StartCaption));
    }
    WriteMainSetting(u"Global Typing");
    // Focus returns to the grid only while the window is shown.
    if (isVisible()) skipOnFailure([&] { flx1->setFocus(); });
}

const std::vector<QString>& BelovedMirel::tabThemeNames() {
    // Built once in the order of TabThemes, so name i belongs to style i.
    static const std::vector<QString> names = [] {
        std::vector<QString> n;
        for (const TabTheme& t : TabThemes)
            n.push_back(QString::fromLatin1(t.name));
        return n;
    }();
    return names;
}

void BelovedMirel::applyTabTheme(int index) {
    // An index out of range, -1 included, changes nothing.
    if (index < 0 || std::size_t(index) >= std::size(TabThemes)) return;
    Rovash1->tabBar()->setStyleSheet(QString::fromLatin1(TabThemes[index].styleSheet));
}

void BelovedMirel::cmbThemes_Click() {
    skipOnFailure([&] {
        const auto& names = tabThemeNames();
        // The theme is found by its name rather than the combo's index, and every name that
        // matches is applied.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == cmbThemes->currentText()) applyTabTheme(int(i));
    });
}

} // namespace kv::typing
