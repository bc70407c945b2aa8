// Whether a window's captions and controls show whole in the fonts at hand: each label, check box, option
// button and read-only text box that is shown, with the text it holds now. A caption is cut when
// its control is narrower or lower than its text needs, or when a wrapped caption must break
// inside a word.
#pragma once

#include "widgets/controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>

#include <string>
#include <vector>

namespace kv::test {

inline std::string describeCut(const QWidget* control, const QString& text) {
    return (control->objectName().isEmpty() ? std::string(control->metaObject()->className())
                                            : control->objectName().toStdString()) +
           " \"" + text.toStdString() + "\"";
}

// The widest word of a text in a control's font.
inline int widestWord(const QWidget* control, const QString& text) {
    int widest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, control->fontMetrics().horizontalAdvance(word));
    return widest;
}

inline bool labelShowsWhole(const QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull()) return true;
    if (!label->wordWrap())
        return label->width() >= label->sizeHint().width() && label->height() >= label->sizeHint().height();
    const QRect inside = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    return widestWord(label, text) <= inside.width() &&
           label->height() >= label->heightForWidth(label->width());
}

// A read-only box scrolls a text wider than itself: drawn with its caret at the start and at the
// end, a whole text looks the same.
inline bool lineEditShowsWhole(QLineEdit* box) {
    if (box->text().isEmpty()) return true;
    const int caret = box->cursorPosition();
    box->setCursorPosition(0);
    const QImage start = box->grab().toImage();
    box->setCursorPosition(int(box->text().size()));
    const QImage end = box->grab().toImage();
    box->setCursorPosition(caret);
    return start == end;
}

inline bool buttonShowsWhole(const QAbstractButton* button) {
    if (button->text().isEmpty()) return true;
    if (qobject_cast<const widgets::WrappingCheckBox*>(button)) {
        // Its caption wraps beside the indicator.
        const int inside = button->width() - button->style()->pixelMetric(QStyle::PM_IndicatorWidth) - 4;
        const QRect wrapped =
            button->fontMetrics().boundingRect(QRect(0, 0, inside, 10000), Qt::TextWordWrap, button->text());
        return widestWord(button, button->text()) <= inside && wrapped.height() <= button->height();
    }
    return button->width() >= button->sizeHint().width() &&
           button->height() >= button->fontMetrics().height();
}

// The captions of a window's shown controls that do not show whole.
inline std::vector<std::string> captionsCut(QWidget* window) {
    std::vector<std::string> cut;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window)) continue;
        // A control reaching past its frame's inside is cut there.
        const bool framed = qobject_cast<QGroupBox*>(control->parentWidget()) != nullptr;
        if (framed && !control->parentWidget()->contentsRect().contains(control->geometry())) {
            cut.push_back(describeCut(control, QStringLiteral("outside its frame")));
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            if (!labelShowsWhole(label)) cut.push_back(describeCut(label, label->text()));
        } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
            if (box->isReadOnly() && !lineEditShowsWhole(box)) cut.push_back(describeCut(box, box->text()));
        } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
            auto* button = static_cast<QAbstractButton*>(control);
            if (!buttonShowsWhole(button)) cut.push_back(describeCut(button, button->text()));
        }
    }
    return cut;
}

// The shown controls on a window's client area that overlap another one or reach outside it.
inline std::vector<std::string> controlsNotShownWhole(QWidget* client) {
    std::vector<QWidget*> shown;
    for (QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisibleTo(client) && !control->isWindow()) shown.push_back(control);
    const auto name = [](const QWidget* w) {
        return w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                         : w->objectName().toStdString();
    };
    std::vector<std::string> out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!client->rect().contains(shown[i]->geometry())) out.push_back(name(shown[i]) + " outside");
        for (std::size_t k = i + 1; k < shown.size(); ++k)
            if (shown[i]->geometry().intersects(shown[k]->geometry()))
                out.push_back(name(shown[i]) + " over " + name(shown[k]));
    }
    return out;
}

} // namespace kv::test
