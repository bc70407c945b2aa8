// The built-in Tamil phonetic scheme: one Latin letter key at a time becomes Unicode Tamil, decided
// from the key, the word typed so far and the keys that typed it. ProcessTamilKeyExcel types the
// same Tamil for spreadsheet cells, where one backspace erases a consonant with its sign.
#pragma once

#include "base/text.h"
#include "engine/tamil_key_table.h"

#include <vector>

namespace kv::engine {

class TransliterationEngine;

inline constexpr TextView TamilSchemeTag = u"Indian Languages - Direct Typing - Tamil (Ext.)";
inline constexpr TextView TamilSchemeExcelTag = u"Indian Languages - Direct Typing - Tamil (Ext., Excel)";

void ProcessTamilKey(TransliterationEngine& e, char16_t key);
void ProcessTamilKeyExcel(TransliterationEngine& e, char16_t key);

// What a key sees when it arrives.
struct KeyContext {
    char16_t last = 0;
    char16_t base = 0;
    Text p; // the character before the last one, empty when the word is shorter
    int count = 0;
};

// A variant over the same key table (the Xmods and copy-paste variants): which keys run
// MatchAltMappings first, what it does before the rows, rows of its own tried ahead of the table's,
// and steps it runs its own way. A variant works on the engine it is made for.
class TamilSchemeVariant {
  public:
    virtual ~TamilSchemeVariant() = default;
    virtual bool callsMatchAlt(char16_t /*key*/, bool tableSays) { return tableSays; }
    // True when the key is done.
    virtual bool actsBeforeRows(char16_t /*key*/, const KeyContext& /*ctx*/) { return false; }
    virtual const std::vector<Row>& rowsBefore(char16_t /*key*/) {
        static const std::vector<Row> none;
        return none;
    }
    // True when the variant ran the step.
    virtual bool runStep(const Action& /*a*/, const KeyContext& /*ctx*/) { return false; }
};
// The plain scheme as the variant changes it; a failure is reported with `tag`.
void processTamilKeyVariant(TransliterationEngine& e, char16_t key, TamilSchemeVariant& variant,
                            TextView tag);

// Retypes the ச் of a preceding s as ஸ் (by screen units in spreadsheet mode).
void MatchAltMappings(TransliterationEngine& e);
// The middle step of the Sri sequence: ZWNJ with option 11, else ஶ் for ஸ் with option 14.
void EmitSriVariant(TransliterationEngine& e);

} // namespace kv::engine
