#include "widgets/formatted_text_box.h"

#include "platform/qt/qt_text.h"

namespace kv::widgets {

using platform::fromQ;
using platform::toQ;

FormattedTextBox::FormattedTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false); // pasted text comes in plain; formatting is the program's own
    setLineWrapMode(QTextEdit::WidgetWidth);
}

Text FormattedTextBox::text() const {
    Text out;
    for (char16_t c : fromQ(document()->toRawText())) {
        if (c == u'\u2029' || c == u'\u2028' || c == u'\n')
            out += u"\r\n";
        else
            out.push_back(c);
    }
    return out;
}

void FormattedTextBox::setText(TextView text) {
    setPlainText(toQ(replaceAll(replaceAll(text, u"\r\n", u"\n"), u"\r", u"\n")));
}

} // namespace kv::widgets
