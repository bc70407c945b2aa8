// The installed fonts: each family and style with its names, file and format, and the characters a
// family covers. The program installs the fontconfig backend; tests install a FakeFontSystem.
//
// A family is named by its face name, its name cut to 31 units (the longest name a font request
// carries); two families whose face names differ only in the case of ASCII letters answer the same
// request. A family is never stood in for by another one: an unknown face has no fonts and covers
// nothing.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kv::platform {

inline constexpr std::size_t FaceNameLength = 31;

// One font as the enumeration reports it.
struct FontRecord {
    Text family;   // the family's whole name
    Text fullName; // the style's full name ("DejaVu Sans Bold"); the family name for the regular style
    Text style;    // "Bold", "Regular", ...
    Text file;     // the font file
    Text format;   // "TrueType", "CFF", ...
    bool operator==(const FontRecord&) const = default;
};

// A run of covered code points: `first` up to first + count - 1.
struct CodeRange {
    std::uint16_t first = 0;
    std::uint16_t count = 0;
    bool operator==(const CodeRange&) const = default;
};

class FontSystem {
  public:
    virtual ~FontSystem() = default;
    // With an empty face: each family once, its most regular style standing for it, families in
    // the system's order. With a face: every style of the family of that face name.
    virtual std::vector<FontRecord> enumerateFonts(TextView faceName) = 0;
    // The code points U+0000 to U+FFFF that the family's most regular style covers, as ascending
    // ranges; none for an unknown face.
    virtual std::vector<CodeRange> unicodeRanges(TextView faceName) = 0;
};

// Installs the system (nullptr: none, which has no fonts); returns the previous one.
FontSystem* setFontSystem(FontSystem* system);
FontSystem& fontSystem();

// The family's name cut to FaceNameLength units.
Text faceNameOf(const FontRecord& font);
Text cutToFaceName(TextView name);
// Whether a face name names the family (both cut to FaceNameLength, ASCII case ignored).
bool isFaceOf(TextView faceName, const FontRecord& font);
// The name a font family is listed under: the full name when its first 31 units are the face name
// (case counts), else the face name.
Text familyListName(const FontRecord& font);
// Whether the font is a vertical-writing variant (its full name begins with "@").
bool isVerticalFont(const FontRecord& font);

// The covered ranges of a face as a byte record: a header of four 32-bit little-endian fields
// (record size, flags 0, number of code points, number of ranges) and then per range its first
// code point and its count, 16 bits each. With an empty buffer the result is the size the record
// needs; with a buffer that size or larger the record is written and its size returned. 0 for an
// unknown face or a buffer too small.
std::uint32_t unicodeRangesRecord(TextView faceName, std::span<std::uint8_t> buffer);

// A record read back: its code-point total and ranges. False when the bytes are shorter than
// their header says.
struct UnicodeRangesHeader {
    std::uint32_t size = 0;
    std::uint32_t codePoints = 0;
    std::uint32_t rangeCount = 0;
};
bool readUnicodeRanges(std::span<const std::uint8_t> record, UnicodeRangesHeader& header,
                       std::vector<CodeRange>& ranges);

// Covered code points (any order, repeats allowed) as ascending ranges of U+0000 to U+FFFF.
std::vector<CodeRange> rangesOfCodePoints(std::vector<char32_t> codePoints);
// Adds a code point of the first plane above every one added before.
void addToRanges(std::vector<CodeRange>& ranges, char32_t c);

// Test double, installed for its lifetime. The family enumeration reports, for each face name in
// order of first appearance (exact spelling), the first font added under it, `reports` times (as
// a system that reports a face once per character set does); a face's enumeration reports every
// font whose face matches, each `reports` times. A face covers the ranges of its first font.
class FakeFontSystem : public FontSystem {
  public:
    struct Font {
        FontRecord record;
        std::vector<CodeRange> ranges;
        int reports = 1;
    };
    // A font whose style is what its full name adds to the family ("Bold"), else "Regular".
    FontRecord& add(TextView family, TextView fullName, std::vector<CodeRange> ranges = {}, int reports = 1);

    std::vector<FontRecord> enumerateFonts(TextView faceName) override;
    std::vector<CodeRange> unicodeRanges(TextView faceName) override;

    std::vector<Font> fonts;
    int rangeQueries = 0;

  private:
    ScopedService<FontSystem> installed_{setFontSystem, this};
};

} // namespace kv::platform
