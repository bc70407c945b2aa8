#include "widgets/controls.h"

#include "platform/qt/qt_text.h"

#include <QMouseEvent>
#include <QTextDocument>

namespace kv::widgets {

using platform::fromQ;
using platform::toQ;

RichTextBox::RichTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

Text RichTextBox::text() const {
    // toRawText keeps U+00A0 (toPlainText would turn it into a space); blocks end in U+2029.
    QString raw = document()->toRawText();
    Text t = fromQ(raw);
    Text out;
    out.reserve(t.size() + t.size() / 16);
    for (char16_t c : t) {
        if (c == u'\u2029' || c == u'\u2028' || c == u'\n')
            out += u"\r\n";
        else
            out.push_back(c);
    }
    return out;
}

void RichTextBox::setText(TextView text) {
    Text t = replaceAll(replaceAll(text, u"\r\n", u"\n"), u"\r", u"\n");
    setPlainText(toQ(t));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(e);
}

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(parent) {
    label_ = new QLabel(caption, this);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(caption);
    // A click must not move the focus: windows that keep the focus in their input box would take it
    // back between press and release and the click would be lost.
    setFocusPolicy(Qt::TabFocus);
}

void CommandButton::setCaption(const QString& caption) {
    label_->setText(caption);
    setAccessibleName(caption);
}

QString CommandButton::caption() const {
    return label_->text();
}

void CommandButton::resizeEvent(QResizeEvent* e) {
    QPushButton::resizeEvent(e);
    label_->setGeometry(rect().adjusted(3, 1, -3, -1));
}

} // namespace kv::widgets
