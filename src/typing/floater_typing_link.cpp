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
    typingState().chooseLfk(lfkKey);
}

bool FloaterTypingLink::selectingStartingRow() {
    return typingState().busy[Busy::SelectingStartingRow];
}

bool FloaterTypingLink::singleApplicationMode() {
    return typingState().targets.singleApplication();
}

bool FloaterTypingLink::toggleBusy() {
    return typingState().busy[Busy::Toggle];
}

bool FloaterTypingLink::typingOn() {
    return typingState().hooks.typingOn();
}

bool FloaterTypingLink::hotkeyToggleInProgress() {
    return GetHookVar(0).value_or(false);
}

void FloaterTypingLink::setFloaterClickBusy(bool busy) {
    typingState().busy.set(Busy::FloaterClick, busy);
}

void FloaterTypingLink::setIndependentClickBusy(bool busy) {
    typingState().busy.set(Busy::FloaterIndependentClick, busy);
}

bool FloaterTypingLink::floaterOrMainGridInFront() {
    const platform::Desktop* d = platform::desktop();
    return d && d->foregroundWindow() != 0 &&
           d->foregroundWindow() == typingState().targets.FloaterWindowHandle;
}

void FloaterTypingLink::bringTypingTargetToFront() {
    if (platform::Desktop* d = platform::desktop()) d->setForeground(typingState().targets.TypingTarget);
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
    return typingState().targets.HookCandidateWindow;
}

void FloaterTypingLink::setHookCandidateWindow(lfk::WindowRef window) {
    typingState().targets.HookCandidateWindow = window;
}

void FloaterTypingLink::setTypingTarget(lfk::WindowRef window) {
    typingState().targets.TypingTarget = window;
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
    typingState().targets.FloaterWindowHandle = window;
}

bool FloaterTypingLink::mayShowUnhookedMessage() {
    return MayShowUnhookedMessage();
}

} // namespace kv::typing
