#include "core/tamil_composition.h"

namespace kv {

namespace {
// The one character of a two-part sign or vowel, 0 when the pair is none.
char16_t composedPair(char16_t first, char16_t second) {
    if (second == u'\u0BBE') return first == u'\u0BC6' ? u'\u0BCA' : first == u'\u0BC7' ? u'\u0BCB' : 0;
    if (second == u'\u0BD7') return first == u'\u0BC6' ? u'\u0BCC' : first == u'\u0B92' ? u'\u0B94' : 0;
    return 0;
}
} // namespace

void composeTamilVowelSigns(Text& text) {
    // Most text has no pair to join: nothing is written before the first.
    const std::size_t n = text.size();
    std::size_t i = 1;
    while (i < n && !composedPair(text[i - 1], text[i]))
        ++i;
    if (i >= n) return;
    std::size_t out = i;
    for (; i < n; ++i) {
        char16_t c = text[i];
        if (out > 0)
            if (char16_t both = composedPair(text[out - 1], c)) {
                text[out - 1] = both;
                continue;
            }
        text[out++] = c;
    }
    text.resize(out);
}

Text composedTamil(TextView text) {
    Text t(text);
    composeTamilVowelSigns(t);
    return t;
}

} // namespace kv
