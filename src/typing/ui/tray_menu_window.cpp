/*
 * Builds the hidden tray window's Tools pop-up menu and turns the application icon's mouse
 * messages into actions on the typing main window. It reaches that window only through the
 * TrayMainWindow placed in g_main by setTrayMainWindow, and most actions run inside skipOnFailure.
 * While the main window's close prompt is visible, icon messages and Exit do nothing.
 * AddAppTrayIconWithMenu creates frmTm before it routes the icon's messages to it.
 */
#include "typing/ui/tray_menu_window.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/tray.h"
#include "settings/general_settings.h"
#include "typing/tool_launcher.h"
#include "typing/tray_icons.h"
#include "typing/typing_on_off.h"
#include "winkit/forms.h"
#include "winkit/window_placement.h"

#include <QCoreApplication>
#include <QCursor>

namespace kv::typing {

using platform::toQ;

namespace {

// Empty until setTrayMainWindow installs the main window; every caller here treats a null answer
// from getOrReport as nothing to do.
ServiceSlot<TrayMainWindow> g_main{u"tray main window"};

// Start/Stop from the tray: the main window's command, which refuses in single-application mode.
void startStop() {
    ToggleGlobalTyping();
}

// The tray click's choice by its first character: "1" a left click, "0" a middle click starts or
// stops typing.
Text trayClickTogglesChoice() {
    // Only the first character is taken, so an empty setting text gives an empty choice, and both
    // the left and middle click then hide or show the window.
    return generalSettingChoiceText(GeneralSetting::TrayClickToggles).substr(0, 1);
}

} // namespace

TrayMainWindow* setTrayMainWindow(TrayMainWindow* window) {
    return g_main.install(window);
}

frmTm::frmTm() {
    setObjectName("frmTm");
    setWindowTitle("Korvel++ System Tray");
    mnuTools = new QMenu("Tools", this);
    mnuTools->setObjectName("mnuTools");
    // Fills slots 1 to 15 of mniTools; slot 0 stays null. A separator slot holds the separator
    // action, which gets no click handler.
    for (long i = 1; i <= 15; ++i) {
        if (isToolSeparator(i)) {
            mniTools[std::size_t(i)] = mnuTools->addSeparator();
            continue;
        }
        mniTools[std::size_t(i)] =
            mnuTools->addAction(toQ(toolCaption(i)), this, [this, i] { mniTools_Click(i); });
    }
    mnuTechnical = mnuTools->addAction("Technical");
    mnuTechnical->setVisible(false);
    mnuTools->addSeparator();
    mniCloseMenu = mnuTools->addAction("Close this menu");
    mniTrayHide = mnuTools->addAction("Hide / Show", this, [this] { mniTrayHide_Click(); });
    mnuTools->addSeparator();
    mniAbout = mnuTools->addAction("About", this, [] {
        if (auto* m = g_main.getOrReport()) skipOnFailure([m] { m->showAbout(); });
    });
    mniSettings = mnuTools->addAction("Settings", this, [] {
        if (auto* m = g_main.getOrReport()) skipOnFailure([m] { m->showSettings(); });
    });
    mnuTools->addSeparator();
    mniStartStopGlobalTyping = mnuTools->addAction("Start/Stop Global Typing", this, [] { startStop(); });
    mnuTools->addSeparator();
    mniExit = mnuTools->addAction("Exit", this, [this] { mniExit_Click(); });
}

void frmTm::load() {}

void frmTm::trayMessage(long message) {
    skipOnFailure([&] {
        TrayMainWindow* m = g_main.getOrReport();
        // This return leaves trayMessage: the close prompt has to be answered before the tray acts
        // again.
        if (m && m->closePromptVisible()) return;
        switch (message) {
        case platform::TrayLeftButtonUp:
            if (trayClickTogglesChoice() == u"1")
                startStop();
            else
                mniTrayHide_Click();
            break;
        case platform::TrayMiddleButtonDown:
            if (trayClickTogglesChoice() == u"0")
                startStop();
            else
                mniTrayHide_Click();
            break;
        case platform::TrayLeftDoubleClick: {
            // Choice 1 opens the fixed top tool, but only when it is set above 0. Choice 2 opens
            // the combo's tool: combo rows count from 0 and tools from 1, so index 0 opens tool 1.
            // Any other choice does nothing.
            const long choice = GetGeneralSetting(GeneralSetting::TrayDoubleClick);
            if (!m) break;
            if (choice == 1) {
                const long n = GetGeneralSetting(GeneralSetting::TopToolFixed);
                if (n > 0) m->openTool(n);
            } else if (choice == 2) {
                m->openTool(m->topToolIndex() + 1);
            }
            break;
        }
        case platform::TrayRightButtonUp:
            mnuTools->popup(QCursor::pos());
            break;
        default:
            break;
        }
    });
}

void frmTm::mniTrayHide_Click() {
    TrayMainWindow* m = g_main.getOrReport();
    QWidget* w = m ? m->window() : nullptr;
    if (!w) return;
    skipOnFailure([w] {
        if (w->isVisible()) {
            w->hide();
            return;
        }
        // A window that is not maximized has its minimized flag cleared before it is shown, so it
        // comes back at its normal size rather than staying an icon.
        if (!w->isMaximized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        ShowInFront(w);
    });
}

void frmTm::mniExit_Click() {
    TrayMainWindow* m = g_main.getOrReport();
    if (!m || m->closePromptVisible()) return;
    // Only setting value 1 asks. Any answer but Yes, Cancel included, keeps the application
    // running.
    if (GetGeneralSetting(GeneralSetting::ExitConfirmation) == 1 &&
        platform::showMessageBox(ExitQuestion, AppTitle, platform::MsgButtons::YesNoCancel) !=
            platform::MsgResult::Yes)
        return;
    // The main window's unload runs the real shutdown, which removes the tray icons.
    bool exited = false;
    skipOnFailure([m, &exited] { exited = m->exitFromTray(); });
    // False means the unsaved-work question was cancelled; this window then stays, so the icon
    // keeps working.
    if (!exited) return;
    // This window may be inside its own menu's handler: it goes once the handler has returned.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { forms::unload<frmTm>(); }, Qt::QueuedConnection);
}

void frmTm::mniTools_Click(long index) {
    if (auto* m = g_main.getOrReport()) skipOnFailure([m, index] { m->openTool(index); });
}

void AddAppTrayIconWithMenu() {
    forms::instance<frmTm>();
    // The callback checks isLoaded on each message, so messages that arrive after frmTm is
    // unloaded are dropped rather than creating it again.
    trayIcons().AddAppTrayIcon([](long message) {
        if (forms::isLoaded<frmTm>()) forms::instance<frmTm>().trayMessage(message);
    });
}

} // namespace kv::typing
