// Notifier sounds through Qt Multimedia, which lives in a module of its own (kavirel-sound.so in
// the program's folder) so that neither it nor the sound server's libraries load at start: the
// module is loaded when the first sound plays. Without the module every sound is silence.
#pragma once

#include "platform/sound.h"

#include <QString>

#include <memory>

namespace kv::platform {

class QtSoundPlayer : public SoundPlayer {
  public:
    // The module's file name, in the folder given to the player.
    static constexpr const char* ModuleFileName = "kavirel-sound.so";

    explicit QtSoundPlayer(QString moduleFolder);
    ~QtSoundPlayer() override;
    void play(TextView path) override;
    void stop() override;
    // Whether the module gave a player (it is looked for when the first sound plays).
    bool hasModule() const { return player_ != nullptr; }

  private:
    QString moduleFolder_;
    bool loadTried_ = false;
    std::unique_ptr<SoundPlayer> player_;
};

} // namespace kv::platform
