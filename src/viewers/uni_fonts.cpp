/*
 * Sorts installed font families by the Indian scripts they cover, and builds the family and style
 * lists the lister shows. `faceUnicodeRanges` reads a face's range record and
 * `languageGlyphCounts` turns those ranges into per-language totals. The totals are stored by row
 * in the shared `LangGlyphCounts` table, which `GetLangUniFonts` later filters. `reset` must run
 * before `setCounts` or `count`, because rows are reached through `at` and an index past the
 * families throws. `StyleList` keeps its case-folded names across `addFamily` calls until `clear`,
 * so a face already listed under one family is not listed again.
 */
#include "viewers/uni_fonts.h"

#include "core/list_search.h"

#include <algorithm>

namespace kv::viewers {

namespace {

// One script block: an inclusive range of UTF-16 code points and the index of the language whose
// total it feeds.
struct ScriptBlock {
    char16_t first, last;
    int language;
};

// The nine script blocks and the language whose column each one fills.
constexpr ScriptBlock ScriptBlocks[] = {
    {0x0900, 0x097F, Hindi},
    {0x0980, 0x09FF, Bengali},
    {0x0A00, 0x0A7F, 10 /* Punjabi */},
    {0x0A80, 0x0AFF, 8 /* Gujarati */},
    {0x0B00, 0x0B7F, 11 /* Oriya */},
    {0x0B80, 0x0BFF, Tamil},
    {0x0C00, 0x0C7F, 3 /* Telugu */},
    {0x0C80, 0x0CFF, 4 /* Kannada */},
    {0x0D00, 0x0D7F, 5 /* Malayalam */},
};

// Folds unit by unit, so each UTF-16 unit is case-folded separately; the result is the key for
// comparing and deduplicating names.
Text folded(TextView name) {
    Text key;
    key.reserve(name.size());
    for (char16_t c : name)
        key.push_back(foldCase(c));
    return key;
}

} // namespace

const std::array<Text, LanguageCount>& languageNames() {
    static const std::array<Text, LanguageCount> names = {
        u"Tamil",   u"Hindi",    u"Sanskrit", u"Telugu",  u"Kannada", u"Malayalam", u"Marathi",
        u"Konkani", u"Gujarati", u"Bengali",  u"Punjabi", u"Oriya",   u"Assamese"};
    return names;
}

// A range falls into the block that holds its first code point, and adds its whole count there.
// For example, a range from 0x0B85 with count 12 adds 12 to Tamil, and one from 0x0970 with count
// 50 adds all 50 to Hindi even if it runs past 0x097F. A range that starts outside all nine blocks
// counts nowhere.
std::array<long, LanguageCount> languageGlyphCounts(const std::vector<platform::CodeRange>& ranges) {
    std::array<long, LanguageCount> counts{};
    for (const platform::CodeRange& r : ranges)
        for (const ScriptBlock& b : ScriptBlocks)
            if (r.first >= b.first && r.first <= b.last) counts[std::size_t(b.language)] += r.count;
    // This must follow the loop because it copies the finished totals; no block names these
    // languages, so the loop leaves them at 0.
    counts[Sanskrit] = counts[Marathi] = counts[Konkani] = counts[Hindi];
    counts[Assamese] = counts[Bengali];
    return counts;
}

std::vector<platform::CodeRange> faceUnicodeRanges(TextView faceName, std::uint32_t* codePoints) {
    if (codePoints) *codePoints = 0;
    // The first call, with an empty buffer, only asks for the record's size.
    const std::uint32_t size = platform::unicodeRangesRecord(faceName, {});
    if (size == 0) return {};
    std::vector<std::uint8_t> record(size);
    if (platform::unicodeRangesRecord(faceName, record) == 0) return {};
    platform::UnicodeRangesHeader header;
    std::vector<platform::CodeRange> ranges;
    if (!platform::readUnicodeRanges(record, header, ranges)) return {};
    // `codePoints` is set only on success, so every failed step leaves it 0.
    if (codePoints) *codePoints = header.codePoints;
    return ranges;
}

bool isShownFontCharacter(std::uint32_t c) {
    // For example, 0x41 passes, while 0x20, 0xFDD0 and 0xFFFE do not.
    return c > 0x20 && c != 0xFFFE && c != 0xFFFF && !(c >= 0xFDD0 && c <= 0xFDEF);
}

std::vector<Text> uniFontFamilies(platform::FontSystem& fonts) {
    std::vector<Text> names;
    for (const platform::FontRecord& font : fonts.enumerateFonts({}))
        if (!platform::isVerticalFont(font)) names.push_back(platform::familyListName(font));
    std::vector<Text> families = fontListEntries(names);
    sortIgnoringCase(families);
    return families;
}

void sortIgnoringCase(std::vector<Text>& names) {
    std::vector<std::pair<Text, Text>> keyed;
    keyed.reserve(names.size());
    // Each key is folded once rather than at every comparison, and the names are moved out rather
    // than copied. The stable sort keeps names that are equal ignoring case in the order they
    // came.
    for (Text& n : names)
        keyed.emplace_back(folded(n), std::move(n));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    names.clear();
    for (auto& k : keyed)
        names.push_back(std::move(k.second));
}

void StyleList::clear() {
    folded_.clear();
}

std::vector<FontStyleEntry> StyleList::addFamily(platform::FontSystem& fonts, TextView familyName,
                                                 int familyIndex) {
    std::vector<FontStyleEntry> added;
    for (const platform::FontRecord& font : fonts.enumerateFonts(platform::cutToFaceName(familyName))) {
        if (platform::isVerticalFont(font)) continue;
        // One face in two files (an OpenType and a Type 1 one) carries its full name in two spellings
        // ("C059 Bold Italic" and "C059-BdIta"), but one family and style.
        const Text name = font.style.empty() ? font.family : font.family + u" " + font.style;
        // `insert` fails on a folded name already held, from this family or an earlier one, so
        // that face is skipped.
        if (folded_.insert(folded(name)).second) added.push_back(FontStyleEntry{name, familyIndex});
    }
    return added;
}

void LangGlyphCountTable::reset(const std::vector<Text>& families) {
    // Each new `Row` starts with all counts zeroed.
    rows_.clear();
    rows_.reserve(families.size());
    for (const Text& f : families)
        rows_.push_back(Row{platform::cutToFaceName(f), {}});
}

LangGlyphCountTable& LangGlyphCounts() {
    static LangGlyphCountTable table;
    return table;
}

std::vector<Text> GetLangUniFonts(int languageIndex, const LangGlyphCountTable& table) {
    // Entry 0 stays empty. Rows are 1-based, and a family needs at least 11 glyphs in the
    // language, so 10 is not enough.
    std::vector<Text> fonts{Text()};
    for (int r = 1; r <= table.rowCount(); ++r)
        if (table.count(r, languageIndex) > 10) fonts.push_back(table.name(r));
    return fonts;
}

} // namespace kv::viewers
