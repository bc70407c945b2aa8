#include "widgets/controls.h"

#include "widgets/box_text.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace kv::widgets {

RichTextBox::RichTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void RichTextBox::keyPressEvent(QKeyEvent* e) {
    if (const std::optional<bool> next = controlTabDirection(e)) {
        // The box itself keeps the focus while it takes Tab; the window's chain moves it.
        QAbstractScrollArea::focusNextPrevChild(*next);
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

std::optional<bool> controlTabDirection(const QKeyEvent* e) {
    if (!(e->modifiers() & Qt::ControlModifier) || (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    if (e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier)))
        return false;
    if (e->key() == Qt::Key_Tab) return true;
    return std::nullopt;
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

void ClickLabel::keyPressEvent(QKeyEvent* e) {
    const bool press = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (press && !e->isAutoRepeat() && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(e);
}

void ClickLabel::connectNotify(const QMetaMethod& signal) {
    // A click must not move the focus, as for the command buttons.
    if (signal == QMetaMethod::fromSignal(&ClickLabel::clicked)) setFocusPolicy(Qt::TabFocus);
    QLabel::connectNotify(signal);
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
    // Enter presses the button that has the focus, as Space does, in every window and not only in
    // dialogs.
    setAutoDefault(true);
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

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    option.rect = QRect(QPoint(0, (height() - indicator.height()) / 2), indicator.size());
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, this);
    const QRect captionRect = rect().adjusted(indicator.width() + 4, 0, 0, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::WindowText : QPalette::PlaceholderText));
    const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap;
    p.drawText(captionRect, flags, text());
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = p.boundingRect(captionRect, flags, text()).adjusted(-1, 0, 1, 0) & rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

} // namespace kv::widgets
