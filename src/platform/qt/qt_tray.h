// The notification area through QSystemTrayIcon, with the icons' pictures drawn at run time.
#pragma once

#include "platform/tray.h"

#include <QIcon>
#include <QSystemTrayIcon>

#include <map>
#include <memory>

namespace kv::platform {

// A picture drawn at the given square size (the application icon is the program's own icon when
// it has one).
QIcon drawTrayPicture(const TrayPicture& picture);

// The mouse message of an activation, as the icons' handlers receive it; 0 for none.
long trayMessageOf(QSystemTrayIcon::ActivationReason reason);

class QtTray : public TrayService {
  public:
    QtTray();
    ~QtTray() override;
    TrayIconId addIcon(const TrayPicture& picture, TextView tip, TrayHandler handler) override;
    void setTip(TrayIconId icon, TextView tip) override;
    void removeIcon(TrayIconId icon) override;

  private:
    std::map<TrayIconId, std::unique_ptr<QSystemTrayIcon>> icons_;
    TrayIconId next_ = 1;
};

} // namespace kv::platform
