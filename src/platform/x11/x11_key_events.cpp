// The user's keys as the X server hands them over, and what the hooks are told of them: the
// watched raw events, the grabbed presses (a held key's repeats among them) and the presses
// deferred behind keys of ours (README.md, the life of one key).
#include "platform/event_loop.h"
#include "platform/key_kinds.h"
#include "platform/x11/x11_connection.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

namespace kv::platform::x11 {

namespace {

// Messages of mouse buttons 1 to 3 going down and up, and of the wheels.
int mouseMessage(int button, bool up) {
    switch (button) {
    case 1:
        return up ? hook_message::LeftButtonUp : hook_message::LeftButtonDown;
    case 3:
        return up ? hook_message::RightButtonUp : hook_message::RightButtonDown;
    case 2:
        return up ? hook_message::MiddleButtonUp : hook_message::MiddleButtonDown;
    case 4:
    case 5:
        return up ? 0 : hook_message::Wheel;
    case 6:
    case 7:
        return up ? 0 : hook_message::HorizontalWheel;
    default:
        return 0;
    }
}

// A hook that failed leaves its key to the application; what failed is said on the standard error.
void reportHookFailure(const char* what, const std::exception& failure) {
    std::fprintf(stderr, "Typing: the keyboard hook failed on %s: %s\n", what, failure.what());
}

} // namespace

long runKeyboardChain(X11Desktop::Connection& c, std::size_t from, int message, const KeyEvent& event) {
    while (from > 0) {
        const X11Desktop::Connection::Hook& hook = c.hooks[--from];
        if (hook.keyboard) {
            const KeyboardHookProc procedure = hook.keyboard; // may unhook itself
            return procedure(0, message, event);
        }
    }
    return 0;
}

long runMouseChain(X11Desktop::Connection& c, std::size_t from, int message, const MouseEvent& event) {
    while (from > 0) {
        const X11Desktop::Connection::Hook& hook = c.hooks[--from];
        if (hook.mouse) {
            const MouseHookProc procedure = hook.mouse;
            return procedure(0, message, event);
        }
    }
    return 0;
}

// What a key event looks like to the hooks, the key pressed in `state` (a core event's modifiers
// and group); the program's own characters arrive as Unicode packets (`own`: the key of ours it is).
KeyEvent keyEventOf(X11Desktop::Connection& c, KeyCode keycode, unsigned state, bool up,
                    const std::optional<X11Desktop::Connection::OwnKey>& own) {
    KeyEvent e;
    e.time = c.eventTime;
    e.flags = (up ? hook_flag::Up : 0u) | (own ? hook_flag::Injected : 0u);
    if (c.isRingKey(keycode)) {
        e.vk = vk::Packet;
        char32_t cp = own && own->level >= 0 ? own->codePoint : 0;
        if (!own || own->level < 0)
            if (const KeySlot* slot = c.slots.at(keycode, 0, 0)) cp = slot->codePoint;
        e.scan = cp > 0xFFFF ? 0xD800 + ((cp - 0x10000) >> 10) : cp;
    } else {
        e.vk = c.keyboard.virtualKeyOf(keycode);
        e.character = c.keyboard.characterOf(keycode, state);
    }
    return e;
}

void X11Desktop::Connection::noteTime(Time t) {
    eventTime = std::uint32_t(t);
    eventReadAt = std::chrono::steady_clock::now();
}

int X11Desktop::Connection::keyMessage(bool up) const {
    const bool alt = isKeyDown(vk::Alt);
    return up ? (alt ? hook_message::SysKeyUp : hook_message::KeyUp)
              : (alt ? hook_message::SysKeyDown : hook_message::KeyDown);
}

// A key nobody can swallow any more: the hooks see it, whatever they answer.
void X11Desktop::Connection::watchedKey(KeyCode kc, bool up, int sourceDevice) {
    const std::optional<OwnKey> own = takeOwnKey(kc, up);
    rest.keyCame(std::chrono::steady_clock::now());
    const bool injected = own.has_value();
    if (!injected && sourceDevice != 0) sourceKeyboard.userKeyFrom(sourceDevice);
    if (up && !injected) deferred.release(kc);
    // A key of the user's that reaches the application as it is (no modifier) edits a text ours
    // did not type.
    if (!up && !injected && !grabs.takes(kc) && keyboard.modifiersOf(kc) == 0) typedBack.clear();
    if (!up && grabs.takes(kc)) {
        // The grabbed press follows and is what the hooks decide on.
        grabs.notePressInjected(kc, injected);
        held[kc] = true;
        return;
    }
    const KeyEvent e = keyEventOf(*this, kc, keyboard.lookupState(), up, own);
    const int message = keyMessage(up);
    // The selector keys around a slot's key are ours alone: the hooks never see them.
    const bool hidden = injected && ring.selectors().has(kc);
    if (!injected && !hooks.empty() && !deferred.empty()) {
        deferred.pushWatchedKey(kc, keyboard.baseMods() | keyboard.lockedMods(), keyOrder, e, message,
                                std::chrono::steady_clock::now());
    } else if (!hooks.empty() && !hidden) {
        // A hook's failure leaves the key to the application, as a hook that lets it pass.
        try {
            runKeyboardChain(*this, hooks.size(), message, e);
        } catch (const std::exception& failure) {
            reportHookFailure("a watched key", failure);
        }
    }
    // A modifier of ours (the level-three key around a slot's key, those a deferred press was
    // typed with) is no key the user holds.
    if (!(injected && keyboard.modifiersOf(kc) != 0)) held[kc] = !up;
    // A key another client held may be free now that it is up.
    if (up) grabs.released(kc);
}

// What the hooks answer for a grabbed press (0: it passes); a key grabbed only to keep the
// order (a keypad digit key is one without Num Lock) passes unless the hooks typed it themselves.
long X11Desktop::Connection::decide(KeyCode kc, unsigned state, bool injected, std::uint64_t order) {
    long answer = 0;
    const ScopedValue<std::uint64_t> typingFor(hookOrder, injected ? 0 : order);
    const ScopedValue<bool> decidingNow(deciding, true);
    const ScopedValue<KeyCode> keyDecided(decidedKey, kc);
    if (!hooks.empty() && grabs.of(kc) != HookGrab::Never) {
        const KeyEvent e =
            keyEventOf(*this, kc, state, false, injected ? std::optional<OwnKey>(OwnKey{kc}) : std::nullopt);
        try {
            answer = runKeyboardChain(*this, hooks.size(), keyMessage(false), e);
        } catch (const std::exception& failure) {
            reportHookFailure("a grabbed press", failure);
            answer = 0;
        }
    }
    const bool inOrderOnly =
        grabs.of(kc) == HookGrab::InOrder ||
        (grabs.of(kc) == HookGrab::NumLockOn && (keyboard.lockedMods() & keyboard.numLockMask()) == 0);
    return inOrderOnly && answer != hook_answer::TypedInstead ? 0 : answer;
}

void X11Desktop::Connection::grabbedPress(const XKeyEvent& k) {
    const KeyCode kc = KeyCode(k.keycode);
    for (const auto& [id, hotkey] : hotkeys) {
        if (hotkey.keycode == kc &&
            (k.state & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask)) == hotkey.modifiers) {
            postTask([pressed = hotkey.pressed, number = id] { pressed(number); });
            return;
        }
    }
    const bool injected = grabs.takePressInjected(kc);
    // The server's repeat of a held key comes with no raw press before it, the key still held: a
    // press of the user's as any other (this connection is sent no release between repeats).
    if (!injected && !held[kc]) {
        // No press of the user's: the watched events say the key is up. The X server repeats a
        // press it replays from its queue once the keyboard is let go, and a repeat that fell due
        // while the keyboard waited for the hooks (longer than the repeat delay: a loaded machine,
        // an LFK chosen) comes after the key's release, and starts the repeat again: the key is let
        // go again where the server holds it down, which ends the repeat.
        XUngrabKeyboard(display, CurrentTime);
        char keys[32] = {};
        XQueryKeymap(display, keys);
        if (((keys[kc / 8] >> (kc % 8)) & 1) != 0) fakeKey(kc, true);
        XFlush(display);
        return;
    }
    const std::uint64_t order = injected ? 0 : ++keyOrder;
    // Keys of ours for earlier presses that have not come back wait behind this press in the
    // server's queue: it is swallowed now and decided on in its turn.
    if (!injected && (!deferred.empty() || ownKeysPendingBefore(order))) {
        XUngrabKeyboard(display, CurrentTime);
        XFlush(display);
        // (Its release may have been watched already.)
        deferred.pushPress(kc, k.state, order, !held[kc], std::chrono::steady_clock::now());
        return;
    }
    const long answer = decide(kc, k.state, injected, order);
    // Swallowed: the grab ends with the press consumed. Passed: the press goes on to the
    // application as if nothing had grabbed it.
    if (answer != 0) {
        XUngrabKeyboard(display, CurrentTime);
    } else {
        XAllowEvents(display, ReplayKeyboard, CurrentTime);
        if (!injected) typedBack.clear();
    }
    XFlush(display);
    placeWhatWaitedForThePress();
}

void X11Desktop::Connection::placeWhatWaitedForThePress() {
    if (!placeAfterPress) return;
    const std::u32string characters = std::move(*placeAfterPress);
    placeAfterPress.reset();
    prepareSlots(characters);
}

// The deferred presses whose turn has come. One the hooks pass is typed again by the program,
// on a ring key code with its keysym; a press that waited for OwnKeyLostAfter goes on
// regardless.
void X11Desktop::Connection::runDeferred() {
    while (!deferred.empty()) {
        DeferredPresses::Entry& p = deferred.front();
        if (p.kind == DeferredPresses::Kind::WatchedKey) {
            {
                const ScopedValue<std::optional<unsigned>> typedWith(deferredState, p.state);
                try {
                    runKeyboardChain(*this, hooks.size(), p.message, p.key);
                } catch (const std::exception& failure) {
                    reportHookFailure("a watched key in its turn", failure);
                }
            }
            deferred.pop();
            continue;
        }
        if (p.kind == DeferredPresses::Kind::Button) {
            try {
                runMouseChain(*this, hooks.size(), p.message, p.mouse);
            } catch (const std::exception& failure) {
                reportHookFailure("a mouse button in its turn", failure);
            }
            deferred.pop();
            continue;
        }
        if (!p.passing) {
            // Events come meanwhile are handled first (see processEvents). No slot changes while
            // typing, so the press is decided now even while keys of ours before it are in the
            // server's queue: its output goes in behind them.
            if (XEventsQueued(display, QueuedAfterReading) > 0) return;
            // The keyboard is held while the hooks type, as for a grabbed press: the keys are
            // delivered once the X server has told the applications of the key codes remapped
            // for them (it does so as it handles the next key, after that key when nothing
            // holds it back). The pointer is held too, as for a grabbed press.
            const bool holding =
                XGrabKeyboard(display, root, False, GrabModeSync, GrabModeSync, CurrentTime) == GrabSuccess;
            long answer = 0;
            {
                const ScopedValue<std::optional<unsigned>> typedWith(deferredState, p.state);
                answer = decide(p.keycode, p.state, false, p.order);
            }
            if (holding) XUngrabKeyboard(display, CurrentTime);
            placeWhatWaitedForThePress();
            if (answer != 0) {
                deferred.pop();
                continue;
            }
            p.passing = true;
        }
        if (slots.empty() && !p.released && std::chrono::steady_clock::now() - p.at < OwnKeyLostAfter) return;
        {
            const ScopedValue<std::uint64_t> typingFor(hookOrder, p.order);
            const unsigned level = (p.state & ShiftMask) != 0 ? 1 : 0;
            const KeySlot* slot = grabbedKeySlot(p.keycode, level, true);
            const ServerHeld inOneGo(*this);
            if (!ring.selectors().groups.empty()) readLockedGroup();
            // With the modifiers it was typed with (Shift+Tab stays Shift+Tab once Shift is up).
            const std::vector<KeyCode> modifiers = pressModifiers(p.state);
            fakeGrabbedKey(p.keycode, slot, false);
            fakeGrabbedKey(p.keycode, slot, true);
            for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
                fakeKey(*m, true);
        }
        XFlush(display);
        deferred.pop();
    }
}

void X11Desktop::Connection::button(int number, bool up) {
    // A click may move the caret.
    if (!up) typedBack.clear();
    const int message = mouseMessage(number, up);
    if (message == 0 || std::none_of(hooks.begin(), hooks.end(), [](const auto& h) { return bool(h.mouse); }))
        return;
    MouseEvent e;
    e.time = eventTime;
    Window rootReturn = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned state = 0;
    XQueryPointer(display, root, &rootReturn, &child, &e.x, &e.y, &wx, &wy, &state);
    // A click that comes while presses wait is the hooks' in its turn behind them.
    if (!deferred.empty()) {
        deferred.pushButton(e, message, std::chrono::steady_clock::now());
        return;
    }
    try {
        runMouseChain(*this, hooks.size(), message, e);
    } catch (const std::exception& failure) {
        reportHookFailure("a mouse button", failure);
    }
}

} // namespace kv::platform::x11
