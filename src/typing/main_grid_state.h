// The typing main window's grid state, kept across runs in "Settings - General.txt" of the typing
// data folder: its first four values are the last LFK row, the selected tab, the tabs' theme and
// the grid's row height in twips. Only those four value lines are ever rewritten.
#pragma once

#include "base/text.h"

namespace kv::typing {

inline constexpr TextView MainGridStateFileName = u"Settings - General.txt";

struct MainGridState {
    long lastLfkRow = 0;
    long tab = 0;
    long theme = 0;
    long rowHeight = 0;
};

// TypingDataFolder + "Settings - General.txt".
Text mainGridStatePath();
// Fills the four from the file's first four values; a missing value or one that is no number
// leaves its member as it was.
void ReadMainGridState(TextView path, MainGridState& state);
// Writes the four over the file's first four values (never adds a key); failures are passed over.
void WriteMainGridState(TextView path, const MainGridState& state);

} // namespace kv::typing
