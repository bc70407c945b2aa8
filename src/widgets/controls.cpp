#include "widgets/controls.h"

#include "widgets/box_text.h"

#include <QMouseEvent>

namespace kv::widgets {

RichTextBox::RichTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

Text RichTextBox::text() const {
    return boxText(*document());
}

void RichTextBox::setText(TextView text) {
    setPlainText(boxInput(text));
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
