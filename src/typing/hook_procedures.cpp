#include "typing/hook_procedures.h"

#include "base/failure.h"
#include "core/report_problem.h"
#include "engine/the_engine.h"
#include "platform/desktop.h"
#include "platform/event_loop.h"
#include "platform/input_injection.h"
#include "platform/key_kinds.h"
#include "typing/key_dispatcher.h"
#include "typing/output_primitive.h"
#include "typing/typing_state.h"

#include <utility>
#include <vector>

namespace kv::typing {

namespace {

using platform::KeyEvent;
namespace msg = platform::hook_message;

// Keeps the problems reported while a hook procedure runs and hands them to the event loop when
// it returns: a modal box shown from inside a hook would hold up every key of the desktop.
class HookProblems : public ProblemReporter {
  public:
    HookProblems() : previous_(setProblemReporter(this)) {}
    ~HookProblems() override {
        setProblemReporter(previous_);
        if (!reports_.empty())
            platform::postTask([reports = std::move(reports_)] {
                for (const auto& [tag, failure] : reports)
                    ReportProblem(tag, failure);
            });
    }
    HookProblems(const HookProblems&) = delete;
    HookProblems& operator=(const HookProblems&) = delete;

    void report(TextView tag, const Failure& failure) override { reports_.emplace_back(Text(tag), failure); }
    void reportCurrentFailure(TextView tag) override { reports_.emplace_back(Text(tag), currentFailure()); }

  private:
    ProblemReporter* previous_;
    std::vector<std::pair<Text, Failure>> reports_;
};

using platform::isCharacterKey;
using platform::isDigitKey;
using platform::isEditingKey;
using platform::isKeypadDigitKey;
using platform::isLetterKey;
using platform::isModifierKey;
using platform::isPunctuationKey;
using platform::isTabOrEnterKey;

// The Shift group a character key is recorded in after a click.
ShiftGroup shiftGroupOf(std::uint32_t k) {
    if (isLetterKey(k) || k == platform::vk::Space) return ShiftGroup::LetterOrSpace;
    if (isPunctuationKey(k)) return ShiftGroup::Punctuation;
    return ShiftGroup::Digit;
}
bool isSlot(std::uint32_t k, long slot) {
    return long(k) == typingState().lfkNumbers.selectKey(slot);
}
bool isKeyDownMessage(int message) {
    return message == msg::KeyDown || message == msg::SysKeyDown;
}
bool commandModifierHeld() {
    using namespace platform;
    return isKeyDown(vk::Control) || isKeyDown(vk::Alt) || isKeyDown(vk::LeftWin) || isKeyDown(vk::RightWin);
}
long shiftHeld() {
    return platform::isKeyDown(platform::vk::Shift) ? 1 : 0;
}

void handOver(long shift, long key, char32_t character = 0) {
    TypingMessage(0, TypingMessageNumber, shift, key, character);
}

// Whether a character key is typed by the dispatcher: a letter key by its letter, any other by the
// character the user's layout types for it when a United States keyboard has it too. A key whose
// layout types another character (AZERTY's "é", a "§") or none (a dead key's accent) reaches the
// application as the layout types it; only after an LFK-select key is a top-row digit key taken by
// its place, whatever it types (AZERTY's "é" key is the "2" key).
bool takesKey(const KeyEvent& e) {
    if (!isCharacterKey(e.vk)) return false;
    if (isLetterKey(e.vk) || e.character == 0 || (e.character >= 0x20 && e.character < 0x7F)) return true;
    return isDigitKey(e.vk) && !shiftHeld() && typingState().lfkNumbers.selecting();
}

long passOn(std::uintptr_t hook, int code, int message, const KeyEvent& event) {
    platform::GlobalHooks* hooks = platform::globalHooks();
    return hooks ? hooks->callNextKeyboard(hook, code, message, event) : 0;
}

constexpr long Swallowed = 1;

// Hands a key over to be typed and swallows it, unless the desktop refused its output: then the
// key goes on to the application as it is (never swallowed for nothing).
long typeInstead(long shift, long key, int code, int message, const KeyEvent& e, std::uintptr_t hook) {
    if (outputRefused()) return passOn(hook, code, message, e);
    const std::size_t refused = refusedInjections();
    handOver(shift, key, e.character);
    if (refusedInjections() != refused) return passOn(hook, code, message, e);
    return Swallowed;
}

// A key-down in normal mode with Ctrl, Alt or a Windows key held: shortcuts reach the application
// untouched; Tab and Enter still end the word, every other key breaks its context.
long modifiedKeyDown(int code, int message, const KeyEvent& e) {
    const std::uint32_t k = e.vk;
    // A shortcut may move the caret or change the text before it (a paste, an undo).
    forgetLetterAtCaret();
    if (isTabOrEnterKey(k))
        handOver(0, long(k));
    else if (!isCharacterKey(k))
        handOver(0, ResetKey);
    return passOn(typingState().hooks.TypingHookHandle, code, message, e);
}

// A letter typed in its parts is composed before a key that ends its word or edits or moves the
// caret (Enter, Tab, Backspace, Delete, the caret keys), and the key is typed again behind it, handed
// over as `handed`: passed, the key would reach the application ahead of the letter, which would
// stay in its parts (and the application's Backspace would take its second part alone). False,
// and nothing done, when no letter holds parts.
bool composedAhead(std::uint32_t k, long handed) {
    if (!typingState().letterAtCaret.holdsParts() || outputRefused()) return false;
    composeLetterAtCaret();
    handOver(0, handed);
    platform::tapKey(std::uint16_t(k));
    return true;
}

// A key-down in normal mode with no command modifier held.
long plainKeyDown(int code, int message, const KeyEvent& e) {
    const std::uint32_t k = e.vk;
    const std::uintptr_t hook = typingState().hooks.TypingHookHandle;
    if (takesKey(e)) return typeInstead(shiftHeld(), long(k), code, message, e, hook);
    if (isModifierKey(k)) {
        if (isSlot(k, 3)) handOver(0, long(k));
        return passOn(hook, code, message, e);
    }
    if (isTabOrEnterKey(k)) {
        if (composedAhead(k, long(k))) return platform::hook_answer::TypedInstead;
        handOver(0, long(k));
        return passOn(hook, code, message, e);
    }
    if (isSlot(k, 1) || isSlot(k, 2) || isKeypadDigitKey(k)) {
        handOver(0, long(k));
        return Swallowed;
    }
    if (isEditingKey(k) && composedAhead(k, ResetKey)) return platform::hook_answer::TypedInstead;
    handOver(0, ResetKey);
    return passOn(hook, code, message, e);
}

bool isBackspaceRelease(const KeyEvent& e) {
    return e.vk == platform::vk::Backspace && e.flags == platform::hook_flag::Up;
}

// After a click: a character key's down is recorded and swallowed, its up hands it over.
long recordKeyDown(int code, int message, const KeyEvent& e, std::uint32_t tick) {
    HookSession& session = typingState().hooks;
    const std::uint32_t k = e.vk;
    session.noteKeyDownTick(tick);
    if (!takesKey(e)) return plainKeyDown(code, message, e);
    session.recordKeyDown(shiftGroupOf(k), shiftHeld() != 0, long(k), e.character);
    return Swallowed;
}

// The shift a recorded key is handed over with, taken back from its group.
long recordedShift(std::uint32_t k) {
    return typingState().hooks.takeShift(shiftGroupOf(k)) ? 1 : 0;
}
// A key recorded in click mode handed over with the Shift of its group and its character.
void handOverRecorded(long key) {
    handOver(recordedShift(std::uint32_t(key)), key, typingState().hooks.recordedCharacter(key));
}

long clickModeKeyDown(int code, int message, const KeyEvent& e) {
    HookSession& session = typingState().hooks;
    const std::uint32_t k = e.vk;
    const std::uint32_t tick = platform::tickCount();
    // Modular: a tick count that wrapped still gives the milliseconds between the two keys.
    if (std::uint32_t(tick - session.lastKeyDownTick()) >= 56) return recordKeyDown(code, message, e, tick);
    // A second key within 55 milliseconds: typing goes on without waiting for key-ups.
    session.endClickMode();
    engine::ResetPhoneticBuffer();
    handOver(0, ResetKey);
    // The first key is still down; its key-up will pass in normal mode, so it is handed over now.
    if (const long pending = session.takePendingClickKey(); pending != 0) handOverRecorded(pending);
    if (isModifierKey(k) || isTabOrEnterKey(k) || isEditingKey(k)) {
        handOver(0, isTabOrEnterKey(k) ? long(k) : ResetKey);
        return recordKeyDown(code, message, e, tick);
    }
    if (isCharacterKey(k) && !takesKey(e)) {
        handOver(0, ResetKey);
        return passOn(session.TypingHookHandle, code, message, e);
    }
    // Shift decides the letter ("L" and "l" are different letters).
    return typeInstead(shiftHeld(), long(k), code, message, e, session.TypingHookHandle);
}

// A character key recorded after the click is handed over on its key-up; one pressed before the
// click was typed on its key-down, and its key-up passes.
long clickModeKeyUp(int code, int message, const KeyEvent& e) {
    HookSession& session = typingState().hooks;
    const std::uint32_t k = e.vk;
    if (isBackspaceRelease(e)) {
        handOver(0, ResetKey);
    } else if (isCharacterKey(k) && session.takeRecordedKey(long(k))) {
        session.takePendingClickKey(long(k));
        handOverRecorded(long(k));
        return Swallowed;
    }
    return passOn(session.TypingHookHandle, code, message, e);
}

// A key whose key-down was recorded after a click and whose key-up comes once click mode has
// ended (keys rolled over) is handed over on that key-up, as in click mode; otherwise it is lost.
bool takePendingKeyUp(const KeyEvent& e) {
    if (!typingState().hooks.takePendingClickKey(long(e.vk))) return false;
    handOverRecorded(long(e.vk));
    return true;
}

// The focus moved to another window with no key or click seen (a window manager's Alt+Tab, a
// window that closed): the word typed before stays in the other window.
void startWordWhenFocusMoved() {
    const platform::Desktop* d = platform::desktop();
    if (d && typingState().hooks.focusMoved(d->focusWindow())) handOver(0, ResetKey);
}

long keyboardHook(int code, int message, const KeyEvent& e) {
    HookSession& session = typingState().hooks;
    if (code != 0 || (e.flags & platform::hook_flag::Injected))
        return passOn(session.TypingHookHandle, code, message, e);
    if (isKeyDownMessage(message)) startWordWhenFocusMoved();
    if (session.inClickMode() && isKeyDownMessage(message)) {
        if (!commandModifierHeld()) return clickModeKeyDown(code, message, e);
        session.endClickMode();
        return modifiedKeyDown(code, message, e);
    }
    if (session.inClickMode() && message == msg::KeyUp) return clickModeKeyUp(code, message, e);
    if (!session.inClickMode() && isKeyDownMessage(message)) {
        session.takePendingClickKey(long(e.vk)); // its key-up was missed
        return commandModifierHeld() ? modifiedKeyDown(code, message, e) : plainKeyDown(code, message, e);
    }
    if (!session.inClickMode() && message == msg::KeyUp) {
        if (takePendingKeyUp(e)) return Swallowed;
        if (isBackspaceRelease(e)) handOver(0, ResetKey);
    }
    return passOn(session.TypingHookHandle, code, message, e);
}

long focalHook(int code, int message, const KeyEvent& e) {
    TypingState& st = typingState();
    const std::uint32_t k = e.vk;
    if (code == 0 && isKeyDownMessage(message) && !(e.flags & platform::hook_flag::Injected) &&
        !commandModifierHeld()) {
        if (isDigitKey(k) && !shiftHeld() && st.lfkNumbers.selecting()) {
            handOver(0, long(k), e.character);
            return Swallowed;
        }
        if (isModifierKey(k) && isSlot(k, 3)) {
            handOver(0, long(k));
        } else if (isSlot(k, 1) || isSlot(k, 2) || isKeypadDigitKey(k)) {
            handOver(0, long(k));
            return Swallowed;
        }
    }
    // Anything else that passes ends number entry, unless it belongs to it.
    const std::uint32_t key = code == 0 ? k : 0;
    if (!(isSlot(key, 1) || isSlot(key, 2) || isSlot(key, 3) || isDigitKey(key) || isKeypadDigitKey(key)))
        st.lfkNumbers.stopSelecting();
    return passOn(st.hooks.FocalHookHandle, code, message, e);
}

} // namespace

long KeyboardHookProc(int code, int message, const KeyEvent& event) {
    HookProblems problems;
    try {
        return keyboardHook(code, message, event);
    } catch (...) {
        ReportProblem(u"dt - kbhp");
        return 0;
    }
}

long MouseHookProc(int code, int message, const platform::MouseEvent& event) {
    HookSession& session = typingState().hooks;
    if (code == 0 && (message == msg::LeftButtonDown || message == msg::LeftButtonUp)) session.noteClick();
    try {
        platform::GlobalHooks* hooks = platform::globalHooks();
        return hooks ? hooks->callNextMouse(session.MouseHookHandle, code, message, event) : 0;
    } catch (...) {
        return 0;
    }
}

long FocalHookProc(int code, int message, const KeyEvent& event) {
    HookProblems problems;
    try {
        return focalHook(code, message, event);
    } catch (...) {
        ReportProblem(u"dt - kbhpfhks");
        return 0;
    }
}

} // namespace kv::typing
