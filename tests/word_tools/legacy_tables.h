// The shipped conversion tables run as the plain-text conversion runs them, and legacy text as
// its bytes.
#pragma once

#include "base/text.h"
#include "word_tools/conversion_tables.h"
#include "word_tools/legacy_bytes.h"
#include "word_tools/plain_rule_run.h"
#include "word_tools/rule_table.h"

#include <string>

namespace kv::wordtools::test {

inline constexpr int TsciiIndex = 1;
inline constexpr int TamIndex = 2;
inline constexpr int BaminiIndex = 3;
inline constexpr int VanavilIndex = 4;
inline constexpr int TabIndex = 5;
inline constexpr int ShippedEncodings[] = {TsciiIndex, TamIndex, BaminiIndex, VanavilIndex, TabIndex};

inline Text shippedTable(long id) {
    Text text;
    LoadConversionTable(id, ConversionTableType, text);
    return text;
}

// Every rule of the table, the vowel-sign tail included.
inline Text convertPlain(long id, RuleSide side, Text text) {
    PlainRuleRun(ParseRuleTable(shippedTable(id), side, RuleMode::Plain, true)).apply(text);
    return text;
}

inline Text toLegacy(int encoding, TextView unicode, bool newForm = true) {
    return convertPlain(fromUnicodeTableId(encoding, newForm), RuleSide::FromUnicode, Text(unicode));
}
inline Text fromLegacy(int encoding, TextView legacy, bool decorative = true) {
    return convertPlain(towardUnicodeTableId(encoding, decorative), RuleSide::TowardUnicode, Text(legacy));
}

// Legacy text as the bytes a font reads: each Windows-1252 character as its byte.
inline Text charactersOf(const std::string& bytes) {
    return legacyBytesToText(bytes);
}

} // namespace kv::wordtools::test
