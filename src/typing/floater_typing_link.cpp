#include "typing/floater_typing_link.h"

#include "platform/desktop.h"
#include "typing/lfk_number_keys.h"
#include "typing/target_windows.h"
#include "typing/typing_on_off.h"
#include "typing/typing_state.h"

namespace kv::typing {

Text FloaterTypingLink::currentLfk() {
    return typingState().CurrentLfk();
}

void FloaterTypingLink::chooseLfk(TextView lfkKey) {
    TypingState& st = typingState();
    st.PreviousLfk = st.CurrentLfk();
    st.SetCurrentLfk(lfkKey);
}

bool FloaterTypingLink::selectingStartingRow() {
    return typingState().SelectingStartingRow;
}

bool FloaterTypingLink::singleApplicationMode() {
    return typingState().HookingType == 1;
}

bool FloaterTypingLink::toggleBusy() {
    return typingState().ToggleBusy;
}

bool FloaterTypingLink::typingOn() {
    return typingState().TypingHookHandle != 0;
}

bool FloaterTypingLink::hotkeyToggleInProgress() {
    return GetHookVar(0).value_or(false);
}

void FloaterTypingLink::setFloaterClickBusy(bool busy) {
    typingState().FloaterClickBusy = busy;
}

void FloaterTypingLink::setIndependentClickBusy(bool busy) {
    typingState().FloaterIndependentClickBusy = busy;
}

bool FloaterTypingLink::floaterOrMainGridInFront() {
    const platform::Desktop* d = platform::desktop();
    return d && d->foregroundWindow() != 0 && d->foregroundWindow() == typingState().FloaterWindowHandle;
}

void FloaterTypingLink::bringTypingTargetToFront() {
    if (platform::Desktop* d = platform::desktop()) d->setForeground(typingState().TypingTarget);
}

void FloaterTypingLink::cancelLfkNumberEntry() {
    CancelLfkNumberEntry();
}

void FloaterTypingLink::toggleTypingForRow(long row) {
    ToggleTypingForRow(row, FromFloater);
}

void FloaterTypingLink::startTyping() {
    StartTypingGlobal();
}

void FloaterTypingLink::stopTyping() {
    StopTypingGlobal();
}

lfk::WindowRef FloaterTypingLink::hookCandidateWindow() {
    return typingState().HookCandidateWindow;
}

void FloaterTypingLink::setHookCandidateWindow(lfk::WindowRef window) {
    typingState().HookCandidateWindow = window;
}

void FloaterTypingLink::setTypingTarget(lfk::WindowRef window) {
    typingState().TypingTarget = window;
}

lfk::WindowRef FloaterTypingLink::activateLastWindowGetFocus() {
    return ActivateLastWindowGetFocus();
}

Text FloaterTypingLink::windowTitle(lfk::WindowRef window) {
    const platform::Desktop* d = platform::desktop();
    return d ? d->windowTitle(window) : Text();
}

bool FloaterTypingLink::mayShowHookedMessage() {
    return MayShowHookedMessage();
}

void FloaterTypingLink::setFloaterWindow(lfk::WindowRef window) {
    typingState().FloaterWindowHandle = window;
}

bool FloaterTypingLink::mayShowUnhookedMessage() {
    return MayShowUnhookedMessage();
}

} // namespace kv::typing
