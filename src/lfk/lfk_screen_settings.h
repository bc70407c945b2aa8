// The finalizer's size and state between runs: the keyed settings file
// "inps/Settings-Lfks-Screen.txt" of the typing data folder, read when the window loads and written
// when it closes at the real shutdown.
#pragma once

#include "base/text.h"

namespace kv::lfk {

struct LfkScreenSettings {
    long lastScreenWidth = 0;  // twips
    long lastScreenHeight = 0; // twips
    long maximizedState = 0;   // 1: open maximized
};

// The file's keys and the settings they hold, in the order the window stores them.
struct LfkScreenKey {
    TextView key;
    long LfkScreenSettings::*field;
};
inline constexpr LfkScreenKey LfkScreenKeys[] = {
    {u"Last ScreenWidth", &LfkScreenSettings::lastScreenWidth},
    {u"Last ScreenHeight", &LfkScreenSettings::lastScreenHeight},
    {u"Maximized State", &LfkScreenSettings::maximizedState},
};

Text lfkScreenFilePath();

// Reads the keys "Last ScreenWidth", "Last ScreenHeight" and "Maximized State". A key line without
// a value line or a value that is no whole number keeps that setting's default, the rest is read,
// and the file is noted with what is wrong for the message that names damaged files.
void LoadSettingsLfks(LfkScreenSettings& settings);

// Rewrites the value line of one key: the width or height from the settings, or for "Maximized
// State" 1 or 0 by `maximizedNow`. A key that is missing leaves the text as it is; a key line
// without a value line reports "WS-Lfks" and nothing is written; a file that cannot be read is
// never rewritten.
void WriteSettingsLfksScreen(const LfkScreenSettings& settings, TextView key, bool maximizedNow);

// The smallest size of the window, in pixels.
inline constexpr int FinalizerMinWidthPx = 902;
inline constexpr int FinalizerMinHeightPx = 375;

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The size the window opens at when it is not maximized: the stored twips through the screen's
// twips per pixel (halves to even), raised to the smallest size. A factor of 0 fails.
PixelSize finalizerOpeningSize(const LfkScreenSettings& settings, int twipsPerPixelX, int twipsPerPixelY);

} // namespace kv::lfk
