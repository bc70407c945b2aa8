// The word being typed: what the phonetic schemes have typed for it and the keys that typed it,
// the legacy-font scheme's reading of its end, and the map engine's keys and output. Every scheme
// reads and changes it through the engine that owns it.
#pragma once

#include "base/text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kv::engine {

// Key slots -5..100. The five slots before the first are never written, so a scheme may look back
// past the start of a word and read empty keys; reading any slot outside the range gives empty
// (slot -5's, always empty).
class PhoneticKeySlots {
  public:
    static constexpr int First = -5;
    static constexpr int Last = 100;

    // Empty for a slot outside -5..100 (read for every key: inline).
    const Text& at(int slot) const {
        return slot < First || slot > Last ? slots_[0] : slots_[static_cast<std::size_t>(slot - First)];
    }
    // Stores into slot 1..100; any other slot stores nothing.
    void store(int slot, TextView key);
    void clear();

  private:
    std::array<Text, Last - First + 1> slots_;
    int highest_ = 0; // no slot above it holds a key (a word clears only what it used)
};

struct WordState {
    Text PhoneticOutBuffer;
    PhoneticKeySlots PhoneticKeys;
    std::int16_t PhoneticKeyCount = 0;
    int ViramaHeld = 0;
    std::int16_t SignRewrittenFlag = 0;
    // "Nu" names the legacy-font scheme: what FindLastGlyph recognised at the end of the word.
    std::int16_t NuLastConsonant = 0;
    std::int16_t NuLastVowel = 0;
    std::int16_t NuLastGridRow = 0;
    std::int16_t NuLastGridColumn = 0;
    // Alternates on consecutive digit, period and backquote keys of ProcessPhoneticKey.
    int DigitKeyToggle = 0;

    // The map engine's word: the characters typed since the last reset, where the last match
    // began in MapKeyBuffer (1-based) and the map slot it matched (0 when none), and whether a
    // virama was dropped after an output that ended in a symbol which begins a consonant key.
    Text MapKeyBuffer;
    std::int16_t RememberedStart = 0;
    std::int32_t RememberedIndex = 0;
    int SymbolPrefixPending = 0;
    // The screen text for the first k keys of the map word is needed whole only for the newest k;
    // of the others only their lengths. Keeping just those makes a long word cost memory in
    // proportion to its length, not to its square.
    Text mapOutputText;                         // the text for the keys typed so far
    std::vector<std::int32_t> mapOutputLengths; // slot k: the length of the text for the first k keys

    // Counts one more key of the word and stores it (a count above 100 stores nothing).
    void recordKey(char16_t key);
};

} // namespace kv::engine
