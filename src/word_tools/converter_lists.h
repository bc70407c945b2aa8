// The converter window's lists as plain logic: the installed fonts of a NonUnicode encoding, their
// order, the entries of the font lists and the quote drop-downs, the choices convert-docx makes of
// them, and what the Convert button does for the chosen pair of encodings.
#pragma once

#include "base/text.h"
#include "word_tools/converter_choices.h"
#include "word_tools/converter_data.h"

#include <functional>
#include <optional>
#include <vector>

namespace kv::wordtools {

// Sorts entries lo..hi in place by UTF-16 code units (capitals before small letters), as the
// window's quicksort does. Reports "QS" on failure.
void SortStrings(std::vector<Text>& entries, long lo, long hi);

// The fonts of `winFonts` (entry 0 the header line, then one per installed font, empty for "@"
// names) whose names begin with one of the patterns of `patternLine` (", "-separated), matched
// without regard to case; a name that begins with two patterns is found twice. Sorted.
std::vector<Text> fontsOfEncoding(const std::vector<Text>& winFonts, TextView patternLine);

// The NonUnicode quote drop-downs' entries from line t of the quote-glyph list (elements separated
// by five spaces): the first character of each element up to the marker element (led by U+FF5E),
// then the whole elements after it that are not blank. Empty when element 1 is empty.
std::vector<Text> quoteGlyphEntries(TextView line);

// The Unicode font list's entries: "Any Font", "Default Font", then each of the data's Unicode fonts
// that is installed, in the data's order.
std::vector<Text> unicodeFontEntries(const ConverterData& data,
                                     const std::function<bool(TextView)>& installed);
// The NonUnicode font list's entries for the encoding of `patternLine`: "Any Font", "Default Font"
// and the fonts found (fontsOfEncoding); none when no font is found.
std::vector<Text> nonUnicodeFontEntries(const std::vector<Text>& winFonts, TextView patternLine);

// The quote drop-downs are filled, and CQ runs, only from Unicode to a NonUnicode encoding.
bool quotesApply(int fromIndex, int toIndex);
// The Unicode quote drop-down's entries: the straight single and double quotes, then the four
// decorative ones.
std::vector<Text> unicodeQuoteEntries();
// The NonUnicode quote drop-downs' entries of a quote-glyph line; none when it lists no quotes.
// Throws when the line has no elements after the encoding's name.
std::optional<std::vector<Text>> nonUnicodeQuoteEntries(TextView line);

// The window's choices for the pair (fromIndex, toIndex) of `data`'s encodings, one side Unicode,
// on a system whose fonts are the NonUnicode encoding's default font and `fonts` (listed, as the
// window lists the installed fonts, when their names begin with one of the encoding's prefixes in
// any case) and whose Unicode fonts are none of the data's: the first options (normal quotes, the
// new form of 'ir, ri, ree', formatting kept, vowel signs as `vowelSigns`), on the NonUnicode side
// `chosen` where it is given and listed (its name in any case), else "Any Font", and on the Unicode side "Any
// Font" from Unicode, "Default Font" toward it; the quote drop-downs on their first entries. convert-docx
// converts with these.
ConverterChoices defaultFontChoices(const ConverterData& data, int fromIndex, int toIndex, bool vowelSigns,
                                    const std::vector<Text>& fonts = {}, const Text& chosen = {});

// What the Convert button does after its Word and backup checks, by the list texts and indexes.
struct ConvertPlan {
    Text refusal; // a message to show and stop; empty when a table is converted
    bool towardUnicode = false;
    long tableId = 0;
};
ConvertPlan planConvert(const std::vector<Text>& encodings, int fromIndex, int toIndex,
                        std::size_t nonUniFontEntries, bool normalQuotes, bool newIrRiReeForm);
// The same from the converter's choices.
ConvertPlan planConvert(const ConverterChoices& choices);

} // namespace kv::wordtools
