// The typing side as the floater sees it, as a fake that toggles as the typing side does and
// records what it was asked.
#pragma once

#include "lfk/floater_selection.h"

#include <vector>

namespace kv::lfk::test {

// Each override either returns a public field or records the call in one, so a test sets the
// fields before acting and reads them afterwards.
class FakeTyping : public FloaterTyping {
  public:
    Text currentLfk() override { return current; }
    // The old layout moves into previous before the new one is stored, which is what
    // toggleTypingForRow compares against.
    void chooseLfk(TextView key) override {
        previous = current;
        current = Text(key);
    }
    bool singleApplicationMode() override { return single; }
    bool toggleBusy() override { return busy; }
    bool typingOn() override { return on; }
    bool hotkeyToggleInProgress() override { return hotkey; }
    bool selectingStartingRow() override { return startingRow; }
    void setFloaterClickBusy(bool b) override { clickBusy = b; }
    void setIndependentClickBusy(bool b) override { independentBusy = b; }
    bool floaterOrMainGridInFront() override { return true; }
    void bringTypingTargetToFront() override { ++targetBroughtToFront; }
    void cancelLfkNumberEntry() override { ++numberEntriesCancelled; }
    void toggleTypingForRow(long row) override {
        toggled.push_back(row);
        // Typing turns off only when it was on and the same layout was chosen twice in a row;
        // every other case turns it on. For example, on with current and previous both
        // "Lfk-2-Layout" gives off, while a click that moves to "Lfk-4-Layout" leaves current and
        // previous different and gives on.
        on = !(on && current == previous);
    }
    void startTyping() override { on = true; }
    void stopTyping() override { on = false; }
    WindowRef hookCandidateWindow() override { return candidate; }
    void setHookCandidateWindow(WindowRef w) override { candidate = w; }
    void setTypingTarget(WindowRef w) override { target = w; }
    WindowRef activateLastWindowGetFocus() override {
        front = candidate;
        // Brings the candidate to the front and returns candidate + 1 as its focus window, or 0
        // when there is no candidate. A candidate of 40 gives front 40 and a returned 41.
        return candidate == 0 ? 0 : candidate + 1;
    }
    // Only the candidate window has a title; any other window, including 0, gets an empty one.
    Text windowTitle(WindowRef w) override { return w == candidate ? candidateTitle : Text(); }
    bool mayShowHookedMessage() override { return hookedNotice; }
    bool mayShowUnhookedMessage() override { return unhookedNotice; }
    void minimizeMainWindowUnlessInFront() override { ++mainWindowMinimized; }
    void setFloaterWindow(WindowRef w) override { floaterWindow = w; }

    Text current, previous;
    bool single = false, busy = false, on = false, hotkey = false, startingRow = false;
    bool clickBusy = false, independentBusy = false;
    int targetBroughtToFront = 0, numberEntriesCancelled = 0, mainWindowMinimized = 0;
    std::vector<long> toggled;
    // The hook candidate and its focus window (the candidate + 1), the window in front.
    WindowRef candidate = 0, target = 0, front = 0, floaterWindow = 0;
    Text candidateTitle = u"Notes - Editor";
    bool hookedNotice = true, unhookedNotice = true;
};

} // namespace kv::lfk::test
