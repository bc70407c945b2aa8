/*
 * Queries and moves the windows typing aims at, each through platform::desktop(); with none
 * installed, the getters give 0 or an empty position. Most calls run inside reportOnFailure with a
 * label and a fallback value. GetWindowClassName and RefocusTypingTarget use skipOnFailure, so a
 * failing step is passed over and the next one still runs. TypingTarget and HookCandidateWindow
 * are read from typingState().targets, and IsMsWordActive stores its answer in WordActiveFlag.
 */
#include "typing/target_windows.h"

#include "base/failure.h"
#include "core/word_processes.h"
#include "platform/desktop.h"
#include "platform/event_loop.h"

#include <algorithm>

namespace kv::typing {

namespace {

platform::Desktop* desk() {
    return platform::desktop();
}

// A focus window counts only when it is nonzero and visible. A hidden one gives 0, so
// GetTargetFocusWindow falls back to TypingTarget and RememberTypingTarget keeps the old target.
WindowHandle visibleFocusOf(platform::Desktop& d, WindowHandle window) {
    const WindowHandle focus = d.focusWindowOf(window);
    return focus != 0 && d.isWindowVisible(focus) ? focus : 0;
}

// The thread comes from windowClient even when the window has no caret; x and y then stay 0.
CaretScreenPos caretPosOf(platform::Desktop& d, WindowHandle window) {
    CaretScreenPos pos;
    pos.thread = d.windowClient(window);
    if (const auto caret = d.caretOf(window)) {
        pos.x = caret->x;
        pos.y = caret->y;
    }
    return pos;
}

} // namespace

void RememberTypingTarget() {
    reportOnFailure(u"S-Thinfo", [] {
        platform::Desktop* d = desk();
        if (!d) return;
        TargetTracking& targets = typingState().targets;
        const WindowHandle front = d->foregroundWindow();
        // With the floater or the notice window in front, the earlier target is kept.
        if (front != 0 && targets.isFloaterOrNotice(front)) return;
        // A missing or hidden focus window also leaves TypingTarget as it was.
        if (const WindowHandle focus = visibleFocusOf(*d, front)) targets.TypingTarget = focus;
    });
}

WindowHandle GetFocusWindowOf(WindowHandle window) {
    return reportOnFailure(u"S-Thinfo", WindowHandle(0), [&] {
        platform::Desktop* d = desk();
        return d ? visibleFocusOf(*d, window) : WindowHandle(0);
    });
}

WindowHandle GetTargetFocusWindow(WindowHandle window) {
    return reportOnFailure(u"S-Thinfo", WindowHandle(0), [&] {
        platform::Desktop* d = desk();
        const WindowHandle focus = d ? visibleFocusOf(*d, window) : 0;
        return focus != 0 ? focus : typingState().targets.TypingTarget;
    });
}

WindowHandle ActivateLastWindowGetFocus() {
    return reportOnFailure(u"S-Thinfo", WindowHandle(0), [] {
        platform::Desktop* d = desk();
        if (!d) return WindowHandle(0);
        const WindowHandle candidate = typingState().targets.HookCandidateWindow;
        // The focus window is read after setForeground and, unlike GetFocusWindowOf, is not
        // checked for visibility.
        d->setForeground(candidate);
        return d->focusWindowOf(candidate);
    });
}

CaretScreenPos GetCaretScreenPos() {
    return reportOnFailure(u"GACXY-Thinfo", CaretScreenPos{}, [] {
        platform::Desktop* d = desk();
        return d ? caretPosOf(*d, d->foregroundWindow()) : CaretScreenPos{};
    });
}

CaretScreenPos GetCaretScreenPosOf(WindowHandle window) {
    return reportOnFailure(u"GMWWC-Thinfo", CaretScreenPos{}, [&] {
        platform::Desktop* d = desk();
        return d ? caretPosOf(*d, window) : CaretScreenPos{};
    });
}

bool IsMsWordActive() {
    const bool active = reportOnFailure(u"IAWMW", false, [] {
        platform::Desktop* d = desk();
        if (!d) return false;
        const WindowHandle front = d->foregroundWindow();
        // The process id is narrowed to 32 bits and compared with the recorded Word process ids; 0
        // counts as no process.
        const auto process = std::int32_t(d->windowProcess(front));
        if (process == 0 ||
            std::find(WordProcessIds.begin(), WordProcessIds.end(), process) == WordProcessIds.end())
            return false;
        return d->windowClass(d->focusWindowOf(front)) == WordDocumentClass;
    });
    // Set from the result, so a failed check also stores the fallback false.
    typingState().word.WordActiveFlag = active;
    return active;
}

Text GetWindowClassName(WindowHandle window) {
    Text name;
    skipOnFailure([&] {
        if (platform::Desktop* d = desk()) name = d->windowClass(window);
        // Cuts the class name at its first zero unit; with no zero, find gives npos and substr
        // keeps the whole name.
        name = name.substr(0, name.find(u'\0'));
    });
    return name;
}

void RefocusTypingTarget() {
    platform::Desktop* d = desk();
    if (!d) return;
    const TargetTracking& targets = typingState().targets;
    const WindowHandle window = targets.lastToggleWindow();
    // For another application's window, the foreground is set twice with events serviced in
    // between. For one of the program's own windows, it is set once, then the focus goes to the
    // remembered focus window twice.
    if (d->windowClient(window) != d->ownClient()) {
        skipOnFailure([&] { d->setForeground(window); });
        skipOnFailure(platform::serviceEvents);
        skipOnFailure([&] { d->setForeground(window); });
        return;
    }
    skipOnFailure([&] { d->setForeground(window); });
    skipOnFailure(platform::serviceEvents);
    skipOnFailure([&] { d->setFocus(targets.lastToggleFocus()); });
    skipOnFailure(platform::serviceEvents);
    skipOnFailure([&] { d->setFocus(targets.lastToggleFocus()); });
}

} // namespace kv::typing
