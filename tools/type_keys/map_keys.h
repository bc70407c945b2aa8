// type-keys through a map LFK: the LFK's map file from the data folder (or a map file named on the
// command line) and the keys as the keyboard hook's dispatcher hands them to the map engine.
#pragma once

#include "base/text.h"
#include "engine/transliteration_engine.h"

namespace kv::tools {

// Loads the map of the LFK (or the file, when one is named) with the LFK's engine language, the
// place of its language in the data folder's language list. False when the LFK has no map file.
bool startMapLfk(engine::TransliterationEngine& engine, const Text& lfk, const Text& mapFile);

// The first data file that typing through the LFK (or the map file, when one is named) needs and
// that cannot be read, with what is wrong with it in `fault`; empty when every one can be read.
Text unreadableDataFile(const Text& lfk, const Text& mapFile, Text& fault);

// One key: printable keys go to the map engine; a space or any other key ends the word and is typed
// as it is (the typing side types it, so it is no edit of the engine's).
engine::KeyEdits typeMapKey(engine::TransliterationEngine& engine, char16_t key);

} // namespace kv::tools
