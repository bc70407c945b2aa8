// The legacy "More Preferences..." window: one list of tick boxes whose entries are the lines of
// "ko-setkeys.txt" and whose ticks live in "ko-settings-2.ini". Created hidden as a store: the
// engine's numbered scheme options are its ticks.
#pragma once

#include "base/text.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <vector>

namespace kv {

// The lines of "ko-setkeys.txt" counted from 0, loaded by the window's load step.
extern std::vector<Text> PreferenceOptionTexts;

// 1 when the first entry of the preferences list whose text equals `text` exactly is ticked, else
// 0 (creates the window when needed). Never reports.
long IsListEntrySelected(TextView text);

class koset2 : public QDialog {
    Q_OBJECT
  public:
    koset2();
    void load();
    bool hidesOnClose() const { return false; }

    QListWidget* lset2;
    QPushButton* bhelp;

    Text PreferencesPath;
    bool LoadingPreferences = false;

    // Restores "ko-settings-2.ini" from its spare copy when an option has no line in it.
    void SetRightSecondInifile();

    // Event handlers (also called by tests).
    void lset2_ItemCheck(QListWidgetItem* item);
    void bhelp_Click();

    static Text keepTickedWarning();

  private:
    void LoadPreferences(TextView path);
    long ParsePreferenceValue(TextView line);
    void SetPreferenceTick(TextView text, long value);
    void WritePreferenceLine(TextView path, TextView line);
    void OverwriteFile(TextView path, TextView text);
    void widenToTheLongestOption();
};

} // namespace kv
