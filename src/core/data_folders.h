// The typing application's data folder paths, set by the typing main window's load step and read by
// the store windows. Each ends in "/".
#pragma once

#include "base/text.h"

namespace kv {

extern Text RizuFolder;       // program folder + "/Rizu/"
extern Text DodirerFolder;    // RizuFolder + "dodirer/"
extern Text TypingDataFolder; // RizuFolder + "Dored Edivuv Edori/"
extern Text LfkMapFolder;     // TypingDataFolder + "koLFKs-txts-xmls/"

// Sets the four paths from the program folder.
void SetTypingDataFolders();

// DodirerFolder, or the folder it will be set to when a store window is created before the main
// window has set it (a path relative to the working folder would read the wrong files).
Text dodirerFolder();

} // namespace kv
