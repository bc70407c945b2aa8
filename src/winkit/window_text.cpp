/*
 * Builds a window's line for a window list: its number, then part of its text. GetWindowTextPart
 * joins them and swallows every failure.
 */
#include "winkit/window_text.h"

#include "base/failure.h"
#include "platform/qt/qt_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kv {

using platform::fromQ;

// A top-level window gives its native id; a child widget gives its own address. Null gives 0.
unsigned long long windowHandleNumber(QWidget* window) {
    if (!window) return 0;
    if (window->isWindow()) return static_cast<unsigned long long>(window->winId());
    return static_cast<unsigned long long>(reinterpret_cast<quintptr>(window));
}

// The isWindow test comes first, so a top-level label or button reports its title and not its
// text.
Text windowText(QWidget* window) {
    if (!window) throw FailureError(failure_no::ObjectRequired, u"Object required");
    if (window->isWindow()) return fromQ(window->windowTitle());
    if (auto* l = qobject_cast<QLabel*>(window)) return fromQ(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(window)) return fromQ(b->text());
    if (auto* e = qobject_cast<QLineEdit*>(window)) return fromQ(e->text());
    if (auto* c = qobject_cast<QComboBox*>(window)) return fromQ(c->currentText());
    if (auto* p = qobject_cast<QPlainTextEdit*>(window)) return fromQ(p->toPlainText());
    if (auto* t = qobject_cast<QTextEdit*>(window)) return fromQ(t->toPlainText());
    return fromQ(window->windowTitle());
}

// The two guarded steps are separate. If reading the text fails, the line still shows the handle
// with "No Text FOUND!". Bad arguments leave the result empty.
Text GetWindowTextPart(QWidget* window, long start, long count) {
    Text text;
    bool haveText = false;
    skipOnFailure([&] {
        text = windowText(window);
        haveText = true;
    });
    Text result;
    skipOnFailure([&] {
        const Text handle = numberText(static_cast<long long>(windowHandleNumber(window)));
        if (!haveText || text.empty()) {
            result = handle + u" - No Text FOUND!";
            return;
        }
        // This check runs only after the empty-text case, so a window without text reports "No
        // Text FOUND!" even when the arguments are invalid.
        if (start < 1 || count < 0)
            throw FailureError(failure_no::InvalidCall, u"Invalid procedure call or argument");
        const std::size_t from = static_cast<std::size_t>(start - 1);
        // For the text "Hello", start 2 and count 3 give from 1 and "ell". A start past the end
        // gives an empty part, "<handle> -  ".
        const Text part = from < text.size() ? text.substr(from, static_cast<std::size_t>(count)) : Text();
        result = handle + u" - " + part + u" ";
    });
    return result;
}

} // namespace kv
