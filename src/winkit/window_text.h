// A window's number and its text (a caption, a control's text), as a list of windows shows them.
#pragma once

#include "base/text.h"

#include <QWidget>

namespace kv {

// A window's number as text shows it: the native window id of a top-level window.
unsigned long long windowHandleNumber(QWidget* window);
// The window's text: a window's caption, a control's text.
Text windowText(QWidget* window);
// "<handle> - " + `count` characters of the window's text from the 1-based `start` + " ", or
// "<handle> - No Text FOUND!" for a window without text; an empty text when it fails.
Text GetWindowTextPart(QWidget* window, long start, long count);

} // namespace kv
