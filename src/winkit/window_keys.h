// The keys every window answers itself, once no control used them.
#pragma once

#include <QWidget>

namespace kv {

// Ctrl+Tab and Ctrl+Shift+Tab that reach the window from a text box which types tabs move the focus
// on or back, so no text box holds the keyboard; with escapeCloses, an Escape that reaches the
// window closes it.
void installWindowKeys(QWidget* window, bool escapeCloses);

} // namespace kv
