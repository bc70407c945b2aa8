// How keys reach the phonetic Tamil schemes: letters go to the scheme of the current LFK and mode,
// digits, periods and backquotes are kept in the word, a space or any other key ends the word.
#pragma once

#include <cstdint>

namespace kv::engine {

// Alternates on consecutive digit, period and backquote keys of ProcessPhoneticKey.
extern int DigitKeyToggle;

// Keys from the keyboard hook's dispatcher and the auto transliterator.
void ProcessPhoneticKey(std::uint16_t code);
// Keys from the tool windows that type digits and periods through the engine.
void ProcessPhoneticKeyDirect(std::uint16_t code);
// A letter A..Z or a..z: chooses the Tamil scheme.
void DispatchTamilScheme(std::uint16_t code);

} // namespace kv::engine
