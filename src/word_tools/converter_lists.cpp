/*
 * Builds the converter window's list contents and plans its Convert action. fontsOfEncoding
 * filters installed font names by an encoding's prefixes and sorts them with SortStrings. The two
 * font-list builders put "Any Font" and "Default Font" in front, so a real font sits at index 2 or
 * later. quoteGlyphEntries and nonUnicodeQuoteEntries fill the quote drop-downs from a quote-glyph
 * line. defaultFontChoices assembles a full ConverterChoices for a pair of encodings without a
 * window, and planConvert turns a pair into a refusal or a table id.
 */
#include "word_tools/converter_lists.h"

#include "base/failure.h"
#include "word_tools/conversion_tables.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace kv::wordtools {

namespace {
// Partitions the inclusive range lo..hi around its middle element using Text's operator<; at()
// raises out_of_range for a bound outside the vector.
void quickSort(std::vector<Text>& a, long lo, long hi) {
    long i = lo, j = hi;
    const Text pivot = a.at(std::size_t((lo + hi) / 2));
    while (i <= j) {
        // The i < hi and j > lo guards keep both scans inside the range even when the pivot is the
        // extreme value.
        while (a.at(std::size_t(i)) < pivot && i < hi)
            ++i;
        while (pivot < a.at(std::size_t(j)) && j > lo)
            --j;
        // Both indexes move past a swapped pair, so runs of equal names still make progress.
        if (i <= j) {
            std::swap(a[std::size_t(i)], a[std::size_t(j)]);
            ++i;
            --j;
        }
    }
    // Recurses on lo..j and i..hi only while each part holds more than one element.
    if (lo < j) quickSort(a, lo, j);
    if (i < hi) quickSort(a, i, hi);
}
} // namespace

void SortStrings(std::vector<Text>& entries, long lo, long hi) {
    reportOnFailure(u"QS", [&] {
        // Fewer than two entries need no sort; an empty list arrives as lo 0, hi -1.
        if (lo < hi) quickSort(entries, lo, hi);
    });
}

std::vector<Text> fontsOfEncoding(const std::vector<Text>& winFonts, TextView patternLine) {
    const std::vector<Text> patterns = split(patternLine, u", ");
    // A list that grows as names are found: a name found twice cannot overflow it.
    std::vector<Text> found;
    // Starts at 1 to skip the header and skips empty "@" slots. The match is a case-insensitive
    // prefix, so pattern "tam" matches "TAMabc".
    for (std::size_t j = 1; j < winFonts.size(); ++j)
        for (const Text& pattern : patterns)
            if (!winFonts[j].empty() && winFonts[j].size() >= pattern.size() &&
                equalsIgnoreCase(TextView(winFonts[j]).substr(0, pattern.size()), pattern))
                found.push_back(winFonts[j]);
    SortStrings(found, 0, long(found.size()) - 1);
    return found;
}

std::vector<Text> quoteGlyphEntries(TextView line) {
    // Element 0 is the encoding's name; the entries come from element 1 on.
    const std::vector<Text> elements = split(line, u"     ");
    std::vector<Text> entries;
    if (elements.size() < 2 || elements[1].empty()) return entries;
    bool afterMarker = false;
    for (std::size_t k = 1; k < elements.size(); ++k) {
        const Text& e = elements[k];
        // Marker elements start with U+FF5E and are never entries themselves.
        const bool marker = !e.empty() && e[0] == u'\uFF5E';
        // For elements Enc, ab, c, ~x, d e and a blank one (where ~ is U+FF5E), the entries are a,
        // c and d e.
        if (!afterMarker) {
            if (marker)
                afterMarker = true;
            else
                entries.push_back(e.substr(0, 1));
        } else if (!marker && !trimSpaces(e).empty()) {
            entries.push_back(e);
        }
    }
    return entries;
}

std::vector<Text> unicodeFontEntries(const ConverterData& data,
                                     const std::function<bool(TextView)>& installed) {
    // Both headers are always present, even when no listed Unicode font is installed.
    std::vector<Text> entries = {u"Any Font", u"Default Font"};
    for (const Text& f : data.unicodeFonts)
        if (installed(f)) entries.push_back(f);
    return entries;
}

std::vector<Text> nonUnicodeFontEntries(const std::vector<Text>& winFonts, TextView patternLine) {
    std::vector<Text> found = fontsOfEncoding(winFonts, patternLine);
    // With no font found the list stays empty rather than header-only; planConvert refuses either
    // case.
    if (found.empty()) return found;
    found.insert(found.begin(), {u"Any Font", u"Default Font"});
    return found;
}

bool quotesApply(int fromIndex, int toIndex) {
    // Index 0 is Unicode, so only Unicode to a NonUnicode encoding qualifies.
    return fromIndex == 0 && toIndex > 0;
}

std::vector<Text> unicodeQuoteEntries() {
    return {u"'", u"\"", u"\u2018", u"\u2019", u"\u201C", u"\u201D"};
}

std::optional<std::vector<Text>> nonUnicodeQuoteEntries(TextView line) {
    const std::vector<Text> elements = split(line, u"     ");
    // A line with fewer than two elements throws; an empty element 1 gives nullopt (no quotes
    // listed), not an empty list.
    if (elements.size() < 2) throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
    if (elements[1].empty()) return std::nullopt;
    return quoteGlyphEntries(line);
}

ConverterChoices defaultFontChoices(const ConverterData& data, int fromIndex, int toIndex, bool vowelSigns,
                                    const std::vector<Text>& fonts, const Text& chosen) {
    ConverterChoices c;
    c.convertVowelSigns = vowelSigns;
    c.encodings = data.encodings;
    c.fromIndex = fromIndex;
    c.toIndex = toIndex;
    c.toEntry = data.encodings.at(std::size_t(toIndex));
    c.defaultFonts = data.defaultFonts;
    c.searchPatterns = data.searchPatterns;
    // The NonUnicode side of the pair: from 0 to 3 gives 3, from 2 to 0 gives 2.
    const std::size_t legacy = std::size_t(fromIndex ? fromIndex : toIndex);
    // The fonts list as the window keeps it: its header line, then the installed fonts, each once.
    // Each name is looked up among those listed in a hash set (of views of the names given, which
    // stay where they are): a document may name hundreds of thousands.
    const Text& defaultFont = data.defaultFonts.at(legacy);
    // Slot 0 is the empty header and slot 1 the encoding's default font, so that font always
    // counts as installed.
    std::vector<Text> winFonts = {u"", defaultFont};
    std::unordered_set<TextView> named{defaultFont};
    named.reserve(fonts.size() + 2);
    winFonts.reserve(fonts.size() + 3);
    for (const Text& f : fonts)
        if (named.insert(f).second) winFonts.push_back(f);
    // The font chosen is a name in any case, as the document's fonts are found: the list's own
    // spelling of it where it has one (the same case first).
    Text chosenListed = chosen;
    // When the chosen name is not listed exactly, a case-insensitive search from slot 1 adopts the
    // list's spelling: "abc" becomes a listed "ABC".
    if (!chosen.empty() && !named.contains(chosen)) {
        const auto same = std::find_if(winFonts.begin() + 1, winFonts.end(),
                                       [&](const Text& f) { return equalsIgnoreCase(f, chosen); });
        if (same != winFonts.end()) chosenListed = *same;
    }
    // A chosen name listed in no spelling is appended, so it can still match the encoding's
    // prefixes.
    if (!chosenListed.empty() && named.insert(chosenListed).second) winFonts.push_back(chosenListed);
    c.nonUniFonts = nonUnicodeFontEntries(winFonts, data.searchPatterns.at(legacy));
    // The search starts past the two headers, or at the end of a shorter list.
    const auto listed =
        std::find(c.nonUniFonts.begin() + std::min<std::ptrdiff_t>(2, std::ptrdiff_t(c.nonUniFonts.size())),
                  c.nonUniFonts.end(), chosenListed);
    // -1 means no fonts. Otherwise the index is the chosen font's position, or 0 ("Any Font") when
    // the chosen font is absent or did not match a prefix.
    c.nonUniIndex = c.nonUniFonts.empty() ? -1
                    : !chosenListed.empty() && listed != c.nonUniFonts.end()
                        ? int(listed - c.nonUniFonts.begin())
                        : 0;
    // No Unicode font counts as installed, so this list holds only its two headers.
    c.uniFonts = unicodeFontEntries(data, [](TextView) { return false; });
    // From Unicode, "Default Font" would convert only text whose complex-script font is the default
    // Unicode font, which a document made elsewhere rarely names.
    c.uniIndex = fromIndex ? 1 : 0;
    if (quotesApply(fromIndex, toIndex)) {
        c.fromQuote = unicodeQuoteEntries().front();
        const std::optional<std::vector<Text>> quotes =
            nonUnicodeQuoteEntries(data.quoteGlyphs.at(std::size_t(toIndex)));
        // With no quotes listed or no NonUnicode fonts, toQuoteEntries stays 0, which makes
        // ConvertQuotes refuse.
        if (quotes && c.nonUniIndex >= 0) {
            c.toQuoteEntries = quotes->size();
            if (!quotes->empty()) c.toQuote = quotes->front();
        }
    }
    return c;
}

ConvertPlan planConvert(const std::vector<Text>& encodings, int fromIndex, int toIndex,
                        std::size_t nonUniFontEntries, bool normalQuotes, bool newIrRiReeForm) {
    const Text& from = encodings.at(std::size_t(fromIndex));
    const Text& to = encodings.at(std::size_t(toIndex));
    ConvertPlan plan;
    // The checks run in order: same encoding, too few font entries (headers only or none), toward
    // Unicode, NonUnicode to NonUnicode, and last from Unicode.
    if (from == to) {
        plan.refusal = u"Same encoding chosen for 'From' and 'To' encodings";
    } else if (nonUniFontEntries <= 2) {
        plan.refusal =
            u"No suitable font found in your system to match the NonUnicode font encoding you have "
            u"currently selected";
    } else if (to == u"Unicode" && from != u"Unicode") {
        plan.towardUnicode = true;
        // With decorative quotes chosen, !normalQuotes selects the table variant for them.
        plan.tableId = towardUnicodeTableId(fromIndex, !normalQuotes);
    } else if (from != u"Unicode") {
        plan.refusal = u"First, convert your text in '" + from +
                       u"' font(s) to Unicode. Then, convert the resultant Unicode text to '" + to +
                       u"' font.";
    } else {
        plan.tableId = fromUnicodeTableId(toIndex, newIrRiReeForm);
    }
    return plan;
}

ConvertPlan planConvert(const ConverterChoices& c) {
    return planConvert(c.encodings, c.fromIndex, c.toIndex, c.nonUniFonts.size(), c.normalQuotes,
                       c.newIrRiReeForm);
}

} // namespace kv::wordtools
