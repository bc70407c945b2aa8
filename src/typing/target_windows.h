// The windows typing is aimed at: the focus window of the application typed into (TypingTarget),
// the caret, whether a word processor's document window has the focus, and bringing a remembered
// window back to the front. All go through the installed desktop; with none there is no window.
#pragma once

#include "base/text.h"
#include "typing/typing_state.h"

#include <cstdint>

namespace kv::typing {

// The class of a word processor's document window.
inline constexpr char16_t WordDocumentClass[] = u"_WwG";

// The visible focus window of the foreground application becomes TypingTarget, unless the floater
// or the notification window is in front (the target stays).
void RememberTypingTarget();
// The focus window of a window's application when it is visible, else 0.
WindowHandle GetFocusWindowOf(WindowHandle window);
// The same, else TypingTarget.
WindowHandle GetTargetFocusWindow(WindowHandle window);
// Brings HookCandidateWindow to the front; its application's focus window, visible or not.
WindowHandle ActivateLastWindowGetFocus();

struct CaretScreenPos {
    int x = 0; // 0 where the desktop cannot tell
    int y = 0;
    std::uint32_t thread = 0;
};
CaretScreenPos GetCaretScreenPos();
CaretScreenPos GetCaretScreenPosOf(WindowHandle window);

// True when the focus window of the foreground application is a document window of a recorded Word
// process; sets WordActiveFlag.
bool IsMsWordActive();
Text GetWindowClassName(WindowHandle window);
// Brings the last toggle's window back to the front (and, for one of the program's own windows,
// the focus to its focus window).
void RefocusTypingTarget();

} // namespace kv::typing
