// The converter's rule tables: an ordered list of find-and-replace rules in one text, the
// placeholder characters they use, and the parse every conversion runs before it touches a
// document (format: rule_table_format.md).
#pragma once

#include "base/text.h"

#include <map>
#include <vector>

namespace kv::wordtools {

// A table converts legacy-font glyph codes to Unicode Tamil, or the reverse.
enum class RuleSide { TowardUnicode, FromUnicode };
// Formatted: the rules run as Word finds and replacements. Plain: as text replacement on a string.
enum class RuleMode { Formatted, Plain };

inline constexpr char16_t FirstPlaceholder = 0x0226;
inline constexpr char16_t LastPlaceholder = 0x0253;
// The placeholders of the typographic quotes, in a table's order: ‘ ’ “ ”.
inline constexpr char16_t OpeningSinglePlaceholder = 0x0250;
inline constexpr char16_t ClosingSinglePlaceholder = 0x0251;
inline constexpr char16_t OpeningDoublePlaceholder = 0x0252;
inline constexpr char16_t ClosingDoublePlaceholder = 0x0253;

// Line numbers as decimal text, each with the find text of its line.
using KeyedCollection = std::map<Text, Text>;

struct ParsedRuleTable {
    std::vector<Text> Finds;
    std::vector<Text> Replacements;
    long BlockStart = -1; // -1: no placeholder block
    long BlockEnd = -1;
    long QuoteStart = -1; // toward Unicode: the first line whose replacement is a quote placeholder
    std::vector<long> WildcardRules; // ascending
    long TailStart = -1;             // -1: no vowel-sign tail
    // The last line run: before the tail unless it was asked for, or unless no sign glyph of the tail
    // is ASCII (toward Unicode: then no English text or fill-in blank can hold one).
    long LastRule = -1;
    KeyedCollection StraightQuoteLines; // toward Unicode only
    // Toward Unicode: the tail's lines whose find text begins with Tamil, ascending. They find a
    // letter that an earlier line wrote (a sign glyph after its consonant), in the font it was given.
    std::vector<long> ConvertedFindRules;
    // From Unicode: the lines before the first whose find text holds Tamil (the quotes, and
    // punctuation an encoding draws as other glyphs), which convert only the punctuation of Tamil
    // words; 0 when no line finds Tamil (the quote button's rule).
    long PunctuationLines = 0;

    bool hasBlock() const { return BlockStart >= 0; }
    bool inBlock(long line) const { return hasBlock() && line >= BlockStart && line <= BlockEnd; }
    bool isWildcard(long line) const;
    bool findsConverted(long line) const;
};

// Every fullwidth form of a printable ASCII character that is no letter becomes its placeholder
// (U+FF01..U+FF20, U+FF3B..U+FF40, U+FF5B..U+FF5E to U+0226..U+024F, in code order).
Text RemapFullwidthPunctuation(TextView text);

// True when the first character is a quote placeholder: U+0227, U+022C or U+0250..U+0253. An
// empty text reports "b-Iaq" and is no quote.
bool IsAQuote(TextView text);

bool CollectionHasKey(TextView key, const KeyedCollection& collection);

// The parse (with the state of "Convert vowel signs"). A malformed table (a line without a space,
// an empty line, an empty find text, an empty Unicode side before the vowel-sign tail) throws a
// FailureError, so the calling conversion ends before it changes anything.
ParsedRuleTable ParseRuleTable(TextView text, RuleSide side, RuleMode mode, bool convertVowelSigns);

} // namespace kv::wordtools
