#include "word_tools/opening_quotes.h"

namespace kv::wordtools {

bool quoteOpensAfter(char16_t before) {
    switch (before) {
    case 0:
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\r':
    case u'\u00A0':
    case u'(':
    case u'[':
    case u'{':
        return true;
    default:
        return false;
    }
}

char16_t openingQuoteFor(char16_t closing) {
    switch (closing) {
    case u'\u2019':
        return u'\u2018';
    case u'\u201D':
        return u'\u201C';
    default:
        return 0;
    }
}

void openQuotesWhereTheyOpen(Text& text, std::size_t from, char16_t before) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (const char16_t opening = openingQuoteFor(text[i]); opening && quoteOpensAfter(before))
            text[i] = opening;
        before = text[i];
    }
}

} // namespace kv::wordtools
