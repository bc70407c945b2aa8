// The letter tables of reverse transliteration (Unicode Tamil to Tanglish): the letters the engine
// matches, the Latin spellings it writes, the previous-syllable contexts that choose how the five
// hard consonants are spelled, and the word-boundary test.
#pragma once

#include "base/text.h"

#include <array>
#include <cstddef>
#include <unordered_map>

namespace kv::translit {

// The resource of the context table and of the word dictionary (type "ROVASH").
inline constexpr char16_t ReverseTableType[] = u"ROVASH";
inline constexpr long SyllableContextsId = 102;
inline constexpr long WordDictionaryId = 103;

inline constexpr std::size_t VowelCount = 13;     // v = 0 (AAYTHAM) to 12; v = 1 is the inherent a
inline constexpr std::size_t ConsonantCount = 24; // m = 1 to 24 selects entry m - 1
inline constexpr std::size_t SignRows = 12;       // row 0 bare, rows 1 to 11 with a vowel sign
inline constexpr std::size_t ContextBlockSize = 13;

struct ReverseTables {
    std::array<Text, VowelCount> VowelLetters;
    std::array<Text, VowelCount> VowelSpellings;
    std::array<Text, ConsonantCount> ConsonantsWithPulli;
    std::array<Text, ConsonantCount> ConsonantSpellings;
    // Cell (r, m) at r * 24 + (m - 1).
    std::array<Text, SignRows * ConsonantCount> SyllableGrid;
    std::array<Text, 8> SignNames; // U+0BF3 to U+0BFA
    Text SriLigature;
    // Syllable -> at least 65 letters in five blocks of 13 (KA, CA, TTA, TA, PA).
    std::unordered_map<Text, Text> SyllableContexts;
};

// Builds SriLigature, VowelLetters, ConsonantsWithPulli and SyllableGrid. A failure reports "SACU";
// what was built before it stays.
void setAllCharsUnicode(ReverseTables& tables);
// Fills ConsonantSpellings, VowelSpellings and SignNames (a failing step is skipped).
void rtspeech(ReverseTables& tables);
// A new context table from resource "ROVASH" 102: lines split at CR LF, each a key, a space and its
// value. A line without a space or a repeated key ends the load with "RT-sk" (the lines before it
// stay); a resource that cannot be loaded gives an empty table (the loader reports it).
void LoadSyllableContexts(ReverseTables& tables);
// The same from a table text (an empty text gives no lines).
void loadSyllableContextsFrom(ReverseTables& tables, TextView tableText);

// The window's load order: setAllCharsUnicode, rtspeech, LoadSyllableContexts.
ReverseTables loadReverseTables();

// Tab, LF, CR, 32 to 64, 91 to 96 and 123 to 126.
bool IsWordBoundaryChar(const char16_t& code);

} // namespace kv::translit
