// A sound module for the player's tests, loaded as the real one is: it plays nothing and keeps what
// it was asked, so that a test sees when a sound reached the module without Qt Multimedia loading a
// file on its own threads.
#include "platform/sound.h"

#include <vector>

namespace {

std::vector<kv::Text> asked;

class RecordingSoundPlayer : public kv::platform::SoundPlayer {
  public:
    void play(kv::TextView path) override { asked.emplace_back(path); }
    void stop() override { asked.emplace_back(u"(stop)"); }
};

} // namespace

extern "C" __attribute__((visibility("default"))) kv::platform::SoundPlayer* kavirelSoundPlayer() {
    return new RecordingSoundPlayer;
}

// What the players of this module were asked, in order: each path played, "(stop)" for each stop.
extern "C" __attribute__((visibility("default"))) const std::vector<kv::Text>* kavirelSoundsAsked() {
    return &asked;
}
