// The typing main window's grid state, kept across runs in "Settings - General.txt" of the typing
// data folder: its first four values are the last LFK row, the selected tab, the tabs' theme and
// the grid's row height in twips. Only those four value lines are ever rewritten.
#pragma once

#include "base/text.h"

#include <climits>

namespace kv::typing {

inline constexpr TextView MainGridStateFileName = u"Settings - General.txt";

struct MainGridState {
    long lastLfkRow = 0;
    long tab = 0;
    long theme = 0;
    long rowHeight = 0;
};

// How many tabs and themes the window has: a stored tab or theme must be one of them. (The LFK
// list's rows change with the list: a row it no longer has is the row-setting's to handle.)
struct MainGridLimits {
    long tabs = LONG_MAX;
    long themes = LONG_MAX;
};

// TypingDataFolder + "Settings - General.txt".
Text mainGridStatePath();
// Fills the four from the file's first four values. A missing value, one that is no number or one
// out of range (a row, tab or theme the window does not have, a negative height) leaves its member
// as it was, and the file is noted with what is wrong (core/unreadable_files.h), so that the
// user hears of it before the exit writes the window's state over it.
void ReadMainGridState(TextView path, MainGridState& state, const MainGridLimits& limits = {});
// Writes the four over the file's first four values (never adds a key); failures are passed over.
void WriteMainGridState(TextView path, const MainGridState& state);

} // namespace kv::typing
