#include "map_keys.h"

#include "base/text_file.h"
#include "core/data_folders.h"
#include "core/list_search.h"
#include "core/unreadable_files.h"
#include "engine/lfk_map.h"

namespace kv::tools {

namespace {

// The language part of an LFK key, or of a map file's name "KorvelPlus-" + key + ".xml".
Text languageOf(TextView lfkOrFile) {
    Text name = FileNameOfPath(lfkOrFile);
    if (startsWith(name, u"KorvelPlus-")) name = name.substr(11);
    return name.substr(0, name.find(u'-'));
}

Text langNamesPath() {
    return TypingDataFolder + u"inps/LangNames.txt";
}

std::int16_t languageIndex(TextView language) {
    const Text names = readDataFileText(langNamesPath()).text;
    const int index = names.empty() ? -1 : findItemExact(splitLines(names), language);
    // A language the list does not hold types as Hindi's does.
    return static_cast<std::int16_t>(index < 0 ? 1 : index);
}

} // namespace

Text unreadableDataFile(const Text& lfk, const Text& mapFile, Text& fault) {
    SetTypingDataFolders();
    const Text mapPath = LfkMapFolder + engine::lfkMapFileName(lfk);
    const Text dataPath = LfkMapFolder + u"KorvelPlus-" + lfk + u".txt";
    // A map LFK needs its map and the language list; a legacy-font Tamil LFK its data file.
    const bool byMap =
        !mapFile.empty() || fileExists(mapPath) || !(fileExists(dataPath) || startsWith(lfk, u"Tamil-"));
    for (const Text& path : byMap ? std::vector<Text>{mapFile.empty() ? mapPath : mapFile, langNamesPath()}
                                  : std::vector<Text>{dataPath}) {
        std::string bytes;
        const bool map = byMap && path != langNamesPath();
        fault = readDataFileBytes(path, map ? engine::MapFileSizeLimit : DataFileSizeLimit, bytes);
        if (!fault.empty()) return path;
    }
    return Text();
}

bool startMapLfk(engine::TransliterationEngine& engine, const Text& lfk, const Text& mapFile) {
    SetTypingDataFolders();
    const Text path = mapFile.empty() ? LfkMapFolder + engine::lfkMapFileName(lfk) : mapFile;
    if (!fileExists(path)) return false;
    engine.SetTypingLanguage(languageIndex(languageOf(mapFile.empty() ? lfk : mapFile)));
    engine.loadLfkMapFile(path);
    return true;
}

engine::KeyEdits typeMapKey(engine::TransliterationEngine& engine, char16_t key) {
    if (key > u' ' && key < 0x7F) return engine.TransliterateKeyByMap(key);
    engine.ResetMapKeyBuffer();
    return {};
}

} // namespace kv::tools
