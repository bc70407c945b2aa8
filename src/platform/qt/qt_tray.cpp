/*
 * Draws tray pictures and keeps the program's tray icons, each a QSystemTrayIcon owned in a map
 * under an id counted up from 1. addIcon draws the picture, turns activations into mouse messages
 * through trayMessageOf for the handler, shows the icon and returns its id, or 0 when the desktop
 * has no tray. setTip and removeIcon look an icon up by that id and do nothing for an id not in
 * the map.
 */
#include "platform/qt/qt_tray.h"

#include "platform/qt/qt_text.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace kv::platform {

namespace {

QColor qtColour(const TrayColour& c) {
    return QColor(c.red, c.green, c.blue);
}

QPixmap drawAt(const TrayPicture& p, int size) {
    QPixmap pix(size, size);
    pix.fill(qtColour(p.background));
    QPainter painter(&pix);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor ink = qtColour(p.ink);
    // A sixteenth of the size, so 1 pixel at 16 and 4 at 64; the frame is inset by half the pen so
    // its whole stroke stays inside the pixmap.
    const qreal edge = size / 16.0;
    if (p.framed) {
        painter.setPen(QPen(ink, edge));
        painter.drawRect(QRectF(edge / 2, edge / 2, size - edge, size - edge));
    }
    if (p.letters.empty()) {
        // The ring stands for a language without letters of its own.
        painter.setPen(QPen(ink, size / 8.0));
        painter.setBrush(Qt::NoBrush);
        const qreal m = size / 5.0;
        painter.drawEllipse(QRectF(m, m, size - 2 * m, size - 2 * m));
        painter.setBrush(ink);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(size / 2.0, size / 2.0), size / 10.0, size / 10.0);
        return pix;
    }
    QFont font = painter.font();
    font.setBold(true);
    // Integer arithmetic: at 32 pixels two or more letters are drawn 18 pixels high, a single
    // letter 22.
    font.setPixelSize(p.letters.size() > 1 ? size * 9 / 16 : size * 11 / 16);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, toQ(p.letters));
    return pix;
}

} // namespace

QIcon drawTrayPicture(const TrayPicture& picture) {
    // Without a window icon the picture is drawn as for any other, so an application icon is never
    // left blank.
    if (picture.applicationIcon && !QGuiApplication::windowIcon().isNull())
        return QGuiApplication::windowIcon();
    QIcon icon;
    // One pixmap per common tray size, each drawn at that size, so the icon has a sharp picture
    // near whatever size the tray asks for.
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(drawAt(picture, size));
    return icon;
}

long trayMessageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return TrayLeftButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return TrayLeftDoubleClick;
    case QSystemTrayIcon::Context:
        return TrayRightButtonUp;
    case QSystemTrayIcon::MiddleClick:
        return TrayMiddleButtonDown;
    case QSystemTrayIcon::Unknown:
        break;
    }
    // Unknown, and any reason not listed, gives 0, which the connected handler never receives.
    return 0;
}

QtTray::QtTray() = default;
QtTray::~QtTray() {
    // Icons left at the program's end go with the process: Qt objects outlive no application.
    if (!QCoreApplication::instance())
        for (auto& [id, icon] : icons_)
            static_cast<void>(icon.release());
}

TrayIconId QtTray::addIcon(const TrayPicture& picture, TextView tip, TrayHandler handler) {
    // 0 stands for no icon; ids start at 1, so it never names a real one.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return 0;
    auto icon = std::make_unique<QSystemTrayIcon>(drawTrayPicture(picture));
    icon->setToolTip(toQ(tip));
    if (handler)
        QObject::connect(icon.get(), &QSystemTrayIcon::activated, icon.get(),
                         [handler](QSystemTrayIcon::ActivationReason reason) {
                             if (long message = trayMessageOf(reason)) handler(message);
                         });
    icon->show();
    // Ids only grow, so a removed icon's id is never handed out again.
    TrayIconId id = next_++;
    icons_[id] = std::move(icon);
    return id;
}

void QtTray::setTip(TrayIconId icon, TextView tip) {
    if (auto it = icons_.find(icon); it != icons_.end()) it->second->setToolTip(toQ(tip));
}

void QtTray::removeIcon(TrayIconId icon) {
    if (auto it = icons_.find(icon); it != icons_.end()) {
        it->second->hide();
        // A handler may be removing its own icon: delete it once the activation has returned.
        it->second.release()->deleteLater();
        icons_.erase(it);
    }
}

} // namespace kv::platform
