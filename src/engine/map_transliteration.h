// Typing through an LFK's key map, one key at a time: the keys typed since the last word break
// are kept, the longest tail of them that is a key of the map wins, and the screen is brought up
// to date by erasing only the characters that differ from what is already there. The keys and
// the output of the word are the engine's word state; TransliterationEngine::TransliterateKeyByMap
// and ResetMapKeyBuffer are the routines.
#pragma once

namespace kv::engine {

// The longest word the engine keeps: its positions are 16-bit.
inline constexpr int MaxMapWordKeys = 32767;

} // namespace kv::engine
