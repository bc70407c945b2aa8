#include "translit_tools/ui/tool_window.h"

#include "core/ui/form_setup.h"
#include "core/ui/rich_text_helpers.h"
#include "core/ui/vb_controls.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace kv::translit {

QWidget* setUpToolWindow(QMainWindow* window, const QString& name, const QString& caption) {
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setFont(arialFont(9));
    auto* client = new QWidget(window);
    client->setObjectName(QStringLiteral("client"));
    window->setCentralWidget(client);
    return client;
}

QFont tamilPaneFont(double points) {
    QFont font = arialFont(points);
    font.setFamilies(tamilBoxFamilies(u"Arial"));
    return font;
}

void placeTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(twips(left), twips(top), twips(width), twips(height));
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

} // namespace kv::translit
