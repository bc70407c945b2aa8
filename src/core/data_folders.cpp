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

Text shownDataFolder(TextView folder) {
    const Text rizu = rizuFolder();
    if (!startsWith(folder, rizu)) return Text(folder);
    return Text(u"Rizu/") + Text(folder.substr(rizu.size()));
}

Text dodirerFolder() {
    return DodirerFolder.empty() ? GetBaseFolder(DodirerFolderName) : DodirerFolder;
}

} // namespace kv
