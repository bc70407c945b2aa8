#include "widgets/formatted_text_box.h"

#include "widgets/box_text.h"
#include "widgets/controls.h"

namespace kv::widgets {

FormattedTextBox::FormattedTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false); // pasted text comes in plain; formatting is the program's own
    setLineWrapMode(QTextEdit::WidgetWidth);
}

void FormattedTextBox::keyPressEvent(QKeyEvent* e) {
    if (const std::optional<bool> next = controlTabDirection(e)) {
        // The box itself keeps the focus while it takes Tab; the window's chain moves it.
        QAbstractScrollArea::focusNextPrevChild(*next);
        return;
    }
    QTextEdit::keyPressEvent(e);
}

Text FormattedTextBox::text() const {
    return boxText(*document());
}

void FormattedTextBox::setText(TextView text) {
    setPlainText(boxInput(text));
}

} // namespace kv::widgets
