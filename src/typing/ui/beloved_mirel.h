// The typing main window: the hub of the typing application. One global instance; reading any of
// its members through the tool windows' set-up creates it, and its load step brings up the typing
// side and ends by showing the start window.
#pragma once

#include "base/text.h"
#include "widgets/controls.h"

#include <QCheckBox>
#include <QIcon>
#include <QMainWindow>
#include <QRadioButton>

#include <array>
#include <functional>
#include <vector>

namespace kv::typing {

// What the LFK list (the finalizer) tells the main window; installed by the LFK windows.
struct LfkListAccess {
    std::function<Text(long row)> languageOfRow;
    std::function<std::vector<Text>()> languageNames;
};
void setLfkListAccess(LfkListAccess access);

// Lets the tool windows' set-up reach the main window's icon and tag (creating the window).
void installTypingMainWindowAccess();

class BelovedMirel : public QMainWindow {
    Q_OBJECT
  public:
    BelovedMirel();
    void load();
    bool hidesOnClose() const { return false; }

    QIcon Icon;
    const QString Tag = QStringLiteral("March 2024");
    bool closingProcessStarted = false;
    Text baseFolder;

    widgets::RichTextBox* rtbAssist;
    std::array<QCheckBox*, 3> chbwExtMaps{}; // indexes 1 and 2
    QCheckBox* chbEasy;
    QCheckBox* chbInstantTyping;
    QCheckBox* chbSmart;
    QCheckBox* chbCopyPaste;
    std::array<QRadioButton*, 3> optHookingType{}; // indexes 1 and 2
    // The LFK grid comes with the grid adapter; until then there is none.
    QWidget* flx1 = nullptr;

    void LoadMainSettings();
    void WriteMainSetting(TextView key);
    // The engine language of a row of the master LFK list (0 when unknown).
    long GetLfkIndex(long row);

    // Event handlers (also called by tests).
    void chbwExtMaps_Click(int index);
    void chbEasy_Click();
    void chbInstantTyping_Click();
    void chbSmart_Click();
    void chbCopyPaste_Click();
    void optHookingType_Click(int index);

  private:
    void applyMainSetting(TextView key, TextView value);
    void InitTyping();
};

} // namespace kv::typing
