#include "typing/letter_in_parts.h"

#include <algorithm>

namespace kv::typing {

namespace {

struct TwoPartCharacter {
    char16_t c;
    const char16_t* parts;
};

struct CharRange {
    char16_t first;
    char16_t last;
};

// The characters of the Indian scripts with a canonical decomposition, and their parts (Unicode
// 14.0.0; every one of them in the blocks U+0900 to U+0DFF).
constexpr TwoPartCharacter TwoPartCharacters[] = {
    {0x0929, u"\u0928\u093C"},       // Devanagari Letter Nnna
    {0x0931, u"\u0930\u093C"},       // Devanagari Letter Rra
    {0x0934, u"\u0933\u093C"},       // Devanagari Letter Llla
    {0x0958, u"\u0915\u093C"},       // Devanagari Letter Qa
    {0x0959, u"\u0916\u093C"},       // Devanagari Letter Khha
    {0x095A, u"\u0917\u093C"},       // Devanagari Letter Ghha
    {0x095B, u"\u091C\u093C"},       // Devanagari Letter Za
    {0x095C, u"\u0921\u093C"},       // Devanagari Letter Dddha
    {0x095D, u"\u0922\u093C"},       // Devanagari Letter Rha
    {0x095E, u"\u092B\u093C"},       // Devanagari Letter Fa
    {0x095F, u"\u092F\u093C"},       // Devanagari Letter Yya
    {0x09CB, u"\u09C7\u09BE"},       // Bengali Vowel Sign O
    {0x09CC, u"\u09C7\u09D7"},       // Bengali Vowel Sign Au
    {0x09DC, u"\u09A1\u09BC"},       // Bengali Letter Rra
    {0x09DD, u"\u09A2\u09BC"},       // Bengali Letter Rha
    {0x09DF, u"\u09AF\u09BC"},       // Bengali Letter Yya
    {0x0A33, u"\u0A32\u0A3C"},       // Gurmukhi Letter Lla
    {0x0A36, u"\u0A38\u0A3C"},       // Gurmukhi Letter Sha
    {0x0A59, u"\u0A16\u0A3C"},       // Gurmukhi Letter Khha
    {0x0A5A, u"\u0A17\u0A3C"},       // Gurmukhi Letter Ghha
    {0x0A5B, u"\u0A1C\u0A3C"},       // Gurmukhi Letter Za
    {0x0A5E, u"\u0A2B\u0A3C"},       // Gurmukhi Letter Fa
    {0x0B48, u"\u0B47\u0B56"},       // Oriya Vowel Sign Ai
    {0x0B4B, u"\u0B47\u0B3E"},       // Oriya Vowel Sign O
    {0x0B4C, u"\u0B47\u0B57"},       // Oriya Vowel Sign Au
    {0x0B5C, u"\u0B21\u0B3C"},       // Oriya Letter Rra
    {0x0B5D, u"\u0B22\u0B3C"},       // Oriya Letter Rha
    {0x0B94, u"\u0B92\u0BD7"},       // Tamil Letter Au
    {0x0BCA, u"\u0BC6\u0BBE"},       // Tamil Vowel Sign O
    {0x0BCB, u"\u0BC7\u0BBE"},       // Tamil Vowel Sign Oo
    {0x0BCC, u"\u0BC6\u0BD7"},       // Tamil Vowel Sign Au
    {0x0C48, u"\u0C46\u0C56"},       // Telugu Vowel Sign Ai
    {0x0CC0, u"\u0CBF\u0CD5"},       // Kannada Vowel Sign Ii
    {0x0CC7, u"\u0CC6\u0CD5"},       // Kannada Vowel Sign Ee
    {0x0CC8, u"\u0CC6\u0CD6"},       // Kannada Vowel Sign Ai
    {0x0CCA, u"\u0CC6\u0CC2"},       // Kannada Vowel Sign O
    {0x0CCB, u"\u0CC6\u0CC2\u0CD5"}, // Kannada Vowel Sign Oo
    {0x0D4A, u"\u0D46\u0D3E"},       // Malayalam Vowel Sign O
    {0x0D4B, u"\u0D47\u0D3E"},       // Malayalam Vowel Sign Oo
    {0x0D4C, u"\u0D46\u0D57"},       // Malayalam Vowel Sign Au
    {0x0DDA, u"\u0DD9\u0DCA"},       // Sinhala Vowel Sign Diga Kombuva
    {0x0DDC, u"\u0DD9\u0DCF"},       // Sinhala Vowel Sign Kombuva Haa Aela-Pilla
    {0x0DDD, u"\u0DD9\u0DCF\u0DCA"}, // Sinhala Vowel Sign Kombuva Haa Diga Aela-Pilla
    {0x0DDE, u"\u0DD9\u0DDF"},       // Sinhala Vowel Sign Kombuva Haa Gayanukitta
};

// The marks (general categories Mn, Mc and Me) of the blocks U+0900 to U+0DFF, as ranges.
constexpr CharRange IndicMarks[] = {
    {0x0900, 0x0903}, {0x093A, 0x093C}, {0x093E, 0x094F}, {0x0951, 0x0957}, {0x0962, 0x0963},
    {0x0981, 0x0983}, {0x09BC, 0x09BC}, {0x09BE, 0x09C4}, {0x09C7, 0x09C8}, {0x09CB, 0x09CD},
    {0x09D7, 0x09D7}, {0x09E2, 0x09E3}, {0x09FE, 0x09FE}, {0x0A01, 0x0A03}, {0x0A3C, 0x0A3C},
    {0x0A3E, 0x0A42}, {0x0A47, 0x0A48}, {0x0A4B, 0x0A4D}, {0x0A51, 0x0A51}, {0x0A70, 0x0A71},
    {0x0A75, 0x0A75}, {0x0A81, 0x0A83}, {0x0ABC, 0x0ABC}, {0x0ABE, 0x0AC5}, {0x0AC7, 0x0AC9},
    {0x0ACB, 0x0ACD}, {0x0AE2, 0x0AE3}, {0x0AFA, 0x0AFF}, {0x0B01, 0x0B03}, {0x0B3C, 0x0B3C},
    {0x0B3E, 0x0B44}, {0x0B47, 0x0B48}, {0x0B4B, 0x0B4D}, {0x0B55, 0x0B57}, {0x0B62, 0x0B63},
    {0x0B82, 0x0B82}, {0x0BBE, 0x0BC2}, {0x0BC6, 0x0BC8}, {0x0BCA, 0x0BCD}, {0x0BD7, 0x0BD7},
    {0x0C00, 0x0C04}, {0x0C3C, 0x0C3C}, {0x0C3E, 0x0C44}, {0x0C46, 0x0C48}, {0x0C4A, 0x0C4D},
    {0x0C55, 0x0C56}, {0x0C62, 0x0C63}, {0x0C81, 0x0C83}, {0x0CBC, 0x0CBC}, {0x0CBE, 0x0CC4},
    {0x0CC6, 0x0CC8}, {0x0CCA, 0x0CCD}, {0x0CD5, 0x0CD6}, {0x0CE2, 0x0CE3}, {0x0D00, 0x0D03},
    {0x0D3B, 0x0D3C}, {0x0D3E, 0x0D44}, {0x0D46, 0x0D48}, {0x0D4A, 0x0D4D}, {0x0D57, 0x0D57},
    {0x0D62, 0x0D63}, {0x0D81, 0x0D83}, {0x0DCA, 0x0DCA}, {0x0DCF, 0x0DD4}, {0x0DD6, 0x0DD6},
    {0x0DD8, 0x0DDF}, {0x0DF2, 0x0DF3},
};

} // namespace

TextView partsOf(char16_t c) {
    const auto* row = std::lower_bound(std::begin(TwoPartCharacters), std::end(TwoPartCharacters), c,
                                       [](const TwoPartCharacter& r, char16_t v) { return r.c < v; });
    return row != std::end(TwoPartCharacters) && row->c == c ? TextView(row->parts) : TextView();
}

std::u32string withParts(std::u32string_view characters) {
    std::u32string all(characters);
    for (char32_t c : characters)
        if (c <= 0xFFFF)
            for (char16_t part : partsOf(char16_t(c)))
                if (all.find(part) == std::u32string::npos) all += part;
    return all;
}

bool joinsLetter(char16_t c) {
    if (c == u'\u200C' || c == u'\u200D') return true;
    const auto* range = std::lower_bound(std::begin(IndicMarks), std::end(IndicMarks), c,
                                         [](const CharRange& r, char16_t v) { return r.last < v; });
    return range != std::end(IndicMarks) && range->first <= c;
}

bool endsWithTwoPartLetter(TextView text) {
    std::size_t at = text.size();
    while (at > 0 && joinsLetter(text[at - 1]) && partsOf(text[at - 1]).empty())
        --at;
    return at > 0 && !partsOf(text[at - 1]).empty();
}

ScreenEdit LetterInParts::rewrite(int erase, TextView text, int nextReach) {
    ScreenEdit edit{erase, {}};
    Text composed; // the letter at the caret typed again composed, before `text`
    if (holdsParts()) {
        const auto held = static_cast<int>(typed_.size());
        if (erase >= held) {
            edit.erase = static_cast<int>(shown_.size()) + erase - held;
            forget();
        } else if (erase > 0) {
            // Only marks after the character go: they are the same on screen.
            typed_.resize(typed_.size() - std::size_t(erase));
            shown_.resize(shown_.size() - std::size_t(erase));
        }
        if (holdsParts() && !text.empty()) {
            if (std::all_of(text.begin(), text.end(), joinsLetter)) {
                typed_ += text;
                shown_ += text;
                edit.text = Text(text);
                return edit;
            }
            const ScreenEdit whole = compose();
            edit.erase += whole.erase;
            composed = whole.text;
        }
    }
    Text typed = composed + Text(text);
    // The last letter typed: a two-part character with nothing but marks after it goes in parts.
    std::size_t at = typed.size();
    while (at > 0 && joinsLetter(typed[at - 1]) && partsOf(typed[at - 1]).empty())
        --at;
    if (at > 0 && !partsOf(typed[at - 1]).empty() && nextReach >= static_cast<int>(typed.size() - at + 1)) {
        --at;
        typed_ = typed.substr(at);
        shown_ = Text(partsOf(typed[at])) + typed.substr(at + 1);
        typed.replace(at, Text::npos, shown_);
    }
    edit.text = std::move(typed);
    return edit;
}

ScreenEdit LetterInParts::compose() {
    ScreenEdit edit{static_cast<int>(shown_.size()), typed_};
    forget();
    return edit;
}

void LetterInParts::forget() {
    typed_.clear();
    shown_.clear();
}

} // namespace kv::typing
