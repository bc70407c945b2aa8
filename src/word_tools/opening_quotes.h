// Decorative quotes toward Unicode, where a quote opens. An encoding may have one glyph for a
// closing quote and for the straight quote it also stands for (Bamini's "|" and '"'): read as the
// closing quote wherever it stands, a quoted word would come back between two closing quotes. A
// quote that stands at the start of the text, or after a space or an opening bracket, opens: there
// it is the opening quote; every other quote stays as the table reads it.
#pragma once

#include "base/text.h"

namespace kv::wordtools {

// Whether a quote after `before` opens (0: nothing before it, the start of the text).
bool quoteOpensAfter(char16_t before);

// The characters a quote opens after, as a class of Word's wildcards.
inline constexpr char16_t QuoteOpensAfterClass[] = u"[ ^t^10^11^13^u160\\(\\[\\{]";

// The opening quote for a closing one (’ or ”), else 0.
char16_t openingQuoteFor(char16_t closing);

// Makes each closing quote of text from `from` on that stands where a quote opens the opening one;
// `before` is the character before text (0 at the start of the text).
void openQuotesWhereTheyOpen(Text& text, std::size_t from, char16_t before);

} // namespace kv::wordtools
