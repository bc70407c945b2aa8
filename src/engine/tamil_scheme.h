// The built-in Tamil phonetic scheme: one Latin letter key at a time becomes Unicode Tamil, decided
// from the key, the word typed so far and the keys that typed it. ProcessTamilKeyExcel types the
// same Tamil for spreadsheet cells, where one backspace erases a consonant with its sign.
#pragma once

#include "core/text.h"

namespace kv::engine {

inline constexpr TextView TamilSchemeTag = u"Indian Languages - Direct Typing - Tamil (Ext.)";
inline constexpr TextView TamilSchemeExcelTag = u"Indian Languages - Direct Typing - Tamil (Ext., Excel)";

void ProcessTamilKey(char16_t key);
void ProcessTamilKeyExcel(char16_t key);

// The n keys typed before the current one, oldest first.
Text LastKeys(int n);
// True when the key before the previous one closed an "nH".
bool PrecededByNH();
// Retypes the ச் of a preceding s as ஸ் (by screen units in spreadsheet mode).
void MatchAltMappings();
// The middle step of the Sri sequence: ZWNJ with option 11, else ஶ் for ஸ் with option 14.
void EmitSriVariant();

} // namespace kv::engine
