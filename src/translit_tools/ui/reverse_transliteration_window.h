// The reverse transliteration window: Unicode Tamil in the upper (or left) pane, Tanglish in the
// lower (or right) one, with a search through the output for the dual-sounding letters.
#pragma once

#include "base/text.h"
#include "translit_tools/dual_letter_search.h"
#include "translit_tools/reverse_engine.h"
#include "translit_tools/reverse_tables.h"
#include "widgets/controls.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTextEdit>

#include <array>

namespace kv::translit {

class koprt : public QMainWindow {
    Q_OBJECT
  public:
    koprt();
    void load();
    bool hidesOnClose() const { return false; }
    static constexpr bool closesOnEscape = true;

    QString Tag = QStringLiteral("rt - reverse transliteration");
    Text baseFolder; // the window's data folder; nothing sets it

    widgets::RichTextBox* ttam;
    widgets::RichTextBox* teng;
    widgets::CommandButton* bRT;
    QLineEdit* txtPerc;
    QTextEdit* tChars;
    std::array<widgets::CommandButton*, 3> bSearch{}; // 1 forward, 2 backward
    widgets::CommandButton* bReplace;
    QCheckBox* chkNumerals;
    QCheckBox* chkSigns;
    QCheckBox* chkLr;
    QCheckBox* chkBQ;

    QMenu* mnuTools;
    QAction* mnuToolsSample;
    QAction* mnuToolsSmallCase;
    QAction* mnuRemoveBQ;
    QAction* mnuHelp;
    QMenu* mnuRovash;

    ReverseTables Tables;
    ReverseRunState RunState;
    DualLetterSearch Search{RunState.SearchDirection};

    // Event handlers (also called by tests).
    void bRT_Click();
    void bSearch_Click(int index);
    void bReplace_Click();
    void chkNumerals_Click();
    void chkSigns_Click();
    void chkLr_Click();
    void mnuToolsSample_Click();
    void mnuToolsSmallCase_Click();
    void mnuRemoveBQ_Click();
    void mnuHelp_Click();

    // Whether a run is going: it yields to the message loop, and a second click is refused.
    bool running() const { return running_; }

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void runOnce();
    void layoutControls();
    ReverseOptions options() const;

    bool running_ = false;
    bool closeAfterRun_ = false;
    std::array<int, 4> optionLefts_{}; // the option boxes' places in the row, in pixels
};

} // namespace kv::translit
