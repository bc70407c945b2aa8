// The typing main window and the floater as the main window's timers reach them. The program's
// links install it.
#pragma once

#include "typing/main_timers.h"

namespace kv::typing {

class MainTimerWindows : public TimerWindows {
  public:
    bool mainWindowLoaded() override;
    WindowHandle mainWindow() override;
    int mainTab() override;
    bool floaterLoadedAndVisible() override;
    bool floaterMinimized() override;
    bool floaterOptionTicked(int index) override;
    void placeFloater(int x, int y, bool topMost) override;
    void setFloaterTopMost(bool topMost) override;
    void floaterIndependentClick() override;
};

} // namespace kv::typing
