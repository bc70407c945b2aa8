// The Sanskrit Tamil colorizer window: the colorizing mode and the user requirement, the Colorize
// button that runs the colorizer on the active Word document, its status line, and the License,
// About and Help buttons and two motto links.
#pragma once

#include "base/text.h"
#include "widgets/controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QWidget>

#include <array>

namespace kv::wordtools {

class frmColorizer : public QWidget {
    Q_OBJECT
  public:
    frmColorizer();
    void load();
    bool hidesOnClose() const { return false; }
    static constexpr bool closesOnEscape = true;

    Text baseFolder;  // the colorizer's data folder, ending in "/"
    Text linksFolder; // the data folder (its parent), where the License, About and Help links lead

    QLabel* imgColorizer;
    widgets::CommandButton* cmdColorize;
    std::array<widgets::CommandButton*, 3> cmdAboutHelp{}; // 0 License, 1 About, 2 Help
    QGroupBox* fraColorMode;
    std::array<QRadioButton*, 2> cmode{}; // 0 without the markers, 1 with them
    QLabel* labwRequire;
    QListWidget* lbxRequire;
    QLabel* lblwPerc;
    std::array<widgets::ClickLabel*, 3> lblLove{}; // 1 and 2

    // Event handlers (also called by tests).
    void cmdColorize_Click();
    void cmdAboutHelp_Click(int index);
    void lblLove_Click(int index);
    void lblLove_MouseEnter(int index);
    void lblLove_MouseLeave(int index);

    // Whether a run is going: it yields to the message loop, and a second click is refused.
    bool running() const { return running_; }

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    bool running_ = false;
    bool closeAfterRun_ = false;
    bool shownOnce_ = false;
};

// The window's picture: a consonant and its marker, bold and coloured as a run leaves them.
QPixmap colorizerPicture(int sizePx);

} // namespace kv::wordtools
