// The key map of an LFK typed through a map file: the file's entries as two parallel arrays sorted
// by key, the first and last key for each first character, and the two-character beginnings of
// symbol keys that type a consonant (for the implicit-virama rule). The file format is described in
// lfk_map_format.md beside this file.
#pragma once

#include "base/text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kv::engine {

// The most entries a map file may hold: far beyond any real map, and a file with more is refused
// whole, so a damaged or runaway file never takes the memory or the map in force.
inline constexpr std::int32_t MaxMapEntries = 100000;
// The most of a map file that is read: room for MaxMapEntries entries of long keys and values,
// where the other data files hold a megabyte at most.
inline constexpr std::uintmax_t MapFileSizeLimit = std::uintmax_t{32} << 20;

// Rows 1..140 stand for the first characters of codes 33..172 of the system code page (row c - 32).
inline constexpr int MapIndexRows = 140;

struct LfkMap {
    // Slot 0 of both arrays holds a single space; slots 1..n the entries, sorted by key.
    std::vector<Text> MapKeys;
    std::vector<Text> MapValues;
    // Row r: the first and the last slot whose key begins with the character of code r + 32; 0, 0
    // when none. Row 0 is unused.
    std::array<std::array<std::int32_t, 2>, MapIndexRows + 1> MapFirstIndex{};
    // Row r: the symbol of code r + 32's two-character key beginnings that type a consonant.
    std::array<Text, MapIndexRows + 1> SymbolPrefixes;
};

// Every language but Tamil, Sanskrit and the three Dravidian languages shows a virama that ends a
// map output only once a consonant follows it.
inline bool holdsViramaBack(std::int16_t language) {
    return language == 1 || language < 0 || language > 5;
}

// "KorvelPlus-" + the key + ".xml".
Text lfkMapFileName(TextView lfk);

// The message that refuses a map file with more than MaxMapEntries entries.
Text tooManyMapEntriesMessage(TextView path);

// Sorts the keys ascending by UTF-16 code unit and moves the values along; high = 0 sorts the
// whole arrays.
void SortMapPairs(std::vector<Text>& keys, std::vector<Text>& values, std::int32_t low, std::int32_t high);

// The index row of a character: its code in the system code page minus 32, or 0 when the code is
// outside 33..172.
inline int mapIndexRowOf(char16_t c) {
    const int code = c < 0x80 ? c : unicodeToCp1252(c);
    return code >= 33 && code <= 172 ? code - 32 : 0;
}

} // namespace kv::engine
