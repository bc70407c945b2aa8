// The legacy-font Tamil scheme: the built-in scheme's key conventions, typed as glyph strings of a
// legacy Tamil font encoding (the tables of legacy_font_data.h). What was typed before is
// recognised by matching those strings against the end of the word.
#pragma once

#include "base/text.h"

#include <cstdint>

namespace kv::engine {

class TransliterationEngine;

inline constexpr TextView NuSchemeTag = u"Indian Languages - Tamil NU - All";
inline constexpr TextView FindLastGlyphTag = u"FT-Lasts";

// Context codes: what the glyph at the end of the word stands for. Vowels and syllables give the
// Unicode character of their vowel or sign (the engine's code tables), a bare consonant U+0B95,
// a consonant with pulli the pulli U+0BCD; the Sri ligature has a code of its own.
inline constexpr int NuBareConsonantContext = 2965;
inline constexpr int NuPulliContext = 3021;
inline constexpr int NuSriContext = 12021;

struct LastGlyph {
    int context = 0; // 0, NuPulliContext, a vowel code, a sign code or NuSriContext
    int length = 0;  // characters of the recognised glyph
};

// Fills the engine's code tables (TransliterationEngine::SetTypingLanguageNU does so too).
void InitNuCodeTables(TransliterationEngine& e);

// One letter key (ANSI code); any other code is recorded as a key and types nothing.
void ProcessNuKey(TransliterationEngine& e, std::uint16_t key);

// Recognises the glyph at the end of the word and sets the context indexes of the word state.
LastGlyph FindLastGlyph(TransliterationEngine& e);
// The s-rule: the ச் that a preceding "s" typed becomes ஸ். True when it replaced it.
bool NuReplacePrecedingS(TransliterationEngine& e);

void NuEmitVowel(TransliterationEngine& e, int v);
void NuEmitVowelReplacing(TransliterationEngine& e, int v, int n);
void NuEmitConsonant(TransliterationEngine& e, int c);
void NuEmitConsonantReplacing(TransliterationEngine& e, int c, int n);
void NuEmitSyllable(TransliterationEngine& e, int c, int v);
void NuEmitSyllableReplacing(TransliterationEngine& e, int c, int v, int n);
void NuEmitText(TransliterationEngine& e, const Text& text);
void NuEmitTextReplacing(TransliterationEngine& e, const Text& text, int n);

} // namespace kv::engine
