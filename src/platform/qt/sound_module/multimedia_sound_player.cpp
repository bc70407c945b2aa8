// The notifier sounds through Qt Multimedia, built as a module of its own beside the program file:
// Qt Multimedia and the sound server's libraries are loaded when the first sound plays, never at
// start. WAV files go through QSoundEffect, the sound theme's Ogg files through a media player.
#include "platform/qt/qt_text.h"
#include "platform/sound.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace {

class MultimediaSoundPlayer : public kv::platform::SoundPlayer {
  public:
    ~MultimediaSoundPlayer() override {
        // At the program's very end the application is gone: Qt objects may not be destroyed then.
        if (!QCoreApplication::instance()) {
            static_cast<void>(effect_.release());
            static_cast<void>(player_.release());
            static_cast<void>(output_.release());
        }
    }

    void play(kv::TextView path) override {
        stop();
        const QString file = kv::platform::toQ(path);
        const QUrl url = QUrl::fromLocalFile(file);
        if (isWav(file)) {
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

    void stop() override {
        if (effect_) effect_->stop();
        if (player_) player_->stop();
    }

  private:
    // ".wav" in any mix of ASCII case.
    static bool isWav(const QString& file) {
        if (file.size() < 4) return false;
        const QString ext = file.right(4);
        const char* wav = ".wav";
        for (int i = 0; i < 4; ++i) {
            char16_t c = ext[i].unicode();
            if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
            if (c != char16_t(wav[i])) return false;
        }
        return true;
    }

    std::unique_ptr<QSoundEffect> effect_;
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

} // namespace

// The module's one entry: a new player, owned by the caller.
extern "C" Q_DECL_EXPORT kv::platform::SoundPlayer* kavirelSoundPlayer() {
    return new MultimediaSoundPlayer;
}
