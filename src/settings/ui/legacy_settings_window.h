// The legacy "Settings" window: a category list and three pages of check boxes whose states live in
// "ko-settings.ini". It is created hidden as a store; its two Tamil boxes and the spreadsheet box
// are read by the transliteration engine.
#pragma once

#include "base/text.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>

#include <array>
#include <optional>

namespace kv {

// Spreadsheet typing: 0 or 1, 0 at start whatever the file says; only a click of the spreadsheet
// box changes it.
extern int ExcelTypingMode;

// The value of the Tamil box `index` of the legacy settings window (creating it when needed): 0 or
// 1; empty when it cannot be read. Never reports.
std::optional<int> GetTekoOptionValue(long index);

class koset : public QDialog {
    Q_OBJECT
  public:
    koset();
    void load();
    bool hidesOnClose() const { return false; }

    QListWidget* lcat;
    QFrame* Shape1;
    std::array<QFrame*, 3> frameTeko{};
    std::array<QLabel*, 3> frameTitle{};
    std::array<QCheckBox*, 5> chbTekoGeneral{};
    std::array<QCheckBox*, 5> chbTeko{};
    std::array<QCheckBox*, 1> chbTeko99{};
    std::array<QCheckBox*, 4> chbTekoLangsAll{};

    Text IniPath;
    bool LoadingIni = false;
    bool IgnoreNextGeneralClick = false;
    int LastCategoryIndex = 0;

    // Event handlers (also called by tests).
    void chbTeko_Click(int index);
    void chbTeko99_Click(int index);
    void chbTekoLangsAll_Click(int index);
    void chbTekoGeneral_Click(int index);
    void lcat_Click();
    void lcat_KeyDown();

    // The spreadsheet question, as asked.
    static Text excelQuestion();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    struct IniRead {
        Text value;
        long length = 0;
    };
    IniRead ReadIniValue(TextView key, TextView defaultValue, TextView path);
    void WriteIniValue(TextView key, TextView value, TextView path);
    void WriteIniSetting(TextView path, TextView group, TextView key, int value);
    // A bad value, or a group without a value, is added to `faults`.
    void LoadIniCheck(TextView path, TextView key, QCheckBox* box, bool& found, std::vector<Text>& faults);
    void LoadIniSection(TextView path, TextView group, std::vector<Text>& faults);
    // Writes the box's value under its key; a box without a key (or nullptr) writes nothing.
    void writeBoxSetting(QCheckBox* box);
    void ShowSettingsCategory();
    void SelectCategoryIndex(QListWidget* list, int index);
    QCheckBox* makeBox(QWidget* parent, const QString& caption, int leftTw, int topTw, int widthTw,
                       bool ticked);
};

} // namespace kv
