#include "engine/map_transliteration.h"

#include "base/failure.h"
#include "core/unicode_helpers.h"
#include "engine/lfk_map.h"
#include "engine/phonetic_buffer.h"
#include "engine/script_tables.h"
#include "engine/typing_output.h"

#include <vector>

namespace kv::engine {

Text MapKeyBuffer;
std::int16_t RememberedStart = 0;
std::int16_t RememberedIndex = 0;
int SymbolPrefixPending = 0;

namespace {

// The screen text for the first k keys of the word is needed whole only for the newest k; of the
// others only their lengths. Keeping just those makes a long word cost memory in proportion to
// its length, not to its square.
Text outputText;                         // the text for the keys typed so far
std::vector<std::int32_t> outputLengths; // slot k: the length of the text for the first k keys

void clearOutputHistory() {
    outputText.clear();
    outputLengths.assign(1, 0);
    outputLengths.reserve(51);
}

bool isConsonantOfLanguage(char16_t c) {
    return (c >= ConsonantFirstCode && c <= ConsonantLastCode) ||
           (c >= NuktaFirstCode && c <= NuktaLastCode) || c == 0x09F0 || c == 0x09F1 || c == 0x0B71;
}

char16_t keyCharacter(std::uint16_t code) {
    return code <= 0xFF ? cp1252ToUnicode(static_cast<std::uint8_t>(code)) : static_cast<char16_t>(code);
}

// The slot whose key equals s, scanning the keys that begin with s's first character (from the
// remembered slot when s starts where the last match started). Keys that begin with s and are
// longer are counted in `longer`. 0 when none.
std::int16_t findKey(TextView s, int start, int& longer) {
    const int row = mapIndexRowOf(s[0]);
    if (row == 0) return 0;
    std::int32_t first = MapFirstIndex[row][0];
    const std::int32_t last = MapFirstIndex[row][1];
    if (first == 0) return 0;
    // A remembered slot from another map (loaded since) may lie outside this character's keys.
    if (start == RememberedStart && RememberedIndex >= first && RememberedIndex <= last)
        first = RememberedIndex;
    for (std::int32_t j = first; j <= last && j < static_cast<std::int32_t>(MapKeys.size()); ++j) {
        const Text& key = MapKeys[j];
        if (key.size() < s.size() || TextView(key).substr(0, s.size()) != s) continue;
        if (key.size() > s.size()) {
            ++longer;
            continue;
        }
        return static_cast<std::int16_t>(j);
    }
    return 0;
}

// A held virama comes back when the next output starts with a consonant; otherwise it stays off
// the screen and leaves the word's text too.
void ReleaseHeldVirama(const Text& value) {
    if (!holdsViramaBack(TypingLanguage) || ViramaHeld != 1) return;
    if (!value.empty() && isConsonantOfLanguage(value[0])) {
        SendBackspacesAndText(0, ViramaText);
    } else if (!outputText.empty() && outputText.back() == ViramaCode) {
        outputText.pop_back();
        outputLengths.back() = static_cast<std::int32_t>(outputText.size());
    }
}

// An output that ends in a virama shows without it until the next output says whether a
// consonant follows.
void HoldBackTrailingVirama() {
    if (!holdsViramaBack(TypingLanguage)) return;
    const char16_t c = outputText.empty() ? 0 : outputText.back();
    if (c != 0 && c == ViramaCode) {
        SendBackspacesAndText(1, Text());
        ViramaHeld = 1;
        return;
    }
    if (ViramaHeld == 1) SymbolPrefixPending = c >= 33 && c <= 126 && !SymbolPrefixes[c - 32].empty() ? 1 : 0;
    ViramaHeld = 0;
}

// The held virama and the symbol typed after it: the symbol began a consonant key, so the screen
// gets the virama back in front of the symbol.
void restoreSymbolPrefix(int start, int length) {
    if (!((start != 1 || length == 2) && SymbolPrefixPending == 1)) return;
    const TextView t = TextView(MapKeyBuffer).substr(MapKeyBuffer.size() - 2);
    const int row = mapIndexRowOf(t[0]);
    if (row != 0 && SymbolPrefixes[row].find(t) != Text::npos) SendBackspacesAndText(1, ViramaText + t[0]);
}

} // namespace

void TransliterateKeyByMap(std::uint16_t code) {
    if (outputLengths.empty()) clearOutputHistory();
    if (static_cast<int>(MapKeyBuffer.size()) >= MaxMapWordKeys) ResetMapKeyBuffer();
    const char16_t ch = keyCharacter(code);
    MapKeyBuffer += ch;
    int length = static_cast<int>(MapKeyBuffer.size());
    int longer = 0;
    int start = 1;
    std::int16_t slot = 0;
    while (start <= length) {
        slot = findKey(TextView(MapKeyBuffer).substr(start - 1), start, longer);
        if (slot != 0) break;
        if (start == RememberedStart) {
            if (longer == 0) {
                // Nothing is being built any more: the word starts again at the new character.
                MapKeyBuffer.assign(1, ch);
                length = 1;
                RememberedStart = 0;
                RememberedIndex = 0;
                clearOutputHistory();
                start = 1;
                continue;
            }
            start = length;
            continue;
        }
        ++start;
    }

    if (slot == 0) {
        // Nothing typed: the word's text stays, and so does a held virama (the next typed value
        // decides about it).
        outputLengths.push_back(static_cast<std::int32_t>(outputText.size()));
        return;
    }

    Text value = MapValues[slot];
    skipOnFailure([&] { ReleaseHeldVirama(value); });
    std::int16_t erase = 0;
    if (start < length) {
        const std::size_t before = static_cast<std::size_t>(outputLengths[start - 1]);
        const TextView old = before <= outputText.size() ? TextView(outputText).substr(before) : TextView();
        DiffAfterCommonPrefix(old, erase, value);
    }
    skipOnFailure([&] { restoreSymbolPrefix(start, length); });
    SendBackspacesAndText(erase, value);
    RememberedStart = static_cast<std::int16_t>(start);
    RememberedIndex = slot;

    const std::size_t kept = erase <= static_cast<int>(outputText.size()) ? outputText.size() - erase : 0;
    outputText.resize(kept);
    outputText += value;
    outputLengths.push_back(static_cast<std::int32_t>(outputText.size()));
    skipOnFailure([] { HoldBackTrailingVirama(); });
}

void ResetMapKeyBuffer() {
    SymbolPrefixPending = 0;
    ViramaHeld = 0;
    RememberedStart = 0;
    RememberedIndex = 0;
    MapKeyBuffer.clear();
    clearOutputHistory();
}

Text mapOutputText() {
    return outputText;
}

} // namespace kv::engine
