/*
 * Builds what the tool windows share: a named, captioned main window with a client widget as its
 * centre, the Tamil-leading pane font, a compact progress box, placement in twips and the
 * empty-sample message. Controls go on the widget setUpToolWindow returns, so placeTwips positions
 * are relative to it.
 */
#include "translit_tools/ui/tool_window.h"

#include "platform/message_box.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/rich_text_helpers.h"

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

void fitProgressBox(QWidget* box) {
    QFont font = arialFont(9);
    // The pixel size overrides the 9-point size, so the box's text stays 10 pixels whatever the
    // screen's resolution.
    font.setPixelSize(10);
    box->setFont(font);
    box->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(mid); padding: 0px; }"));
}

void placeTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

void sayTheSampleFileIsEmpty(TextView path) {
    platform::showMessageBox(u"The sample file is empty:\r\n" + Text(path), u"Show Sample",
                             platform::MsgButtons::Ok, platform::MsgIcon::Information);
}

} // namespace kv::translit
