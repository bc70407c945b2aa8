// How keys reach the phonetic Tamil schemes: letters go to the scheme of the current LFK and mode,
// digits, periods and backquotes are kept in the word, a space or any other key ends the word.
// The entries are TransliterationEngine::ProcessPhoneticKey and ProcessPhoneticKeyDirect.
#pragma once

#include <cstdint>

namespace kv::engine {

class TransliterationEngine;

// A letter A..Z or a..z: chooses the Tamil scheme.
void DispatchTamilScheme(TransliterationEngine& e, std::uint16_t code);

} // namespace kv::engine
