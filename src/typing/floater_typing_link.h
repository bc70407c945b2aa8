// The typing side as the floater's selection reaches it: the LFK in use, the hooking mode, the
// busy flags and the toggles of typing on and off.
#pragma once

#include "lfk/floater_selection.h"

namespace kv::typing {

class FloaterTypingLink : public lfk::FloaterTyping {
  public:
    Text currentLfk() override;
    void chooseLfk(TextView lfkKey) override;
    bool singleApplicationMode() override;
    bool toggleBusy() override;
    bool typingOn() override;
    bool hotkeyToggleInProgress() override;
    bool selectingStartingRow() override;
    void setFloaterClickBusy(bool busy) override;
    void setIndependentClickBusy(bool busy) override;
    bool floaterOrMainGridInFront() override;
    void bringTypingTargetToFront() override;
    void cancelLfkNumberEntry() override;
    void toggleTypingForRow(long row) override;
    void startTyping() override;
    void stopTyping() override;
    lfk::WindowRef hookCandidateWindow() override;
    void setHookCandidateWindow(lfk::WindowRef window) override;
    void setTypingTarget(lfk::WindowRef window) override;
    lfk::WindowRef activateLastWindowGetFocus() override;
    Text windowTitle(lfk::WindowRef window) override;
    bool mayShowHookedMessage() override;
    bool mayShowUnhookedMessage() override;
    // The main window stands above the typing side; its window link does this.
    void minimizeMainWindowUnlessInFront() override {}
    void setFloaterWindow(lfk::WindowRef window) override;
};

} // namespace kv::typing
