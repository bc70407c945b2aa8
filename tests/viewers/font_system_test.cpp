// The font system's names and range records, on the fake and on the real fontconfig.
#include "platform/fontconfig/fontconfig_fonts.h"
#include "platform/fonts.h"
#include "viewers/uni_fonts.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kv;
using platform::CodeRange;
using platform::FontRecord;

namespace {

// It is 49 units long, so its first 31 units, 'A Font Family Name Longer Than ' with the trailing
// space, make the face name.
constexpr char16_t LongFamily[] = u"A Font Family Name Longer Than Thirty One Letters";

// The face name is the family cut to 31 units. The list shows the full name when its first 31
// units equal that face name, and the face name otherwise, so 'DejaVu Sans Bold' lists as 'DejaVu
// Sans' and 'Another Name' as the cut family.
TEST(FontNamesTest, ListNameIsTheFullNameOnlyWhenItsFirst31UnitsAreTheFaceName) {
    struct Case {
        const char16_t* family;
        const char16_t* fullName;
        const char16_t* listed;
    };
    const Case cases[] = {
        {u"DejaVu Sans", u"DejaVu Sans", u"DejaVu Sans"},
        {u"DejaVu Sans", u"DejaVu Sans Bold", u"DejaVu Sans"},
        {u"DejaVu Math TeX Gyre", u"DejaVuMathTeXGyre-Regular", u"DejaVu Math TeX Gyre"},
        {u"Foo", u"FOO", u"Foo"}, // the comparison counts case
        {LongFamily, LongFamily, LongFamily},
        {LongFamily, u"A Font Family Name Longer Than Thirty One Letters Bold",
         u"A Font Family Name Longer Than Thirty One Letters Bold"},
        {LongFamily, u"Another Name", u"A Font Family Name Longer Than "},
    };
    for (const Case& c : cases) {
        const FontRecord font{c.family, c.fullName, u"Regular", u"", u""};
        EXPECT_EQ(platform::familyListName(font), Text(c.listed)) << toUtf8(c.fullName);
    }
    const FontRecord longOne{LongFamily, LongFamily, u"", u"", u""};
    EXPECT_EQ(platform::faceNameOf(longOne).size(), 31u);
    // isFaceOf ignores case and accepts a longer name that begins with the 31-unit face name. It
    // rejects a mere prefix of the face name and the empty name.
    EXPECT_TRUE(platform::isFaceOf(u"a font family name longer than thirty", longOne));
    EXPECT_FALSE(platform::isFaceOf(u"A Font Family", longOne));
    EXPECT_FALSE(platform::isFaceOf(u"", longOne));
    EXPECT_TRUE(platform::isVerticalFont(FontRecord{u"@X", u"@X", u"", u"", u""}));
}

TEST(RangesRecordTest, SizeFirstThenTheRecordReadsBack) {
    platform::FakeFontSystem fonts;
    fonts.add(u"Two Ranges", u"Two Ranges", {{0x20, 0x5F}, {0x0B82, 2}});
    // With an empty buffer the call only returns the size it needs, 16 bytes plus 4 per range, and
    // it looks the face up regardless of case.
    const std::uint32_t size = platform::unicodeRangesRecord(u"two ranges", {});
    EXPECT_EQ(size, 16u + 2 * 4);
    std::vector<std::uint8_t> small(size - 1);
    EXPECT_EQ(platform::unicodeRangesRecord(u"Two Ranges", small), 0u);
    std::vector<std::uint8_t> record(size);
    ASSERT_EQ(platform::unicodeRangesRecord(u"Two Ranges", record), size);
    platform::UnicodeRangesHeader header;
    std::vector<CodeRange> ranges;
    ASSERT_TRUE(platform::readUnicodeRanges(record, header, ranges));
    EXPECT_EQ(header.size, size);
    // The header's code point total is the sum of the counts: 0x5F + 2 = 97.
    EXPECT_EQ(header.codePoints, 0x5Fu + 2);
    EXPECT_EQ(ranges, (std::vector<CodeRange>{{0x20, 0x5F}, {0x0B82, 2}}));
    // A record one byte short no longer reads back.
    record.pop_back();
    EXPECT_FALSE(platform::readUnicodeRanges(record, header, ranges));

    // No substitution: an unknown face, and a face without any range, have no record.
    fonts.add(u"Empty", u"Empty");
    EXPECT_EQ(platform::unicodeRangesRecord(u"Unknown Face", {}), 0u);
    EXPECT_EQ(platform::unicodeRangesRecord(u"Empty", {}), 0u);
    EXPECT_EQ(platform::unicodeRangesRecord(u"", {}), 0u);
}

TEST(RangesRecordTest, CodePointsBecomeAscendingRangesOfTheFirstPlane) {
    // Code points are sorted, duplicates merged and those above U+FFFF dropped before consecutive
    // runs join, so 0x41 to 0x43 become one range of 3.
    EXPECT_EQ(platform::rangesOfCodePoints({0x42, 0x41, 0x41, 0x43, 0x0B85, 0x1F600}),
              (std::vector<CodeRange>{{0x41, 3}, {0x0B85, 1}}));
    std::vector<char32_t> all(0x10000);
    for (char32_t c = 0; c < 0x10000; ++c)
        all[c] = c;
    // 65,536 code points do not fit one 16-bit count.
    EXPECT_EQ(platform::rangesOfCodePoints(all), (std::vector<CodeRange>{{0, 0xFFFF}, {0xFFFF, 1}}));
}

TEST(FakeFontSystemTest, FamiliesOnceEachStylesByFaceAndNothingWithoutOne) {
    platform::FakeFontSystem fonts;
    fonts.add(u"Sans", u"Sans", {{0x41, 26}}, 2);
    fonts.add(u"Sans", u"Sans Bold", {}, 2);
    fonts.add(u"Serif", u"Serif");
    // Building the fake installs it as the font system that fontSystem() returns.
    EXPECT_EQ(&platform::fontSystem(), &fonts);
    std::vector<Text> names;
    for (const FontRecord& f : fonts.enumerateFonts({}))
        names.push_back(f.fullName);
    EXPECT_EQ(names, (std::vector<Text>{u"Sans", u"Sans", u"Serif"}));
    // Naming a face, in any case, lists its style records; an unknown face lists none.
    EXPECT_EQ(fonts.enumerateFonts(u"SANS").size(), 4u);
    EXPECT_TRUE(fonts.enumerateFonts(u"Mono").empty());
    EXPECT_EQ(fonts.unicodeRanges(u"sans"), (std::vector<CodeRange>{{0x41, 26}}));
}

TEST(NoFontSystemTest, WithoutAnInstalledSystemThereAreNoFonts) {
    // With neither a fake nor an installed system, the default font system has no fonts and no
    // ranges.
    EXPECT_TRUE(platform::fontSystem().enumerateFonts({}).empty());
    EXPECT_TRUE(platform::fontSystem().unicodeRanges(u"DejaVu Sans").empty());
}

// The real fonts: the set-up installs fonts-dejavu-core and fonts-lohit-taml.
class FontconfigTest : public ::testing::Test {
  protected:
    platform::FontconfigFontSystem fonts;
    // Declared after fonts, so the installation ends before the system it points at is destroyed;
    // it lasts for each test of the fixture.
    ScopedService<platform::FontSystem> installed{platform::setFontSystem, &fonts};
};

TEST_F(FontconfigTest, ListsDejaVuSansWithItsStylesAndAscendingRanges) {
    const std::vector<FontRecord> families = fonts.enumerateFonts({});
    const auto dejavu = std::find_if(families.begin(), families.end(),
                                     [](const FontRecord& f) { return f.family == u"DejaVu Sans"; });
    ASSERT_NE(dejavu, families.end());
    EXPECT_EQ(dejavu->fullName, u"DejaVu Sans"); // the regular style stands for the family
    EXPECT_EQ(dejavu->format, u"TrueType");
    EXPECT_TRUE(endsWith(dejavu->file, u".ttf"));
    // Listing all families gives DejaVu Sans a single record, whatever styles it has.
    EXPECT_EQ(std::count_if(families.begin(), families.end(),
                            [](const FontRecord& f) { return f.family == u"DejaVu Sans"; }),
              1);

    std::vector<Text> styles;
    // Naming the family in lower case lists its styles, with the regular one first.
    for (const FontRecord& f : fonts.enumerateFonts(u"dejavu sans"))
        styles.push_back(f.fullName);
    EXPECT_EQ(styles.front(), u"DejaVu Sans");
    EXPECT_NE(std::find(styles.begin(), styles.end(), u"DejaVu Sans Bold"), styles.end());

    const std::vector<CodeRange> ranges = fonts.unicodeRanges(u"DejaVu Sans");
    ASSERT_FALSE(ranges.empty());
    // Each range must begin past the last code point of the one before, so the ranges ascend
    // without overlap.
    for (std::size_t i = 1; i < ranges.size(); ++i)
        EXPECT_GT(ranges[i].first, ranges[i - 1].first + ranges[i - 1].count - 1);
    EXPECT_TRUE(std::any_of(ranges.begin(), ranges.end(),
                            [](const CodeRange& r) { return r.first <= 0x41 && 0x41 < r.first + r.count; }));
    EXPECT_TRUE(fonts.unicodeRanges(u"No Such Family 42").empty());
    EXPECT_TRUE(fonts.enumerateFonts(u"No Such Family 42").empty());
}

TEST_F(FontconfigTest, LohitTamilIsATamilFontAndDejaVuSansIsNot) {
    const std::vector<Text> families = viewers::uniFontFamilies(fonts);
    ASSERT_NE(std::find(families.begin(), families.end(), u"Lohit Tamil"), families.end());
    const auto tamil = viewers::languageGlyphCounts(viewers::faceUnicodeRanges(u"Lohit Tamil"));
    // The test takes more than 10 glyphs in the Tamil count as the mark of a Tamil font.
    EXPECT_GT(tamil[viewers::Tamil], 10);
    EXPECT_LE(tamil[viewers::Hindi], 10); // the dandas only
    const auto dejavu = viewers::languageGlyphCounts(viewers::faceUnicodeRanges(u"DejaVu Sans"));
    EXPECT_LE(dejavu[viewers::Tamil], 10);
}

// The URW fonts (brought by the window manager the desktop tests use) install each face as an
// OpenType and a Type 1 file under two full names: the style list names each face once.
TEST_F(FontconfigTest, TheStyleListNamesAFaceInTwoFilesOnce) {
    // Fewer than five records for C059 means the URW fonts are missing, so the test is skipped
    // rather than failed.
    if (fonts.enumerateFonts(u"C059").size() < 5) GTEST_SKIP() << "the URW fonts are not installed";
    viewers::StyleList list;
    std::vector<Text> names;
    for (const viewers::FontStyleEntry& e : list.addFamily(fonts, u"C059", 0))
        names.push_back(e.name);
    // Sorted because the order of the style list is not part of the check.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<Text>{u"C059 Bold", u"C059 Bold Italic", u"C059 Italic", u"C059 Roman"}));
}

// The program's own load of the configuration matches fonts exactly as fontconfig's usual one.
TEST(FontconfigConfigurationTest, MatchesAsTheUsualLoadDoes) {
    platform::loadFontconfigConfiguration();
    // loadFontconfigConfiguration leaves its configuration current, and a second, fresh load gives
    // fontconfig's usual one to compare against.
    FcConfig* ours = FcConfigGetCurrent();
    FcConfig* usual = FcInitLoadConfigAndFonts();
    ASSERT_NE(usual, nullptr);
    // The two configurations must be distinct objects, or the comparison would set a configuration
    // against itself.
    ASSERT_NE(ours, usual);
    // Lists, in match order, the font files the configuration would offer for a pattern, after the
    // substitutions fontconfig applies when matching. The sorted set and the pattern are freed
    // before it returns.
    auto files = [](FcConfig* config, const char* pattern) {
        FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
        FcConfigSubstitute(config, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult result;
        // Trimming with FcTrue drops fonts that add no Unicode coverage beyond the ones before
        // them.
        FcFontSet* sorted = FcFontSort(config, p, FcTrue, nullptr, &result);
        std::vector<std::string> out;
        for (int i = 0; sorted && i < sorted->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                out.emplace_back(reinterpret_cast<const char*>(file));
        }
        if (sorted) FcFontSetDestroy(sorted);
        FcPatternDestroy(p);
        return out;
    };
    // The patterns mix family names and generic aliases with sizes, styles and languages. Each
    // must yield some file, and the same ordered list from both loads.
    for (const char* pattern : {"Arial-9", "Arial:bold", "Arial:lang=ta", "sans-serif:lang=ta", "serif",
                                "monospace", "TSCu_Paranar", "Lohit Tamil-11.25"}) {
        const std::vector<std::string> found = files(ours, pattern);
        EXPECT_FALSE(found.empty()) << pattern;
        EXPECT_EQ(found, files(usual, pattern)) << pattern;
    }
    // The two loads must also know the same number of system fonts.
    EXPECT_EQ(FcConfigGetFonts(ours, FcSetSystem)->nfont, FcConfigGetFonts(usual, FcSetSystem)->nfont);
    // Only the extra configuration is destroyed; ours stays current.
    FcConfigDestroy(usual);
}

} // namespace
