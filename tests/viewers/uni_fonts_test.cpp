// The per-language classification of fonts and the family and style lists.
#include "viewers/uni_fonts.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::viewers;
using platform::CodeRange;

namespace {

TEST(LanguageGlyphCountsTest, ARangeCountsForTheBlockOfItsFirstCodePoint) {
    struct Case {
        const char* what;
        std::vector<CodeRange> ranges;
        // Pairs of language index and glyph count.
        std::vector<std::pair<int, long>> nonZero; // every other language counts 0
    };
    // 0xA1 is 161 code points starting at 0x0B80, which runs past the Tamil block yet still counts
    // wholly for Tamil. 0x08F0 plus 0x40 ends at 0x092F inside the Hindi block, but since it
    // starts before every block it adds nothing.
    const Case cases[] = {
        {"Tamil block", {{0x0B80, 11}}, {{Tamil, 11}}},
        {"two Tamil ranges add up", {{0x0B82, 2}, {0x0B85, 6}, {0x0BFA, 1}}, {{Tamil, 9}}},
        {"a range running past its block counts wholly for it", {{0x0B80, 0xA1}}, {{Tamil, 0xA1}}},
        {"Hindi is copied to Sanskrit, Marathi and Konkani",
         {{0x0901, 20}},
         {{Hindi, 20}, {Sanskrit, 20}, {Marathi, 20}, {Konkani, 20}}},
        {"Bengali is copied to Assamese", {{0x09FF, 12}}, {{Bengali, 12}, {Assamese, 12}}},
        {"each block's own language",
         {{0x0A00, 1}, {0x0A80, 2}, {0x0B00, 3}, {0x0C00, 4}, {0x0C80, 5}, {0x0D7F, 6}},
         {{10, 1}, {8, 2}, {11, 3}, {3, 4}, {4, 5}, {5, 6}}},
        {"a range before any block adds nothing, even running into one", {{0x08F0, 0x40}}, {}},
        {"nor one after the last block", {{0x0D80, 30}, {0x0041, 26}}, {}},
    };
    for (const Case& c : cases) {
        // Every language starts at 0; only the listed indices are filled in.
        std::array<long, LanguageCount> expected{};
        for (auto [lang, n] : c.nonZero)
            expected[std::size_t(lang)] = n;
        EXPECT_EQ(languageGlyphCounts(c.ranges), expected) << c.what;
    }
}

// Index 0 is Tamil, index 2 is Sanskrit and the last of the thirteen, index 12, is Assamese.
TEST(LanguageNamesTest, ThirteenInTheEngineOrder) {
    EXPECT_EQ(languageNames()[0], u"Tamil");
    EXPECT_EQ(languageNames()[2], u"Sanskrit");
    EXPECT_EQ(languageNames()[12], u"Assamese");
}

class FamilyScanTest : public ::testing::Test {
  protected:
    platform::FakeFontSystem fonts;
};

// Reported three times, "Zeta Sans" still appears once. The entries are sorted ignoring case, and
// the long name stays whole here because cutting happens only in the per-language lists.
TEST_F(FamilyScanTest, FamiliesOnceSortedWithoutVerticalOrCaseDuplicates) {
    fonts.add(u"Zeta Sans", u"Zeta Sans", {}, 3); // reported once per character set
    fonts.add(u"@Zeta Sans", u"@Zeta Sans");
    fonts.add(u"Lohit Tamil", u"Lohit Tamil");
    fonts.add(u"alpha", u"alpha Bold"); // only a style word after the face: listed as the face
    fonts.add(u"ALPHA", u"ALPHA");      // differs only in case: the first one met stays
    fonts.add(u"A Font Family Name Longer Than Thirty One Letters",
              u"A Font Family Name Longer Than Thirty One Letters");
    EXPECT_EQ(uniFontFamilies(fonts), (std::vector<Text>{u"A Font Family Name Longer Than Thirty One Letters",
                                                         u"alpha", u"Lohit Tamil", u"Zeta Sans"}));
}

// Each face once, named by its family and style: one face in two files (OpenType and Type 1) under
// two full names is one entry.
TEST_F(FamilyScanTest, EachFaceOnceByFamilyAndStyleWithTheIndexOfTheFamilyThatFirstBroughtIt) {
    // Sets the style on the record that add returns.
    const auto add = [&](TextView family, TextView fullName, TextView style, int reports = 1) {
        fonts.add(family, fullName, {}, reports).style = Text(style);
    };
    add(u"Sans", u"Sans", u"Regular", 2);
    add(u"Sans", u"Sans Bold", u"Bold", 2);
    add(u"Sans", u"@Sans Vertical", u"Regular");
    add(u"SANS", u"SANS BOLD", u"BOLD"); // the same face ignoring case: both families' scans bring it
    add(u"Serif", u"Serif", u"");
    add(u"C059", u"C059 Bold Italic", u"Bold Italic");
    add(u"C059", u"C059-BdIta", u"Bold Italic");
    add(u"C059", u"C059 Roman", u"Roman");
    add(u"C059", u"C059-Roman", u"Roman");
    add(u"D050000L", u"D050000L", u"Regular");
    add(u"D050000L", u"D050000L Regular", u"Regular");
    add(u"Nimbus Mono PS", u"Nimbus Mono PS Regular", u"Regular");
    add(u"Nimbus Mono PS", u"NimbusMonoPS-Regular", u"Regular");
    // Faces seen in earlier calls are remembered: each addFamily call returns only new faces,
    // named as family plus style and tagged with the index it was given.
    StyleList styles;
    // Four records give two entries, because each family and style pair under a second full name
    // counts once.
    EXPECT_EQ(styles.addFamily(fonts, u"C059", 4),
              (std::vector<FontStyleEntry>{{u"C059 Bold Italic", 4}, {u"C059 Roman", 4}}));
    EXPECT_EQ(styles.addFamily(fonts, u"D050000L", 5),
              (std::vector<FontStyleEntry>{{u"D050000L Regular", 5}}));
    EXPECT_EQ(styles.addFamily(fonts, u"Nimbus Mono PS", 6),
              (std::vector<FontStyleEntry>{{u"Nimbus Mono PS Regular", 6}}));
    // The vertical face shares family and style with "Sans Regular", so it adds nothing new.
    EXPECT_EQ(styles.addFamily(fonts, u"Sans", 0),
              (std::vector<FontStyleEntry>{{u"Sans Regular", 0}, {u"Sans Bold", 0}}));
    EXPECT_TRUE(styles.addFamily(fonts, u"SANS", 1).empty());
    // With an empty style, the entry is named by the family alone.
    EXPECT_EQ(styles.addFamily(fonts, u"Serif", 2), (std::vector<FontStyleEntry>{{u"Serif", 2}}));
    EXPECT_TRUE(styles.addFamily(fonts, u"Unknown", 3).empty());
    // Clearing forgets every face seen, so the same family yields its face again.
    styles.clear();
    EXPECT_EQ(styles.addFamily(fonts, u"Serif", 0).size(), 1u);
}

TEST(GetLangUniFontsTest, MoreThanTenGlyphsQualifyAndNamesAreCutTo31) {
    LangGlyphCountTable table;
    table.reset({u"Ten", u"Eleven", u"A Font Family Name Longer Than Thirty One Letters", u"Hindi Only"});
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.count(1, Tamil), 0);
    // Rows are numbered from 1 to rowCount.
    table.setCounts(1, languageGlyphCounts({{0x0B80, 10}}));
    table.setCounts(2, languageGlyphCounts({{0x0B80, 11}}));
    table.setCounts(3, languageGlyphCounts({{0x0B85, 40}}));
    table.setCounts(4, languageGlyphCounts({{0x0900, 80}}));
    // Row 1 has exactly 10 glyphs and is left out. Row 2 has 11 and is kept, and row 3 is cut to
    // 31 characters.
    EXPECT_EQ(GetLangUniFonts(Tamil, table),
              (std::vector<Text>{u"", u"Eleven", u"A Font Family Name Longer Than "}));
    // The 80 Hindi glyphs are copied to Konkani, so that row qualifies.
    EXPECT_EQ(GetLangUniFonts(Konkani, table), (std::vector<Text>{u"", u"Hindi Only"}));
    EXPECT_EQ(GetLangUniFonts(Assamese, table), std::vector<Text>{u""});
}

TEST(FaceRangesTest, UnknownFaceHasNoRanges) {
    platform::FakeFontSystem fonts;
    fonts.add(u"Lohit Tamil", u"Lohit Tamil", {{0x0B82, 2}, {0x0B85, 6}});
    std::uint32_t total = 99;
    // The total is the sum of the range counts, 2 + 6 = 8.
    EXPECT_EQ(faceUnicodeRanges(u"Lohit Tamil", &total), (std::vector<CodeRange>{{0x0B82, 2}, {0x0B85, 6}}));
    EXPECT_EQ(total, 8u);
    // For a face it does not know, the result is empty and the total is reset from its old value
    // to 0.
    EXPECT_TRUE(faceUnicodeRanges(u"Lohit Tamill", &total).empty());
    EXPECT_EQ(total, 0u);
}

} // namespace
