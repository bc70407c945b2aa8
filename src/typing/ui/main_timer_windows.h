// The typing main window as its timers reach it. The program's links install it.
#pragma once

#include "typing/main_timers.h"

namespace kv::typing {

class MainTimerWindows : public TimerWindows {
  public:
    bool mainWindowLoaded() override;
    WindowHandle mainWindow() override;
    int mainTab() override;
};

} // namespace kv::typing
