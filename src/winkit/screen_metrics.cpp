#include "winkit/screen_metrics.h"

#include "base/failure.h"
#include "base/twips.h"
#include "platform/qt/qt_text.h"
#include "winkit/system_info.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

namespace kv {

using platform::fromQ;

void CacheTwipsPerPixel() {
    double dpiX = 96, dpiY = 96;
    skipOnFailure([&] {
        const QScreen* s = QGuiApplication::primaryScreen();
        if (!s) throw FailureError(failure_no::ObjectRequired, u"Object required");
        dpiX = s->logicalDotsPerInchX();
        dpiY = s->logicalDotsPerInchY();
        cacheTwipsPerPixelForDpi(dpiX, dpiY);
    });
}

static SysInfo& sys1() {
    return systemInformation();
}

float WorkAreaHeightTwips() {
    return sys1().WorkAreaHeight();
}
float ScrollBarSizeTwips() {
    return sys1().ScrollBarSize();
}

long WorkAreaWidthPixels() {
    return roundHalfEven(dividedByFactor(sys1().WorkAreaWidth(), TwipsPerPixelX()));
}
long WorkAreaHeightPixels() {
    return roundHalfEven(dividedByFactor(sys1().WorkAreaHeight(), TwipsPerPixelY()));
}
double ScrollBarSizePixels() {
    return dividedByFactor(sys1().ScrollBarSize(), TwipsPerPixelX());
}

long FrameWidthTwips() {
    // The frame a window manager draws is not ours to read; the style's sizing frame stands for it.
    const int px = QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return static_cast<long>(px) * TwipsPerPixelX();
}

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

void ShowInFront(QWidget* window) {
    skipOnFailure([&] {
        if (window) window->show();
    });
    SetForegroundWindowSafe(window);
}

void RightJustifyMenuItem(QWidget* window, int position) {
    skipOnFailure([&] {
        if (!window) return;
        QMenuBar* bar = nullptr;
        if (auto* main = qobject_cast<QMainWindow*>(window))
            bar = main->menuWidget() ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
        if (!bar) bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (!bar) return;
        const QList<QAction*> actions = bar->actions();
        if (position < 0 || position >= actions.size()) return;
        // Items on the right live in a small menu bar of their own in the bar's right corner.
        auto* right = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner));
        if (!right) {
            right = new QMenuBar(bar);
            right->setObjectName(QStringLiteral("rightJustifiedItems"));
            bar->setCornerWidget(right, Qt::TopRightCorner);
        }
        QAction* item = actions[position];
        bar->removeAction(item);
        right->addAction(item);
    });
}

unsigned long long windowHandleNumber(QWidget* window) {
    if (!window) return 0;
    if (window->isWindow()) return static_cast<unsigned long long>(window->winId());
    return static_cast<unsigned long long>(reinterpret_cast<quintptr>(window));
}

Text windowText(QWidget* window) {
    if (!window) throw FailureError(failure_no::ObjectRequired, u"Object required");
    if (window->isWindow()) return fromQ(window->windowTitle());
    if (auto* l = qobject_cast<QLabel*>(window)) return fromQ(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(window)) return fromQ(b->text());
    if (auto* e = qobject_cast<QLineEdit*>(window)) return fromQ(e->text());
    if (auto* c = qobject_cast<QComboBox*>(window)) return fromQ(c->currentText());
    if (auto* p = qobject_cast<QPlainTextEdit*>(window)) return fromQ(p->toPlainText());
    if (auto* t = qobject_cast<QTextEdit*>(window)) return fromQ(t->toPlainText());
    return fromQ(window->windowTitle());
}

Text GetWindowTextPart(QWidget* window, long start, long count) {
    Text text;
    bool haveText = false;
    skipOnFailure([&] {
        text = windowText(window);
        haveText = true;
    });
    Text result;
    skipOnFailure([&] {
        const Text handle = numberText(static_cast<long long>(windowHandleNumber(window)));
        if (!haveText || text.empty()) {
            result = handle + u" - No Text FOUND!";
            return;
        }
        if (start < 1 || count < 0)
            throw FailureError(failure_no::InvalidCall, u"Invalid procedure call or argument");
        const std::size_t from = static_cast<std::size_t>(start - 1);
        const Text part = from < text.size() ? text.substr(from, static_cast<std::size_t>(count)) : Text();
        result = handle + u" - " + part + u" ";
    });
    return result;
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
    static QPointer<QObject> installed;
    if (installed || !qApp) return;
    installed = new WindowsInsideTheScreen(qApp);
    qApp->installEventFilter(installed);
}

void AfterFormLoad(QWidget*) {}

} // namespace kv
