// The key table of the legacy-font Tamil scheme, written once as data like the built-in scheme's
// (tamil_key_table.h). Each letter key has rows tried top to bottom; the first row whose tests all
// hold acts. The tests on the end of the word read what FindLastGlyph recognised there, as the
// Unicode character the glyph stands for; the actions type glyph strings of the tables in force
// (legacy_font_data.h), each first dropping what the action names from the end of the word.
#pragma once

#include "engine/key_conditions.h"

#include <array>
#include <vector>

namespace kv::engine {

// "Nu" is the system's prefix for the legacy-font Tamil scheme, its tables and its word state.

// A glyph string of the tables in force. Consonants and vowels are numbered as in the data file.
struct NuGlyph {
    enum Kind : unsigned char {
        None,
        Vowel,             // vowel n
        Consonant,         // consonant n with pulli
        Syllable,          // consonant n with vowel v (vowel 1: the bare consonant)
        PulliWithVowel,    // the consonant with pulli found last, with vowel v
        SyllableWithVowel, // the consonant of the syllable found last, with vowel v
        Aytham,
        Sri,
        Om,
        Number,    // number n (M then x, y or z)
        KeySymbol, // the symbol of the current key (M then a..w)
        Key1Digit, // the Tamil digit of the digit key before the current one
    };
    Kind kind = None;
    int n = 0;
    int v = 0;
};

// What a step drops from the end of the word before it types: `units` characters, then the glyph
// found last when `last` is set, then, when `before` names glyphs, the one of them the word then
// ends with (the first when it ends with none).
struct NuDrop {
    int units = 0;
    bool last = false;
    std::array<NuGlyph, 2> before = {};
};

enum class NuStep : unsigned char {
    Type,         // drop `drop`, + `glyph` (nothing for NuGlyph::None)
    SetRewritten, // the word's sign-rewritten mark := n
};

struct NuAction {
    NuStep step;
    NuGlyph glyph = {};
    NuDrop drop = {};
    int n = 0;
};

struct NuRow {
    std::vector<Condition> when; // all hold; empty for "otherwise"
    std::vector<NuAction> then;  // empty: the key types nothing
};

struct NuKeyRules {
    bool sRuleFirst = false; // a preceding s's ச் becomes ஸ் before the rows are tried
    std::vector<NuRow> rows;
};

// The rules for each character code below 128; keys without rules type nothing.
using NuKeyTable = std::array<NuKeyRules, 128>;
const NuKeyTable& nuKeyTable();

} // namespace kv::engine
