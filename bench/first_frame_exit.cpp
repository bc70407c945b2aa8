// A Qt generic plugin that ends the process as soon as its first window has been exposed, painted
// and handed to the display. A program started with QT_PLUGIN_PATH naming the folder above this
// plugin's "generic" folder and QT_QPA_GENERIC_PLUGINS=firstframeexit therefore runs exactly its
// cold start to its first window, which the start-window benchmark times from outside.
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QWindow>

#include <unistd.h>

namespace {

class FirstFrameWatch : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && !ending_) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                ending_ = true;
                // Queued: runs once the window has painted and flushed its first frame.
                QMetaObject::invokeMethod(
                    this,
                    [] {
                        QGuiApplication::sync(); // the display has the frame
                        ::_exit(0);
                    },
                    Qt::QueuedConnection);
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
