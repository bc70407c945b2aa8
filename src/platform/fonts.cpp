/*
 * Keeps the installed font system behind a service slot and builds on it the shared face-name
 * rules and a byte record of a face's covered ranges. fontSystem answers with the installed system
 * or, when there is none, a NoFonts object that has no fonts and covers nothing.
 * unicodeRangesRecord writes the ranges as little-endian fields through put32 and put16, and
 * readUnicodeRanges reads them back through get32 and get16. addToRanges grows ascending ranges
 * one code point at a time, and rangesOfCodePoints sorts its input first to meet that order.
 * FakeFontSystem answers from its own list and counts its range queries.
 */
#include "platform/fonts.h"

#include <algorithm>

namespace kv::platform {

namespace {

// Optional: without a font system (the command-line tools) no font is installed.
ServiceSlot<FontSystem> g_system{u"font system", SlotUse::Optional};

class NoFonts : public FontSystem {
  public:
    std::vector<FontRecord> enumerateFonts(TextView) override { return {}; }
    std::vector<CodeRange> unicodeRanges(TextView) override { return {}; }
};

constexpr std::size_t HeaderBytes = 16;
constexpr std::size_t RangeBytes = 4;

void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

std::uint32_t get32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t get16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

} // namespace

FontSystem* setFontSystem(FontSystem* system) {
    return g_system.install(system);
}

FontSystem& fontSystem() {
    static NoFonts none;
    FontSystem* installed = g_system.getOrReport();
    return installed ? *installed : none;
}

Text cutToFaceName(TextView name) {
    return Text(name.substr(0, std::min(name.size(), FaceNameLength)));
}

Text faceNameOf(const FontRecord& font) {
    return cutToFaceName(font.family);
}

bool isFaceOf(TextView faceName, const FontRecord& font) {
    return !faceName.empty() && equalsIgnoreCase(cutToFaceName(faceName), faceNameOf(font));
}

Text familyListName(const FontRecord& font) {
    const Text face = faceNameOf(font);
    // A 40-unit family whose full name begins with the same 31 units is listed under its full
    // name; a full name that differs within those units is listed under the face name.
    return cutToFaceName(font.fullName) == face ? font.fullName : face;
}

bool isVerticalFont(const FontRecord& font) {
    return startsWith(font.fullName, u"@");
}

std::uint32_t unicodeRangesRecord(TextView faceName, std::span<std::uint8_t> buffer) {
    if (faceName.empty()) return 0;
    const std::vector<CodeRange> ranges = fontSystem().unicodeRanges(faceName);
    if (ranges.empty()) return 0;
    // The record takes 16 header bytes plus 4 per range, so three ranges need 28 bytes.
    const auto size = std::uint32_t(HeaderBytes + RangeBytes * ranges.size());
    // An empty buffer is a size query, so a caller can ask once for the size and then call again
    // with a buffer that large.
    if (buffer.empty()) return size;
    if (buffer.size() < size) return 0;
    std::uint32_t total = 0;
    // The code-point total is the sum of the counts: ranges of 2 and 1 give 3.
    for (const CodeRange& r : ranges)
        total += r.count;
    put32(buffer.data(), size);
    // The flags field is always written as 0 and is not read back.
    put32(buffer.data() + 4, 0);
    put32(buffer.data() + 8, total);
    put32(buffer.data() + 12, std::uint32_t(ranges.size()));
    std::uint8_t* p = buffer.data() + HeaderBytes;
    for (const CodeRange& r : ranges) {
        put16(p, r.first);
        put16(p + 2, r.count);
        p += RangeBytes;
    }
    return size;
}

bool readUnicodeRanges(std::span<const std::uint8_t> record, UnicodeRangesHeader& header,
                       std::vector<CodeRange>& ranges) {
    ranges.clear();
    if (record.size() < HeaderBytes) return false;
    header.size = get32(record.data());
    header.codePoints = get32(record.data() + 8);
    header.rangeCount = get32(record.data() + 12);
    // Divides the spare bytes instead of multiplying rangeCount, so a huge count cannot overflow
    // the check. With 24 bytes there is room for two ranges, so a header asking for three is
    // refused.
    if ((record.size() - HeaderBytes) / RangeBytes < header.rangeCount) return false;
    ranges.reserve(header.rangeCount);
    const std::uint8_t* p = record.data() + HeaderBytes;
    for (std::uint32_t i = 0; i < header.rangeCount; ++i, p += RangeBytes)
        ranges.push_back(CodeRange{get16(p), get16(p + 2)});
    return true;
}

std::vector<CodeRange> rangesOfCodePoints(std::vector<char32_t> codePoints) {
    // addToRanges needs each code point to lie above the last, so the points are sorted and
    // repeats removed; points above U+FFFF are dropped.
    std::sort(codePoints.begin(), codePoints.end());
    codePoints.erase(std::unique(codePoints.begin(), codePoints.end()), codePoints.end());
    std::vector<CodeRange> ranges;
    for (char32_t c : codePoints)
        if (c <= 0xFFFF) addToRanges(ranges, c);
    return ranges;
}

// Extends the last range when c follows its end directly, else starts a new one: adding 0x41, 0x42
// and 0x44 gives {0x41, 2} and {0x44, 1}.
void addToRanges(std::vector<CodeRange>& ranges, char32_t c) {
    // A range's count is 16 bits: a run through all 65,536 code points takes two ranges.
    if (!ranges.empty() && c == char32_t(ranges.back().first) + ranges.back().count &&
        ranges.back().count < 0xFFFF)
        ++ranges.back().count;
    else
        ranges.push_back(CodeRange{std::uint16_t(c), 1});
}

FontRecord& FakeFontSystem::add(TextView family, TextView fullName, std::vector<CodeRange> ranges,
                                int reports) {
    // The style is what the full name adds to the family ("Bold"), else the regular one.
    Text style = startsWith(fullName, family) ? trimSpaces(fullName.substr(family.size())) : Text();
    // A separating hyphen is dropped too, so family "Foo" with full name "Foo - Bold" gives the
    // style "Bold".
    if (!style.empty() && style[0] == u'-') style = trimSpaces(TextView(style).substr(1));
    if (style.empty()) style = u"Regular";
    fonts.push_back(
        Font{FontRecord{Text(family), Text(fullName), style, u"/fake/" + Text(family) + u".ttf", u"TrueType"},
             std::move(ranges), reports});
    // The reference points into `fonts` and may be moved by the next add.
    return fonts.back().record;
}

std::vector<FontRecord> FakeFontSystem::enumerateFonts(TextView faceName) {
    std::vector<FontRecord> out;
    std::vector<Text> seen;
    for (const Font& f : fonts) {
        if (faceName.empty()) {
            // Repeats are found by exact family spelling, so two families that differ only in case
            // are both reported.
            if (std::find(seen.begin(), seen.end(), f.record.family) != seen.end()) continue;
            seen.push_back(f.record.family);
        } else if (!isFaceOf(faceName, f.record)) {
            continue;
        }
        for (int i = 0; i < f.reports; ++i)
            out.push_back(f.record);
    }
    return out;
}

std::vector<CodeRange> FakeFontSystem::unicodeRanges(TextView faceName) {
    // Counts every query, for a known face or not, so a test can tell whether the ranges were
    // asked for again.
    ++rangeQueries;
    for (const Font& f : fonts)
        if (isFaceOf(faceName, f.record)) return f.ranges;
    return {};
}

} // namespace kv::platform
