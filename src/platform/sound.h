// Short sounds played from files (the notifier sounds): asynchronous, a new sound cutting off the
// one still playing.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <vector>

namespace kv::platform {

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Starts the file (a Unicode path) and returns at once; a file that cannot be played is silence.
    virtual void play(TextView path) = 0;
    virtual void stop() = 0;
};

SoundPlayer* setSoundPlayer(SoundPlayer* player);
SoundPlayer* soundPlayer(); // may be null: silence

// The desktop's notification sound from the freedesktop sound theme (the first of "message" and
// "dialog-information" found under $XDG_DATA_DIRS/sounds/freedesktop/stereo/), or empty.
Text desktopNotifySoundPath();

// Test double, installed for its lifetime.
class FakeSoundPlayer : public SoundPlayer {
  public:
    void play(TextView path) override { played.emplace_back(path); }
    void stop() override { ++stops; }
    std::vector<Text> played;
    int stops = 0;

  private:
    ScopedService<SoundPlayer> installed_{setSoundPlayer, this};
};

} // namespace kv::platform
