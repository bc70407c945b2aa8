// The X11 desktop on the program's event loop: its connection's socket wakes it, and so do events
// that a query has already read, before the loop goes to sleep, and (briefly) presses that wait.
#pragma once

#include "platform/x11/x11_desktop.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <string>

namespace kv::platform::x11 {

class X11EventSource : public QObject {
  public:
    explicit X11EventSource(std::unique_ptr<X11Desktop> desktop);
    ~X11EventSource() override;

    X11Desktop& desktop() { return *desktop_; }

  private:
    std::unique_ptr<X11Desktop> desktop_;
    QSocketNotifier notifier_;
    QTimer retry_; // runs while presses wait for the program's keys, or typing comes to rest
};

// The desktop services of the X display the program runs on (an X11 session, or XWayland under
// Wayland); nullptr, with the reason, where there is none (offscreen, Wayland without XWayland).
std::unique_ptr<X11EventSource> openProgramX11Desktop(std::string* why = nullptr);

} // namespace kv::platform::x11
