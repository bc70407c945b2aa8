// The extended and alternate mappings ("Xmods") of the built-in Tamil scheme, read from the user's
// Xmods file: alternate mappings give key sequences outputs of their own; extended mappings let a
// modifier key replace the Tamil letters at the end of the word. The file also names the modifier
// character, which sends the built-in Tamil LFK's letters to the Xmods scheme. The file's format
// is described in xmods_file.md.
#pragma once

#include "base/text.h"

#include <array>
#include <cstdint>
#include <utility>

namespace kv::engine {

inline constexpr TextView XmodsFillTag = u"XmodsFill";
inline constexpr int AltMappingSlots = 29;
inline constexpr int ExtendedColumns = 77; // base characters U+0B81..U+0BCD
inline constexpr int ExtendedPairsPerColumn = 50;

struct AltMapping {
    Text key;
    Text output;
    Text eraseCount; // an integer written as text
};

struct ExtendedColumn {
    int count = 0;
    std::array<std::pair<Text, Text>, ExtendedPairsPerColumn + 1> pairs; // 1..count: key, replacement
};

struct XmodsTables {
    // The modifier key's character code; 0 or less: none.
    std::int32_t ModifierChar = 0;
    std::array<AltMapping, AltMappingSlots + 1> AltMappings; // 1..29
    int AltMappingCount = 0;
    int AltMappingMaxKeyLength = 0;
    int EeMapped = 0;
    int OoMapped = 0;
    int AltMappingMatched = 0;
    std::array<ExtendedColumn, ExtendedColumns> ExtendedMappings;
    int ExtendedMappingMaxKeyLength = 0;
    int ExtendModsOn = 0;
};

class TransliterationEngine;

// "Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt" in the typing data folder.
Text xmodsFilePath();
// The alternate mappings of MatchAltMappings: the longest tail of the word's keys that a mapping
// names is replaced by its output; sets AltMappingMatched.
void applyAltMappings(TransliterationEngine& e);
// Replaces the end of the word by its extended mapping; applied becomes 1 when it did.
void ApplyExtendedModifier(TransliterationEngine& e, int& applied);

} // namespace kv::engine
