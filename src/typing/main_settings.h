// The typing settings file "Settings.txt": the typing main window's own keys come first (the keys
// before "TopTool Fixed"; the general settings that follow belong to the settings window). Both
// owners read the file fresh and rewrite it whole, so either can write in turn.
#pragma once

#include "base/text.h"

namespace kv::typing {

// "Settings.txt" in the typing data folder.
Text typingSettingsPath();
// Reads the file fresh, puts the value after the key's first key line and rewrites the whole file
// as UTF-16LE with a mark (also when the key is missing: nothing is added). A key line without a
// value line fails "Subscript out of range" and nothing is written; a file that cannot be read is
// left as it is.
void writeMainSettingFile(TextView path, TextView key, TextView value);

} // namespace kv::typing
