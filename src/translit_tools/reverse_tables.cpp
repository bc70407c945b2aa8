/*
 * Fills the reverse tables: Tamil letters and the syllable grid from fixed code lists, Latin
 * spellings and sign names, and syllable contexts parsed from an embedded resource.
 * loadReverseTables runs the three fills in that order, each under skipOnFailure, and returns the
 * tables; IsWordBoundaryChar classes character codes for the engine.
 */
#include "translit_tools/reverse_tables.h"

#include "base/failure.h"
#include "core/embedded_table.h"

namespace kv::translit {

namespace {
constexpr char16_t Pulli = u'\u0BCD';
}

void setAllCharsUnicode(ReverseTables& t) {
    reportOnFailure(u"SACU", [&] {
        t.SriLigature = u"\u0BB8\u0BCD\u0BB0\u0BC0";
        static constexpr char16_t vowels[VowelCount] = {u'\u0B83', u'\u0B85', u'\u0B86', u'\u0B87', u'\u0B88',
                                                        u'\u0B89', u'\u0B8A', u'\u0B8E', u'\u0B8F', u'\u0B90',
                                                        u'\u0B92', u'\u0B93', u'\u0B94'};
        for (std::size_t v = 0; v < VowelCount; ++v)
            t.VowelLetters[v] = Text(1, vowels[v]);
        // Position m - 1 is the engine's consonant m, matching rtspeech's spellings; positions 0,
        // 2, 4, 6 and 8 are the hard consonants.
        static constexpr char16_t consonants[ConsonantCount] = {
            u'\u0B95', u'\u0B99', u'\u0B9A', u'\u0B9E', u'\u0B9F', u'\u0BA3', u'\u0BA4', u'\u0BA8',
            u'\u0BAA', u'\u0BAE', u'\u0BAF', u'\u0BB0', u'\u0BB2', u'\u0BB5', u'\u0BB4', u'\u0BB3',
            u'\u0BB1', u'\u0BA9', u'\u0B9C', u'\u0BB7', u'\u0BB8', u'\u0BB9', 0,         u'\u0BB6'};
        for (std::size_t m = 0; m < ConsonantCount; ++m)
            t.ConsonantsWithPulli[m] =
                consonants[m] ? Text{consonants[m], Pulli} : Text(u"\u0B95\u0BCD\u0BB7\u0BCD");
        for (std::size_t m = 0; m < ConsonantCount; ++m) {
            const Text& entry = t.ConsonantsWithPulli[m];
            t.SyllableGrid[m] = entry.substr(0, entry.size() - 1);
        }
        // The eleven signs from U+0BBE to U+0BCC, leaving out the codes that are no Tamil vowel sign.
        std::size_t r = 1;
        for (char16_t sign = u'\u0BBE'; sign <= u'\u0BCC'; ++sign) {
            if (sign == u'\u0BC3' || sign == u'\u0BC4' || sign == u'\u0BC5' || sign == u'\u0BC9') continue;
            for (std::size_t m = 0; m < ConsonantCount; ++m)
                t.SyllableGrid.at(r * ConsonantCount + m) = t.SyllableGrid[m] + sign;
            ++r;
        }
    });
}

void rtspeech(ReverseTables& t) {
    static constexpr const char16_t* consonants[ConsonantCount] = {
        u"k", u"ng", u"ch", u"gn", u"t", u"N", u"dh", u"n",  u"p", u"m", u"y",   u"r",
        u"l", u"v",  u"zh", u"L",  u"R", u"n", u"j",  u"sh", u"S", u"h", u"ksh", u"Ss"};
    // Vowel 0 is the aytham, whose "q" the engine replaces before PA, SA or JA; vowel 1 is the
    // inherent vowel.
    static constexpr const char16_t* vowels[VowelCount] = {u"q", u"a", u"aa", u"i", u"ee", u"u", u"oo",
                                                           u"e", u"E", u"ai", u"o", u"O",  u"ow"};
    static constexpr const char16_t* signs[8] = {u"day",    u"month",    u"year",  u"debit",
                                                 u"credit", u"as above", u"rupee", u"number"};
    for (std::size_t m = 0; m < ConsonantCount; ++m)
        skipOnFailure([&] { t.ConsonantSpellings[m] = consonants[m]; });
    for (std::size_t v = 0; v < VowelCount; ++v)
        skipOnFailure([&] { t.VowelSpellings[v] = vowels[v]; });
    for (std::size_t k = 0; k < 8; ++k)
        skipOnFailure([&] { t.SignNames[k] = signs[k]; });
}

void loadSyllableContextsFrom(ReverseTables& t, TextView tableText) {
    t.SyllableContexts = {};
    // Empty text leaves an empty table without a report.
    if (tableText.empty()) return;
    reportOnFailure(u"RT-sk", [&] {
        // Each line is "key context", later words ignored; lines before a failing one stay in the
        // table.
        for (const Text& line : splitLines(tableText)) {
            const std::vector<Text> parts = split(line, u" ");
            if (parts.size() < 2)
                throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
            // A repeated key fails with error 457 rather than replacing the first entry.
            if (!t.SyllableContexts.emplace(parts[0], parts[1]).second)
                throw FailureError(457, u"This key is already associated with an element of this collection");
        }
    });
}

void LoadSyllableContexts(ReverseTables& t) {
    Text text;
    LoadResourceText(SyllableContextsId, ReverseTableType, text);
    loadSyllableContextsFrom(t, text);
}

ReverseTables loadReverseTables() {
    ReverseTables t;
    skipOnFailure([&] { setAllCharsUnicode(t); });
    skipOnFailure([&] { rtspeech(t); });
    skipOnFailure([&] { LoadSyllableContexts(t); });
    return t;
}

// Tab, line feed, carriage return and ASCII 32-64, 91-96 and 123-126: digits and punctuation
// count, letters and non-ASCII characters do not.
bool IsWordBoundaryChar(const char16_t& code) {
    return code == 9 || code == 10 || code == 13 || (code >= 32 && code <= 64) ||
           (code >= 91 && code <= 96) || (code >= 123 && code <= 126);
}

} // namespace kv::translit
