#include "word/docx/character_format.h"

#include <algorithm>
#include <array>

namespace kv::word {

namespace {

struct Block {
    char16_t first, last;
};

// The blocks whose letters take a run's complex-script font, bold and italic.
constexpr std::array<Block, 9> ComplexScriptBlocks = {{
    {0x0590, 0x08FF}, // Hebrew, Arabic, Syriac, Thaana, N'Ko and the Arabic supplements
    {0x0900, 0x0DFF}, // Devanagari to Sinhala: the Indic scripts, Tamil among them
    {0x0E00, 0x0FFF}, // Thai, Lao, Tibetan
    {0x1000, 0x109F}, // Myanmar
    {0x1780, 0x17FF}, // Khmer
    {0x1CD0, 0x1CFF}, // Vedic extensions
    {0x200C, 0x200D}, // the joiners that shape Indic syllables
    {0xA8E0, 0xA8FF}, // Devanagari extended
    {0xFB1D, 0xFDFF}, // Hebrew and Arabic presentation forms
}};

// Characters of no script: they follow the run's hint.
constexpr std::array<Block, 9> NeutralBlocks = {{
    {0x0000, 0x002F},
    {0x003A, 0x0040},
    {0x005B, 0x0060},
    {0x007B, 0x00BF},
    {0x00D7, 0x00D7},
    {0x00F7, 0x00F7},
    {0x2000, 0x200B},
    {0x200E, 0x2BFF}, // punctuation, super- and subscripts, currency, arrows, symbols
    {0x3000, 0x3003},
}};

template <std::size_t N> bool inBlocks(const std::array<Block, N>& blocks, char16_t c) {
    return std::any_of(blocks.begin(), blocks.end(),
                       [c](const Block& b) { return c >= b.first && c <= b.last; });
}

} // namespace

bool FormatChange::skips(TextView font) const {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    return std::any_of(skippedFonts.begin(), skippedFonts.end(), [&](const Text& prefix) {
        return font.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), font.begin(),
                          [&](char16_t a, char16_t b) { return lower(a) == lower(b); });
    });
}

bool isComplexScriptCharacter(char16_t c) {
    return c >= 0x0590 && inBlocks(ComplexScriptBlocks, c);
}

bool isNeutralCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || inBlocks(NeutralBlocks, c);
}

} // namespace kv::word
