/*
 * Adapts the typing main window BelovedMirel to the TrayMainWindow calls the tray menu makes, and
 * carries MainTypingWindows' indicator and notice calls. Each call reaches its window through
 * forms::instance, which creates it when it is not loaded. The indicator's tip combines the
 * hooking type and current LFK with the floater's hotkey digit for its selected row and the
 * foreground window's title; either of those two is left empty when reading it fails.
 */
#include "typing/ui/main_window_tray.h"

#include "base/failure.h"
#include "lfk/lfk_master_list.h"
#include "lfk/ui/floater_window.h"
#include "platform/desktop.h"
#include "settings/ui/general_settings_window.h"
#include "typing/tool_launcher.h"
#include "typing/tray_icons.h"
#include "typing/typing_state.h"
#include "typing/ui/exit_prompt_window.h"
#include "typing/ui/main_window_commands.h"
#include "typing/ui/notification_window.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"
#include "winkit/window_placement.h"

namespace kv::typing {

QWidget* MainWindowTray::window() {
    return &forms::instance<BelovedMirel>();
}

bool MainWindowTray::closePromptVisible() {
    // isLoaded is checked first, so asking does not create the prompt window just to find it
    // hidden.
    return forms::isLoaded<frmGenInfo>() && forms::instance<frmGenInfo>().isVisible();
}

void MainWindowTray::openTool(long toolNumber) {
    mniTools_Click(forms::instance<BelovedMirel>().commandControls(), toolNumber);
}

long MainWindowTray::topToolIndex() {
    return forms::instance<BelovedMirel>().cmbTopTools->currentIndex();
}

bool MainWindowTray::exitFromTray() {
    // Work not saved is asked about before any window closes.
    if (ToolWindows* tools = toolWindows(); tools && !tools->closeWindowsWithUnsavedWork()) return false;
    // Set before the unload so that Form_Unload skips the close-button choice and goes straight to
    // the shutdown.
    forms::instance<BelovedMirel>().exitCalledFromTray = true;
    forms::unload<BelovedMirel>();
    return true;
}

void MainWindowTray::showAbout() {
    forms::instance<frmAbout>().showModeless();
}

void MainWindowTray::showSettings() {
    ShowInFront(&forms::instance<koppset>());
}

// The indicator and the notices of typing on and off.

void MainTypingWindows::showIndicator(TextView image) {
    trayIcons().ShowIndicatorIcon(image);
    Text digit, title;
    skipOnFailure([&] {
        auto& floater = forms::instance<lfk::BelovedMirelGrace>();
        digit = floater.flx1->TextMatrix(int(floater.currentlySelectedRow()), lfk::HotkeyDigitColumn);
    });
    skipOnFailure([&] {
        if (platform::Desktop* d = platform::desktop()) title = d->windowTitle(d->foregroundWindow());
    });
    const TypingState& st = typingState();
    trayIcons().UpdateIndicatorTip(IndicatorTipText(st.targets.HookingType, digit, title, st.CurrentLfk()));
}

void MainTypingWindows::removeIndicator() {
    trayIcons().RemoveIndicatorIcon();
}

void MainTypingWindows::showNotification(int kind) {
    // Kind 1 goes to ShowTypingNotification, which shows the typing-on notice without
    // ShowNotification's check that the main window is closing.
    if (kind == 1)
        ShowTypingNotification(1);
    else
        ShowNotification(kind);
}

} // namespace kv::typing
