// The close prompt "Exit": typing in other applications needs the program running, so closing the
// typing main window asks whether to exit, go to the tray or cancel, and may remember the choice
// as general setting 6. Created when shown, destroyed when it closes.
#pragma once

#include "typing/ui/typing_main_window.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace kv::typing {

class frmGenInfo : public QDialog {
    Q_OBJECT
  public:
    frmGenInfo();
    void load();
    bool hidesOnClose() const { return false; }

    std::array<QLabel*, 2> LabelW{};
    std::array<QPushButton*, 3> cmdAction{};
    QFrame* fra1;
    std::array<QRadioButton*, 2> optAlways{};

    // Shows the prompt modally, owned by the main window; the answer is left in its genInfo.
    static void askModally(QWidget* owner);

    // Event handlers (also called by tests).
    void cmdAction_Click(int index);
    void optAlways_Click(int index);

  protected:
    void showEvent(QShowEvent* e) override;
    // Escape backs out (Cancel); only Exit and the close box end the program.
    void keyPressEvent(QKeyEvent* e) override;
};

// The prompt the main window's close shows: frmGenInfo, modally.
class GenInfoPrompt : public ClosePrompt {
  public:
    void show(QWidget* owner) override { frmGenInfo::askModally(owner); }
};

} // namespace kv::typing
