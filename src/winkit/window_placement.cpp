#include "winkit/window_placement.h"

#include "base/failure.h"
#include "winkit/application_filter.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace kv {

// Changes the stay-on-top hint of a window without moving or activating it. A shown window keeps
// its native window: the window system is told the new hint, so the window is neither hidden nor
// shown again and keeps the keys if it had them (the desktop would give them to another window
// while it was away).
static void setStaysOnTop(QWidget* window, bool on) {
    if (!window) throw FailureError(failure_no::ObjectRequired, u"Object required");
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
    if (QWindow* native = window->windowHandle(); native && window->isVisible()) {
        const Qt::WindowFlags flags = on ? window->windowFlags() | Qt::WindowStaysOnTopHint
                                         : window->windowFlags() & ~Qt::WindowStaysOnTopHint;
        window->overrideWindowFlags(flags);
        native->setFlags(flags);
        return;
    }
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    window->setGeometry(geometry);
}

void SetTopMost(QWidget* window) {
    skipOnFailure([&] { setStaysOnTop(window, true); });
}
void SetNotTopMost(QWidget* window) {
    skipOnFailure([&] { setStaysOnTop(window, false); });
}

static void placeAt(QWidget* window, int x, int y, int width, int height) {
    if (!window) throw FailureError(failure_no::ObjectRequired, u"Object required");
    window->move(x, y);
    window->resize(width, height);
}

void PlaceWindow(QWidget* window, int x, int y, int width, int height, long insertAfter) {
    skipOnFailure([&] {
        placeAt(window, x, y, width, height);
        if (insertAfter == PlaceTopMost) setStaysOnTop(window, true);
        if (insertAfter == PlaceNotTopMost) setStaysOnTop(window, false);
        window->show();
        if (insertAfter == PlaceBottom)
            window->lower();
        else
            window->raise();
    });
}

void PlaceWindow(QWidget* window, int x, int y, int width, int height, QWidget* insertAfter) {
    skipOnFailure([&] {
        placeAt(window, x, y, width, height);
        window->show();
        if (insertAfter) window->stackUnder(insertAfter);
    });
}

QWidget* GetForegroundWindowSafe() {
    QWidget* w = nullptr;
    skipOnFailure([&] { w = QApplication::activeWindow(); });
    return w;
}

void SetForegroundWindowSafe(QWidget* window) {
    skipOnFailure([&] {
        if (!window) return;
        window->raise();
        window->activateWindow();
    });
}

namespace {

// Raises a window once more when it takes the keys. Where no window manager runs, a window just
// shown takes them only once it is on the screen, and another may have been raised over it
// meanwhile: the one given the keys back as a window that had them closed.
class RaiseWhenActivated : public QObject {
  public:
    explicit RaiseWhenActivated(QWidget* window) : QObject(window) {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }
    static constexpr const char* Name = "raiseWhenActivated";

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::WindowActivate && e->type() != QEvent::Hide) return false;
        if (e->type() == QEvent::WindowActivate) static_cast<QWidget*>(watched)->raise();
        watched->removeEventFilter(this);
        deleteLater();
        return false;
    }
};

} // namespace

void ShowInFront(QWidget* window) {
    skipOnFailure([&] {
        if (!window) return;
        window->show();
        if (!window->isActiveWindow() &&
            !window->findChild<QObject*>(QLatin1String(RaiseWhenActivated::Name), Qt::FindDirectChildrenOnly))
            new RaiseWhenActivated(window);
    });
    SetForegroundWindowSafe(window);
}

void moveInsideTheScreen(QWidget* window) {
    if (!window || !window->isVisible() || window->isFullScreen()) return;
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    // A window larger than the screen (made for a larger one, or maximised where no window manager
    // does it) shrinks to it, down to its smallest size.
    const QSize inside = area.size() - (frame.size() - window->size());
    if (window->width() > inside.width() || window->height() > inside.height()) {
        window->resize(window->size().boundedTo(inside).expandedTo(window->minimumSize()));
        frame = window->frameGeometry();
    }
    if (window->isMaximized()) return;
    int dx = 0, dy = 0;
    if (frame.right() > area.right()) dx = area.right() - frame.right();
    if (frame.left() + dx < area.left()) dx = area.left() - frame.left();
    if (frame.bottom() > area.bottom()) dy = area.bottom() - frame.bottom();
    if (frame.top() + dy < area.top()) dy = area.top() - frame.top();
    if (dx != 0 || dy != 0) window->move(window->pos() + QPoint(dx, dy));
}

namespace {

class WindowsInsideTheScreen : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ||
            w->windowType() == Qt::Desktop)
            return false;
        // Now, and again once the desktop has framed the window.
        QPointer<QWidget> window(w);
        for (int ms : {0, 150, 500})
            QTimer::singleShot(ms, w, [window] { moveInsideTheScreen(window); });
        return false;
    }
};

} // namespace

void keepWindowsInsideTheScreen() {
    installApplicationFilterOnce<WindowsInsideTheScreen>();
}

} // namespace kv
