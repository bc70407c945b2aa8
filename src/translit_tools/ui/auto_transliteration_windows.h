// The auto transliteration windows: Tanglish in the upper pane, Unicode Tamil in the lower one,
// converted through the live typing engine. kopat is the tool window; kopat2, of the same design, is
// loaded hidden and never shown, the dual screen window's converter.
#pragma once

#include "base/text.h"
#include "translit_tools/auto_transliteration.h"
#include "widgets/controls.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>

namespace kv::translit {

class AutoTransliterationWindow : public QMainWindow {
    Q_OBJECT
  public:
    widgets::RichTextBox* teng;
    widgets::RichTextBox* ttam;
    widgets::CommandButton* bAT;
    QLineEdit* txtPerc;
    QLineEdit* tChars;
    QCheckBox* chkBQ;

    QMenu* mnuTools;
    QAction* mnuToolsSample;
    QAction* mnuRemoveBqs;
    QAction* mnuToolsAlternate;
    QAction* mnuHelp;

    Text baseFolder; // the folder "Auto Transliterator" of the data folder, set by the sample command

    // Event handlers and methods (also called by tests).
    void bAT_Click();
    void AutoIT(TextView text);
    Text AutoIT2(TextView text);
    void mnuToolsSample_Click();
    void mnuRemoveBqs_Click();
    void mnuHelp_Click();

    // Whether a run is going: it yields to the message loop, and a second request is refused.
    bool running() const { return running_; }

  protected:
    explicit AutoTransliterationWindow(AutoVariant variant);
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void runOnce();
    void layoutControls();

    AutoVariant variant_;
    bool running_ = false;
    bool closeAfterRun_ = false;
};

class kopat : public AutoTransliterationWindow {
    Q_OBJECT
  public:
    kopat();
    void load();
    bool hidesOnClose() const { return false; }
    static constexpr bool closesOnEscape = true;
};

class kopat2 : public AutoTransliterationWindow {
    Q_OBJECT
  public:
    kopat2();
    void load();
    // Loaded hidden for the life of the typing main window.
    bool hidesOnClose() const { return true; }
};

} // namespace kv::translit
