// The legacy-font Tamil scheme: the built-in scheme's key conventions, typed as glyph strings of a
// legacy Tamil font encoding (the tables of legacy_font_data.h). What was typed before is
// recognised by matching those strings against the end of the word.
#pragma once

#include "base/text.h"

#include <array>
#include <cstdint>

namespace kv::engine {

inline constexpr TextView NuSchemeTag = u"Indian Languages - Tamil NU - All";
inline constexpr TextView FindLastGlyphTag = u"FT-Lasts";

// Context codes: the word ends in a consonant with pulli, in the Sri ligature, or nothing known.
inline constexpr int NuPulliContext = 3021;
inline constexpr int NuSriContext = 12021;

// Code points of the twelve vowels (1..12), and of the bare consonant followed by the eleven vowel
// signs (1..12); slot 0 unused.
extern std::array<int, 13> NuVowelCodes;
extern std::array<int, 13> NuSignCodes;

struct LastGlyph {
    int context = 0; // 0, NuPulliContext, a vowel code, a sign code or NuSriContext
    int length = 0;  // characters of the recognised glyph
};

// Sets the language and starts a new word, keeping the script tables; fills the code tables.
void SetTypingLanguageNU(std::int16_t language);
void InitNuCodeTables();

// One letter key (ANSI code); any other code is recorded as a key and types nothing.
void ProcessNuKey(std::uint16_t key);

// Recognises the glyph at the end of the word and sets the context indexes of the word state.
LastGlyph FindLastGlyph();
// The s-rule: the ச் that a preceding "s" typed becomes ஸ். True when it replaced it.
bool NuReplacePrecedingS();

void NuEmitVowel(int v);
void NuEmitVowelReplacing(int v, int n);
void NuEmitConsonant(int c);
void NuEmitConsonantReplacing(int c, int n);
void NuEmitSyllable(int c, int v);
void NuEmitSyllableReplacing(int c, int v, int n);
void NuEmitText(const Text& text);
void NuEmitTextReplacing(const Text& text, int n);

} // namespace kv::engine
