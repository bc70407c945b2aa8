#include "widgets/formatted_text_box.h"

#include "widgets/box_text.h"

namespace kv::widgets {

FormattedTextBox::FormattedTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false); // pasted text comes in plain; formatting is the program's own
    setLineWrapMode(QTextEdit::WidgetWidth);
}

Text FormattedTextBox::text() const {
    return boxText(*document());
}

void FormattedTextBox::setText(TextView text) {
    setPlainText(boxInput(text));
}

} // namespace kv::widgets
