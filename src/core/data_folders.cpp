#include "core/data_folders.h"

#include "core/app_paths.h"
#include "core/keyed_settings.h"

namespace kv {

Text RizuFolder;
Text DodirerFolder;
Text TypingDataFolder;
Text LfkMapFolder;

void SetTypingDataFolders() {
    RizuFolder = rizuFolder();
    DodirerFolder = GetBaseFolder(DodirerFolderName);
    TypingDataFolder = GetBaseFolder(TypingDataFolderName);
    LfkMapFolder = TypingDataFolder + u"koLFKs-txts-xmls/";
}

Text dodirerFolder() {
    return DodirerFolder.empty() ? GetBaseFolder(DodirerFolderName) : DodirerFolder;
}

} // namespace kv
