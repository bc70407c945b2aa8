// Notifier sounds through Qt Multimedia, which lives in a module of its own (kavirel-sound.so in
// the program's folder) so that neither it nor the sound server's libraries load at start: the
// module is loaded when the first sound plays, and a sound asked for before the program's first
// window has been drawn (the typing application's start-up notice) waits for that frame, so the
// window is not held back by the module's load. Without the module every sound is silence.
#pragma once

#include "platform/sound.h"

#include <QObject>
#include <QPointer>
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
    // Set while no window has been drawn (the application owns it): the sound asked for meanwhile,
    // if any.
    QPointer<QObject> firstFrameWatch_;
    Text waitingSound_;
    void firstFrameDrawn();
};

} // namespace kv::platform
