// The tests of the key tables' rows (tamil_key_table.h, legacy_font_key_table.h): a row acts when
// all of its conditions hold. The tests on the end of the word are each scheme's own reading of
// what it typed; the tests on the keys typed and on the options read the same in every scheme.
#pragma once

#include "engine/transliteration_engine.h"

#include <string_view>

namespace kv::engine {

enum class Test : unsigned char {
    // The end of the word, as the scheme reads it.
    LastIsVirama,    // the word ends with the virama
    LastIsConsonant, // the word ends with a consonant carrying its inherent vowel
    LastIn,          // the last character is one of `chars`
    BaseIn,          // the word ends with the virama after one of `chars`
    LastIsSri,       // the word ends with the Sri ligature (a glyph of its own in the legacy fonts)
    // The keys typed and the options.
    Key1In, // the key before the current one is one of `chars` (NUL: no key)
    Key2In,
    Key3In,
    Key1IsDigit,
    LastKeysAre, // the last `n` keys are one of the '|'-separated `chars`
    CountAbove2, // the current key is the third or later of the word
    OptionOn,    // scheme option `n`
    TamilNumeralsOn,
    SilentHOn,
    PrecededByNH,
    SignRewritten,
};

struct Condition {
    Test test;
    std::u16string_view chars = {};
    int n = 0;
};

// The n keys typed before the current one, oldest first.
Text LastKeys(const TransliterationEngine& e, int n);
// True when the key before the previous one closed an "nH".
bool PrecededByNH(const TransliterationEngine& e);
// True when the last n keys are one of the '|'-separated alternatives.
bool lastKeysAre(const TransliterationEngine& e, int n, std::u16string_view alternatives);

// The key in a slot of the word (NUL for an empty slot).
inline char16_t keyAt(const TransliterationEngine& e, int slot) {
    const Text& k = e.word.PhoneticKeys.at(slot);
    return k.empty() ? 0 : k.front();
}

// A test on the keys typed, the current one in slot `count`, or on the options; false for a test on
// the end of the word. Inline: the schemes ask it several times a key.
[[gnu::always_inline]] inline bool keyTestHolds(const TransliterationEngine& e, const Condition& c,
                                                int count) {
    switch (c.test) {
    case Test::Key1In:
        return c.chars.find(keyAt(e, count - 1)) != std::u16string_view::npos;
    case Test::Key2In:
        return c.chars.find(keyAt(e, count - 2)) != std::u16string_view::npos;
    case Test::Key3In:
        return c.chars.find(keyAt(e, count - 3)) != std::u16string_view::npos;
    case Test::Key1IsDigit: {
        const char16_t k = keyAt(e, count - 1);
        return k >= u'0' && k <= u'9';
    }
    case Test::LastKeysAre:
        return lastKeysAre(e, c.n, c.chars);
    case Test::CountAbove2:
        return count > 2;
    case Test::OptionOn:
        return e.options.IsSchemeOptionOn(c.n) == 1;
    case Test::TamilNumeralsOn:
        return e.options.tamilNumeralsOn();
    case Test::SilentHOn:
        return e.options.silentHOn();
    case Test::PrecededByNH:
        return PrecededByNH(e);
    case Test::SignRewritten:
        return e.word.SignRewrittenFlag != 0;
    default:
        return false;
    }
}

// The words the tables' rows are written in, one row to a line.
// clang-format off
namespace rows {
inline Condition virama() { return {Test::LastIsVirama}; }
inline Condition consonant() { return {Test::LastIsConsonant}; }
inline Condition last(std::u16string_view cs) { return {Test::LastIn, cs}; }
inline Condition base(std::u16string_view cs) { return {Test::BaseIn, cs}; }
inline Condition sri() { return {Test::LastIsSri}; }
inline Condition k1(std::u16string_view keys) { return {Test::Key1In, keys}; }
inline Condition k2(std::u16string_view keys) { return {Test::Key2In, keys}; }
inline Condition k3(std::u16string_view keys) { return {Test::Key3In, keys}; }
inline Condition k1Digit() { return {Test::Key1IsDigit}; }
inline Condition lastKeys(int n, std::u16string_view keys) { return {Test::LastKeysAre, keys, n}; }
inline Condition countAbove2() { return {Test::CountAbove2}; }
inline Condition option(int n) { return {Test::OptionOn, {}, n}; }
inline Condition numerals() { return {Test::TamilNumeralsOn}; }
inline Condition silentH() { return {Test::SilentHOn}; }
inline Condition nh() { return {Test::PrecededByNH}; }
inline Condition rewritten() { return {Test::SignRewritten}; }
// clang-format on
} // namespace rows

} // namespace kv::engine
