/*
 * Keeps the optional sound player in a slot, where an empty slot means silence, and finds the
 * desktop notification sound in the freedesktop sound theme directories.
 */
#include "platform/sound.h"

#include "base/text_file.h"

#include <cstdlib>

namespace kv::platform {

namespace {
// Optional: a sound that cannot be played gives silence.
ServiceSlot<SoundPlayer> g_player{u"sound player", SlotUse::Optional};
} // namespace

SoundPlayer* setSoundPlayer(SoundPlayer* player) {
    return g_player.install(player);
}

SoundPlayer* soundPlayer() {
    return g_player.get();
}

Text desktopNotifySoundPath() {
    const char* env = std::getenv("XDG_DATA_DIRS");
    const Text dirs = fromUtf8(env && *env ? env : "/usr/local/share:/usr/share");
    // Names go in the outer loop, so "message" in any directory wins over "dialog-information",
    // and within one directory .wav is tried before .oga and .ogg.
    for (const char16_t* name : {u"message", u"dialog-information"})
        for (const Text& dir : split(dirs, u":")) {
            if (dir.empty()) continue;
            for (const char16_t* ext : {u".wav", u".oga", u".ogg"}) {
                Text path = dir + u"/sounds/freedesktop/stereo/" + name + ext;
                if (fileExists(path)) return path;
            }
        }
    return {};
}

} // namespace kv::platform
