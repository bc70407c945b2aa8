// Notifier sounds through Qt Multimedia: WAV files through QSoundEffect, the sound theme's Ogg
// files through a media player.
#pragma once

#include "platform/sound.h"

#include <memory>

class QSoundEffect;
class QMediaPlayer;
class QAudioOutput;

namespace kv::platform {

class QtSoundPlayer : public SoundPlayer {
  public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    void play(TextView path) override;
    void stop() override;

  private:
    std::unique_ptr<QSoundEffect> effect_;
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

} // namespace kv::platform
