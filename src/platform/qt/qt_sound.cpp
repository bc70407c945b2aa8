#include "platform/qt/qt_sound.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLibrary>
#include <QWindow>

#include <functional>

namespace kv::platform {

namespace {

// Calls `drawn` once a window has been exposed and has painted its first frame.
class FirstFrameWatch : public QObject {
  public:
    explicit FirstFrameWatch(std::function<void()> drawn)
        : QObject(QCoreApplication::instance()), drawn_(std::move(drawn)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && !seen_) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                seen_ = true;
                // Queued: the expose is painted and flushed first.
                QMetaObject::invokeMethod(this, drawn_, Qt::QueuedConnection);
            }
        }
        return false;
    }

  private:
    std::function<void()> drawn_;
    bool seen_ = false;
};

bool anyWindowShown() {
    for (const QWindow* w : QGuiApplication::allWindows())
        if (w->isExposed()) return true;
    return false;
}

} // namespace

QtSoundPlayer::QtSoundPlayer(QString moduleFolder) : moduleFolder_(std::move(moduleFolder)) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && !anyWindowShown())
        firstFrameWatch_ = new FirstFrameWatch([this] { firstFrameDrawn(); });
}

QtSoundPlayer::~QtSoundPlayer() {
    delete firstFrameWatch_; // gone already where the application has ended
}

void QtSoundPlayer::firstFrameDrawn() {
    // Called by the watch itself: it goes once the call has returned.
    firstFrameWatch_->deleteLater();
    firstFrameWatch_ = nullptr;
    const Text sound = std::move(waitingSound_);
    waitingSound_.clear();
    if (!sound.empty()) play(sound);
}

void QtSoundPlayer::play(TextView path) {
    if (firstFrameWatch_ && !loadTried_) {
        waitingSound_ = Text(path); // the latest asked for: a sound stops the one before it anyway
        return;
    }
    if (!loadTried_) {
        loadTried_ = true;
        // The library stays loaded for the rest of the run, as the player does.
        QLibrary module(moduleFolder_ + QLatin1Char('/') + QLatin1String(ModuleFileName));
        using Create = SoundPlayer* (*)();
        if (auto create = reinterpret_cast<Create>(module.resolve("kavirelSoundPlayer")))
            player_.reset(create());
    }
    if (player_) player_->play(path);
}

void QtSoundPlayer::stop() {
    waitingSound_.clear();
    if (player_) player_->stop();
}

} // namespace kv::platform
