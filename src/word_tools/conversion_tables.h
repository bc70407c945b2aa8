// The converter's embedded data: the conversion tables ("CUSTOM" 101 to 304, four runs of 51 by
// direction and option) and the quote-glyph list ("ROVASH" 101), stored scrambled, and their
// loaders. Sources and layout: data/tables/README.md and rule_table_format.md.
#pragma once

#include "base/text.h"
#include "platform/resources.h"

namespace kv::wordtools {

inline constexpr char16_t ConversionTableType[] = u"CUSTOM";
inline constexpr char16_t QuoteGlyphsType[] = u"ROVASH";
inline constexpr long QuoteGlyphsId = 101;
inline constexpr int EncodingSlots = 51;     // NonUnicode encoding indexes 1 to 51
inline constexpr int TsciiEncodingIndex = 1; // the shipped TSCII 1.7 tables' index

// The table of a NonUnicode encoding (index 1 to 51) and option.
inline constexpr long towardUnicodeTableId(int encodingIndex, bool decorativeQuotes) {
    return encodingIndex + (decorativeQuotes ? 151 : 100);
}
inline constexpr long fromUnicodeTableId(int encodingIndex, bool newIrRiReeForm) {
    return encodingIndex + (newIrRiReeForm ? 202 : 253);
}

// How a stored text counts its length and positions: the conversion tables count the byte-order
// mark, the quote-glyph list does not.
enum class MarkCounting { Counted, NotCounted };

// Whether resource (type, id) is one of the converter's, and how it counts; the packer asks.
bool isConverterResource(TextView type, long id, MarkCounting& counting);

// The stored form: UTF-16LE, a byte-order mark, every unit after it shifted. Throws a
// FailureError naming the position of a unit that has no stored form (see core/table_shift.h).
platform::Bytes packConverterText(TextView text, MarkCounting counting);
// The text of a stored form; throws a FailureError for a unit that cannot be loaded.
Text unpackConverterBytes(const platform::Bytes& bytes, MarkCounting counting);

// A toward-Unicode table with the lines that read TSCII text as other writers store it, each
// converted as the line it stands for:
// - a twin of each line whose find text holds a Windows-1252 character of a byte from 0x80 to
//   0x9F, with that byte's own code point (U+0080 to U+009F) in its place: documents store those
//   bytes either way (the TSCu fonts map both);
// - the C library's TSCII order, a grantha letter before its prefix vowel sign (ஜோ as ஜ, ே, ா):
//   a twin of each line that finds a prefix sign glyph before a grantha letter's glyph, with the two
//   swapped. A twin with more after the pair stands after its line; a pair alone stands after the
//   last line that finds a prefix sign before a letter, so that a sign before a letter after a
//   grantha letter is read with that letter, and before the grantha letter's own line.
// - the C library's prefix sign after a grantha letter before another grantha letter that a lone
//   ி, ீ, ு or ூ glyph follows: the fonts' order cannot give that letter two signs, so at the start
//   of the tail a line for each grantha letter read with a prefix sign and such a glyph after it
//   gives the prefix sign to the letter before (ராஜேஷும் as 83 A7 84 A4);
// - the C library's ஸு, ஹு, ஸூ, ஹூ, the grantha letter's glyph with the pulli and the sign glyph
//   after it: a line for each grantha letter with the pulli and the ு or ூ glyph, read as the letter
//   with the sign, before the line that reads the letter with the pulli (a pulli never takes a sign).
// The prefix signs are the glyphs the vowel-sign tail reads as ெ, ே or ை alone, the grantha letters
// the glyphs a line reads as ஜ, ஷ, ஸ, ஹ or க்ஷ alone (or with the pulli), the u signs the glyphs the
// tail reads as ு or ூ alone. A line that is there already is not added.
Text withReadingForms(TextView table);

// Load resource (id, type) and set `text`; on failure report "GBTA1" / "GIQ" and leave `text`
// as it was. Return false on failure. The TSCII tables toward Unicode are given with their reading
// forms (withReadingForms).
bool LoadConversionTable(long id, TextView type, Text& text);
bool LoadQuoteGlyphs(long id, TextView type, Text& text);

} // namespace kv::wordtools
