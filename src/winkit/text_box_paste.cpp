/*
 * An application-wide event filter, installed at most once, swallows paste attempts into editable
 * text boxes when there is nothing to paste: the paste key sequence while the clipboard offers no
 * formats, and a middle-button release while the selection offers none. Returning true consumes
 * the event; every other event passes on.
 */
#include "winkit/text_box_paste.h"

#include "winkit/application_filter.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kv {

namespace {

bool isEditableTextBox(const QObject* o) {
    if (const auto* rich = qobject_cast<const QTextEdit*>(o)) return !rich->isReadOnly();
    // Read-only boxes and other widgets are never guarded.
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(o)) return !plain->isReadOnly();
    return false;
}

bool offersNothing(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    // No data, or data with no formats, counts as empty.
    return !data || data->formats().isEmpty();
}

class TextBoxPastes : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            return static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste) && isEditableTextBox(watched) &&
                   offersNothing(QClipboard::Clipboard);
        }
        // The middle button pastes the selection where it is let go, in the box's viewport.
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton) {
            // The release reaches the viewport, so its parent must be a scroll area whose viewport
            // it is; without a selection clipboard the middle button is never blocked.
            const QObject* box = watched->parent();
            return box && qobject_cast<const QAbstractScrollArea*>(box) &&
                   static_cast<const QAbstractScrollArea*>(box)->viewport() == watched &&
                   isEditableTextBox(box) && QGuiApplication::clipboard()->supportsSelection() &&
                   offersNothing(QClipboard::Selection);
        }
        return false;
    }
};

} // namespace

void guardTextBoxPastes() {
    installApplicationFilterOnce<TextBoxPastes>();
}

} // namespace kv
