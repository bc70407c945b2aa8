// The LFK-select keys and number entry: an LFK-select key (Print Screen, Caps Lock or one chosen
// modifier) followed by an LFK's number chooses that LFK in any application. This holds the
// digit-to-row table and the highest number accepted, built from the master LFK list, and the
// language lookup of a row.
#pragma once

#include "base/text.h"
#include "lfk/lfk_master_list.h"

namespace kv::typing {

// Rebuilds the row of each select digit 1..9 and the highest number accepted from the master list.
// Failing steps are passed over.
void LoadLfkNumberKeys(const lfk::LfkMasterList& list);
// n 1: LoadLfkNumberKeys; any other n does nothing.
void RefreshLfkNumberKeys(long n, const lfk::LfkMasterList& list);
// Ends number entry.
void CancelLfkNumberEntry();
// The engine language of a master-list row: the position of its language in the language list, 0
// when it is not there.
long GetLfkIndex(long row, const lfk::LfkMasterList& list);
// The key a choice of general setting 10, 11 or 12 gives at the main window's first activation: as
// the settings window gives it, except that row 12 gives 0 for a choice beyond "0" to "8".
long mainWindowSelectKeyOfChoice(long row, TextView choice);
// The three slots from general settings 10 to 12, as the main window's first activation sets them.
void SetLfkSelectKeysFromSettings();
// A select key pressed while another program holds it (a screenshot tool's Print Screen): the
// hooks saw it but could not keep it from that program. Told once a run, in a notice naming the
// select keys that serve without it.
void NoticeSelectKeyHeldElsewhere(long key);

} // namespace kv::typing
