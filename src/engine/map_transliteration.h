// Typing through an LFK's key map, one key at a time: the keys typed since the last word break
// are kept, the longest tail of them that is a key of the map wins, and the screen is brought up
// to date by erasing only the characters that differ from what is already there.
#pragma once

#include "base/text.h"

#include <cstdint>

namespace kv::engine {

// The characters typed since the last reset.
extern Text MapKeyBuffer;
// Where the last match began in MapKeyBuffer (1-based) and the map slot it matched; 0 when none.
extern std::int16_t RememberedStart;
extern std::int16_t RememberedIndex;
// A virama was dropped after an output that ended in a symbol which begins a consonant key.
extern int SymbolPrefixPending;

// The longest word the engine keeps: its positions are 16-bit.
inline constexpr int MaxMapWordKeys = 32767;

// One keystroke: `code` is the character's code in the system code page.
void TransliterateKeyByMap(std::uint16_t code);
// Ends the word: the next key starts a new one. A held virama is not typed back.
void ResetMapKeyBuffer();

// What the engine takes to be on screen for the whole word (the held virama included).
Text mapOutputText();

} // namespace kv::engine
