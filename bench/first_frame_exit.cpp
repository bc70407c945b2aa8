// A Qt generic plugin that ends the process as soon as its first window has been exposed, painted
// and handed to the display. A program started with QT_PLUGIN_PATH naming the folder above this
// plugin's "generic" folder and QT_QPA_GENERIC_PLUGINS=firstframeexit therefore runs exactly its
// cold start to its first window, which the start-window benchmark times from outside. With
// FIRST_FRAME_OF naming a window class (kv::typing::BelovedMirel) it is the first frame of a window
// of that class instead.
#include <QApplication>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Waits until the display server has carried out every request sent so far, the frame's among them.
// QGuiApplication::sync() would also run the event loop, and with it the work queued behind the
// frame.
void displayHasTheFrame() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return;
    }
    QGuiApplication::sync();
}

// Whether `window` is the one whose first frame ends the process.
bool isAwaited(const QWindow* window) {
    static const QByteArray awaited = qgetenv("FIRST_FRAME_OF");
    if (awaited.isEmpty()) return true;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) return awaited == w->metaObject()->className();
    return false;
}

class FirstFrameWatch : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && !ending_) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed() && isAwaited(window)) {
                ending_ = true;
                // The expose is delivered now, in full: the window paints and flushes its first
                // frame. The process ends there, before anything the program queued for after that
                // frame.
                QCoreApplication::sendEvent(watched, e);
                displayHasTheFrame();
                ::_exit(0);
            }
        }
        return false;
    }

  private:
    bool ending_ = false;
};

} // namespace

class FirstFrameExitPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "first_frame_exit.json")
  public:
    QObject* create(const QString&, const QString&) override {
        auto* watch = new FirstFrameWatch;
        QCoreApplication::instance()->installEventFilter(watch);
        return watch;
    }
};

#include "first_frame_exit.moc"
