// The typing main window as the tray menu window sees it.
#pragma once

#include "typing/ui/tray_menu_window.h"

namespace kv::typing {

class MainWindowTray : public TrayMainWindow {
  public:
    QWidget* window() override;
    bool closePromptVisible() override;
    void openTool(long toolNumber) override;
    long topToolIndex() override;
    bool exitFromTray() override;
    void showAbout() override;
    void showSettings() override;
};

} // namespace kv::typing
