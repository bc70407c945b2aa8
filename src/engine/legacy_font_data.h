// The glyph tables of the legacy-font Tamil LFKs: for one legacy font encoding, the string that
// draws every Tamil vowel, consonant with pulli and consonant-vowel syllable, a few signs, and the
// numeric keypad's remapping. The legacy-font scheme types nothing but strings from these tables.
// The data file's format is described in legacy_font_data.md.
#pragma once

#include "base/text.h"

#include <array>
#include <vector>

namespace kv::engine {

// "Nu" is the system's prefix for the legacy-font Tamil scheme: its tables, routines and word state.

inline constexpr int NuVowelCount = 12; // அ ஆ இ ஈ உ ஊ எ ஏ ஐ ஒ ஓ ஔ
inline constexpr int NuConsonantCount = 24; // க ங ச ஞ ட ண த ந ப ம ய ர ல வ ழ ள ற ன ஜ ஷ ஸ ஹ க்ஷ ஶ
inline constexpr int NuDigitCount = 10;
inline constexpr int NuNumberCount = 3;  // typed for M followed by x, y, z
inline constexpr int NuSymbolCount = 23; // typed for M followed by a..w
inline constexpr int NuRemapLastCode = 126;

// Every index is the one the data file and the scheme use: vowels 1..12, consonants 1..24,
// syllables [consonant][vowel] (vowel 1 is the bare consonant), digits 0..9, numbers 1..3,
// symbols 1..23, remap codes 1..126. Slot 0 of the 1-based tables stays empty.
struct NuGlyphTables {
    Text NuAythamGlyph;
    std::array<Text, NuVowelCount + 1> NuVowelGlyphs;
    std::array<Text, NuConsonantCount + 1> NuConsonantGlyphs;
    std::array<std::array<Text, NuVowelCount + 1>, NuConsonantCount + 1> NuSyllableGlyphs;
    Text NuSriGlyph;
    std::array<Text, NuDigitCount> NuDigitGlyphs;
    std::array<Text, NuNumberCount + 1> NuNumberGlyphs;
    std::array<Text, NuSymbolCount + 1> NuSymbolGlyphs;
    Text NuOmGlyph;
    // The ANSI code typed for a keypad key's character code; 0 types nothing.
    std::array<int, NuRemapLastCode + 1> NuKeyRemap{};
    // The length shared by the vowel glyphs, consonants 1..18 and consonants 19..24 (0: they differ).
    std::array<int, 3> NuCommonLengths{};
};

// What one engine holds for the legacy-font scheme: the glyph tables in force (all empty until the
// first load that succeeds), and the context codes of the twelve vowels (1..12) and of the bare
// consonant followed by the eleven vowel signs (1..12), slot 0 unused.
struct LegacyFontTables {
    NuGlyphTables glyphs;
    std::array<int, 13> NuVowelCodes{};
    std::array<int, 13> NuSignCodes{};
};

// Loads the data file of a legacy-font LFK. The file is read into fresh tables, which replace
// `inForce` only when the whole file is in order; otherwise a message names the file (and the
// record that failed) and the tables in force stay.
void loadNuDataFile(TextView path, NuGlyphTables& inForce);

// The texts trimmed of spaces at both ends, without those left empty.
std::vector<Text> CompactLines(const std::vector<Text>& texts);

// The texts of the two messages of a file that is not in order.
Text nuSingleRecordMessage(TextView path);
Text nuRecordFailureMessage(TextView path, int record);

} // namespace kv::engine
