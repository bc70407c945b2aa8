// The tray menu window "Korvel++ System Tray": never shown, it receives the application icon's
// mouse messages and turns them into the tray actions (hide or show the typing main window, start
// or stop typing in all applications, open a tool) and holds the pop-up menu of the tray.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <array>

namespace kv::typing {

// What the tray asks of the typing main window; the main window provides it.
class TrayMainWindow {
  public:
    virtual ~TrayMainWindow() = default;
    virtual QWidget* window() = 0;
    // The close prompt is open: the tray does nothing meanwhile.
    virtual bool closePromptVisible() = 0;
    // The main window's mniTools_Click.
    virtual void openTool(long toolNumber) = 0;
    // The list index of the main window's top-tool choice.
    virtual long topToolIndex() = 0;
    // Marks the exit as coming from the tray and unloads the main window (its real shutdown); false
    // when the user cancelled (work not saved), and every window stays.
    virtual bool exitFromTray() = 0;
    virtual void showAbout() = 0;
    virtual void showSettings() = 0;
};
TrayMainWindow* setTrayMainWindow(TrayMainWindow* window);

class frmTm : public QWidget {
    Q_OBJECT
  public:
    frmTm();
    void load();
    bool hidesOnClose() const { return false; }

    QMenu* mnuTools;
    std::array<QAction*, 16> mniTools{}; // indexes 1 to 15
    QAction* mnuTechnical;
    QAction* mniCloseMenu;
    QAction* mniTrayHide;
    QAction* mniAbout;
    QAction* mniSettings;
    QAction* mniStartStopGlobalTyping;
    QAction* mniExit;

    // The application icon's mouse message (platform/tray.h's; others do nothing).
    void trayMessage(long message);
    void mniTrayHide_Click();
    void mniExit_Click();
    void mniTools_Click(long index);
};

// Adds the application icon, its messages going to frmTm (created for it).
void AddAppTrayIconWithMenu();

inline constexpr char16_t ExitQuestion[] = u"Are you sure you want to exit?";

} // namespace kv::typing
