// The Unicode font classification: which installed families carry the script of each of the
// thirteen Indian languages, counted from the ranges each family covers, and the family and style
// lists the Unicode Fonts Lister shows.
#pragma once

#include "base/text.h"
#include "platform/fonts.h"

#include <array>
#include <unordered_set>
#include <vector>

namespace kv::viewers {

inline constexpr int LanguageCount = 13;
inline constexpr int Tamil = 0, Hindi = 1, Sanskrit = 2, Marathi = 6, Konkani = 7, Bengali = 9, Assamese = 12;

// The language names in the engine's language order (Tamil 0 ... Assamese 12).
const std::array<Text, LanguageCount>& languageNames();

// Glyphs per language for a font's ranges. A range counts wholly for the script block that holds its
// first code point, even when it runs past that block; Sanskrit, Marathi and Konkani share Hindi's
// block and Assamese Bengali's, so they carry the same counts.
std::array<long, LanguageCount> languageGlyphCounts(const std::vector<platform::CodeRange>& ranges);

// The ranges a face covers, through the byte record: its size first, then the record. Empty when
// either step gives 0 or the record holds no range. `codePoints` gets the record's code-point total.
std::vector<platform::CodeRange> faceUnicodeRanges(TextView faceName, std::uint32_t* codePoints = nullptr);

// Whether a code point a font covers is one of the characters the font viewers show and count: not
// a control or the space (U+0000 to U+0020, which show nothing), not a noncharacter.
bool isShownFontCharacter(std::uint32_t codePoint);

// The family list: each family's list name (vertical fonts left out), each once ignoring case (the
// first one met stays), sorted as a sorted list box keeps its strings: alphabetically, ignoring case.
std::vector<Text> uniFontFamilies(platform::FontSystem& fonts);

// Sorts names as a sorted list box keeps them: alphabetically, ignoring case.
void sortIgnoringCase(std::vector<Text>& names);

// The style list: every face once in the whole list, named by its family and style as the font
// system gives them ("C059 Bold Italic"; the family alone without a style) and compared ignoring
// case, with the index of the family whose enumeration first brought it.
struct FontStyleEntry {
    Text name;
    int familyIndex = 0;
    bool operator==(const FontStyleEntry&) const = default;
};
class StyleList {
  public:
    void clear();
    // The styles of the family (by face name) that the list did not hold yet, now added, in the
    // enumeration's order.
    std::vector<FontStyleEntry> addFamily(platform::FontSystem& fonts, TextView familyName, int familyIndex);

  private:
    std::unordered_set<Text> folded_;
};

// Glyph counts per family and language: row r (1 to rowCount) is the family at index r-1 of the
// family list, its name cut to 31 units.
class LangGlyphCountTable {
  public:
    // Rows for the families, every count 0.
    void reset(const std::vector<Text>& families);
    int rowCount() const { return int(rows_.size()); }
    const Text& name(int row) const { return rows_.at(std::size_t(row - 1)).name; }
    long count(int row, int language) const {
        return rows_.at(std::size_t(row - 1)).counts.at(std::size_t(language));
    }
    void setCounts(int row, const std::array<long, LanguageCount>& counts) {
        rows_.at(std::size_t(row - 1)).counts = counts;
    }

  private:
    struct Row {
        Text name;
        std::array<long, LanguageCount> counts{};
    };
    std::vector<Row> rows_;
};

// The program's table, rebuilt by each family scan of the lister.
LangGlyphCountTable& LangGlyphCounts();

// The fonts of a language: entry 0 empty, then the names of the rows whose count for the language is
// above 10, in row order.
std::vector<Text> GetLangUniFonts(int languageIndex, const LangGlyphCountTable& table = LangGlyphCounts());

} // namespace kv::viewers
