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

// A folder inside the data folder as the program's texts name it: from the data folder's own name
// on ("Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/"), not where the program happens to be installed.
// A folder elsewhere is named whole.
Text shownDataFolder(TextView folder);

// DodirerFolder, or the folder it will be set to when a store window is created before the main
// window has set it (a path relative to the working folder would read the wrong files).
Text dodirerFolder();

} // namespace kv
