#include "platform/qt/qt_sound.h"

#include "platform/qt/qt_text.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

namespace kv::platform {

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() {
    // At the program's very end the application is gone: Qt objects may not be destroyed then.
    if (!QCoreApplication::instance()) {
        static_cast<void>(effect_.release());
        static_cast<void>(player_.release());
        static_cast<void>(output_.release());
    }
}

void QtSoundPlayer::play(TextView path) {
    stop();
    const QUrl url = QUrl::fromLocalFile(toQ(path));
    if (endsWith(toLowerAscii(path), u".wav")) {
        if (!effect_) effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(url);
        effect_->play();
        return;
    }
    if (!player_) {
        output_ = std::make_unique<QAudioOutput>();
        player_ = std::make_unique<QMediaPlayer>();
        player_->setAudioOutput(output_.get());
    }
    player_->setSource(url);
    player_->play();
}

void QtSoundPlayer::stop() {
    if (effect_) effect_->stop();
    if (player_) player_->stop();
}

} // namespace kv::platform
