// The typing application's "Settings" window: the grid of general settings (number, prompt, your
// choice) that is also their live store. A pick from a row's drop-down list is written at once and
// some rows take effect at once. It hides instead of closing until the typing main window shuts
// down for real.
#pragma once

#include "base/text.h"
#include "settings/general_settings.h"
#include "widgets/flex_grid.h"

#include <QWidget>

namespace kv {

// What the settings window asks of the typing side: the typing main window provides it and the
// program's start-up installs it. Without it the window closes for real only through
// forms::unload and the row effects on the typing side do nothing.
class SettingsWindowTypingAccess {
  public:
    virtual ~SettingsWindowTypingAccess() = default;
    virtual void setLfkSelectKey(long slot, long key) = 0;
    virtual bool closingProcessStarted() = 0;
    virtual void setMainGridRowSizingMode(int mode) = 0; // creates the main window when needed
};
// Returns the previous one.
SettingsWindowTypingAccess* setSettingsWindowTypingAccess(SettingsWindowTypingAccess* access);

// GetGeneralSetting and generalSettingChoiceText read from this window's grid (creating the window,
// hidden, on the first read) once the program's start-up installs this.
class GeneralSettingsWindow : public GeneralSettingsAccess {
  public:
    long value(long n) override;
    Text choiceText(long n) override;
};

class koppset : public QWidget {
    Q_OBJECT
  public:
    koppset();
    void load();
    bool hidesOnClose() const { return true; }
    static constexpr bool closesOnEscape = true;

    widgets::FlexGrid* flx1;
    Text SavedPromptText;

    // The store of the files in this window's typing data folder; TopToolFixedLine lives with it.
    GeneralSettingsStore store;
    Text baseFolder() const { return store.folder(); }

    void LoadSettingsGeneral();
    void WriteSettingsGeneralDirect(TextView header, TextView value);
    long GetSettingValueAt(long n) const;
    void SetUpSettingsGrid();
    // The notification window's OPTIONS button: shows the window with row 13 highlighted.
    void ShowNoticesRow();

    // Event handlers (also called by tests).
    void flx1_BeforeEdit(int row, int col, int reason, bool& cancel);
    void flx1_AfterEdit(int row, int col, bool changed);

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void WriteSettingsGeneral(TextView header);
    void applyRowEffect(int row);
    void paintRow13(bool highlighted);
    bool shownOnce_ = false;
};

} // namespace kv
