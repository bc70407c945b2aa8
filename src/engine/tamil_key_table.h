// The key table of the built-in Tamil phonetic scheme, written once as data. Each letter key has
// rows tried top to bottom; the first row whose tests all hold acts. The actions are steps over
// the word ("add a consonant", "replace the last sign", "the Sri sequence"); how each step turns
// into emitter calls is the scheme variant's business, so the variants share this one table.
#pragma once

#include "base/text.h"
#include "engine/key_conditions.h"

#include <array>
#include <string_view>
#include <vector>

namespace kv::engine {

enum class Step : unsigned char {
    AddConsonant, // + consonant n
    AddVowel,     // + vowel n
    AddSign,      // + sign n
    AddZwj,
    AddZwnj,
    ReplaceConsonant, // drop `drop`, + consonant n
    ReplaceVowel,     // drop `drop`, + vowel n (independent vowels; the spreadsheet keeps the full erase)
    ReplaceMark,      // drop the final sign or virama, + sign n (a new sign on a syllable on screen)
    ReplaceSignWhole, // drop `drop`, + sign n, erasing in full in every variant (the OM rows)
    ReplaceSignUnits, // drop `drop`, + sign n, erasing by screen units in the spreadsheet (ph)
    ReplaceText,      // drop `drop`, + `text`
    ReplaceWithTamilDigit, // drop 1, + the Tamil digit of the previous key
    Erase,                 // drop `drop`, erasing in full in every variant
    EraseUnits,            // drop `drop`, erasing by screen units in the spreadsheet (ksh rows)
    DropVirama,            // a after the virama: the consonant keeps its inherent a
    YaAfterI,              // a after the I sign
    OAfterIOrE,            // o and O after the I or E sign
    EarAfterRewrite,       // r after "ea" rewrote the E sign
    SriSequence,
    SetSignRewritten,
};

struct Action {
    Step step;
    int n = 0;
    int drop = 0;
    const Text* text = nullptr;
};

struct Row {
    std::vector<Condition> when; // all hold; empty for "otherwise"
    std::vector<Action> then;    // empty: the key types nothing
};

struct KeyRules {
    bool matchAltFirst = false; // consonant keys retype a preceding s first
    std::vector<Row> rows;
};

// The rules for each character code below 128; keys without rules type nothing.
using TamilKeyTable = std::array<KeyRules, 128>;
const TamilKeyTable& tamilKeyTable();

} // namespace kv::engine
