// The legacy-font LFKs' glyph data and the fonts converter's tables are written apart: every
// syllable an LFK types must read back through the converter as that syllable.
#include "engine/legacy_font_data.h"
#include "legacy_tables.h"
#include "support/build_paths.h"

#include <gtest/gtest.h>

namespace kv::wordtools::test {
namespace {

TEST(LfkGlyphs, EverySyllableTypedReadsBackThroughTheConverter) {
    // The consonants in the data file's order; SHA (the last) is drawn as SSA, which neither encoding lacks.
    const std::vector<Text> consonants = {u"க", u"ங", u"ச", u"ஞ", u"ட", u"ண", u"த", u"ந",
                                          u"ப", u"ம", u"ய", u"ர", u"ல", u"வ", u"ழ", u"ள",
                                          u"ற", u"ன", u"ஜ", u"ஷ", u"ஸ", u"ஹ", u"க்ஷ"};
    const Text signs[] = {u"", u"ா", u"ி", u"ீ", u"ு", u"ூ", u"ெ", u"ே", u"ை", u"ொ", u"ோ", u"ௌ"};
    struct Lfk {
        const char16_t* file;
        int encoding;
    };
    for (const Lfk lfk : {Lfk{u"KorvelPlus-Tamil-TSCII-PhoneticTransliteration.txt", TsciiIndex},
                          Lfk{u"KorvelPlus-Tamil-TAM-PhoneticTransliteration.txt", TamIndex}}) {
        engine::NuGlyphTables glyphs;
        engine::loadNuDataFile(
            fromUtf8((kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/").string()) +
                lfk.file,
            glyphs);
        ASSERT_FALSE(glyphs.NuSyllableGlyphs[1][1].empty()) << toUtf8(lfk.file);
        PlainRuleRun reader(ParseRuleTable(shippedTable(towardUnicodeTableId(lfk.encoding, true)),
                                           RuleSide::TowardUnicode, RuleMode::Plain, true));
        for (std::size_t c = 0; c < consonants.size(); ++c)
            for (std::size_t v = 0; v < std::size(signs); ++v) {
                const Text& typed = glyphs.NuSyllableGlyphs[c + 1][v + 1];
                if (typed.empty()) continue;
                const Text expected = consonants[c] + signs[v];
                Text read(typed);
                reader.apply(read);
                // TSCII keeps AU's length mark apart.
                read = replaceAll(read, u"\u0BC6\u0BD7", u"\u0BCC");
                EXPECT_EQ(toUtf8(read), toUtf8(expected)) << toUtf8(lfk.file) << ": " << toUtf8(typed);
            }
    }
}

} // namespace
} // namespace kv::wordtools::test
