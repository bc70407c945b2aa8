#include "platform/qt/qt_sound.h"

#include <QLibrary>

namespace kv::platform {

QtSoundPlayer::QtSoundPlayer(QString moduleFolder) : moduleFolder_(std::move(moduleFolder)) {}

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(TextView path) {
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
    if (player_) player_->stop();
}

} // namespace kv::platform
