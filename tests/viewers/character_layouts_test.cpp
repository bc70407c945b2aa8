// The font viewer's layout conversions, character information, size steps and explanation.
#include "viewers/character_layouts.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::viewers;
using enum kv::viewers::LayoutConverter;

namespace {

TEST(ConvertLayoutTest, EachConverterBetweenTheFourLayouts) {
    struct Case {
        LayoutConverter converter;
        bool values;
        const char16_t* from;
        const char16_t* to;
    };
    const Case cases[] = {
        // Values on and off in a Row.
        {MakeHorizontal, true, u"A B ", u"A 65\t\tB 66\t\t"},
        {MakeHorizontal, false, u"\tA 65\t\tB 66\t\t", u"A B "},
        // Values on and off in Lines.
        {AddValuesVertical, true, u"A\rB\r", u"A\t65\rB\t66\r"},
        {DropValuesVertical, false, u"A\t65\rB\t66\r", u"A\rB\r"},
        // Into Lines: from a Row with values, and from a Row (the last piece kept as the final CR).
        {MakeVertical, true, u"\tA 65\t\tB 66\t\t", u"A\t65\rB\t66\r"},
        {MakeVertical, false, u"A B ", u"A\rB\r"},
        // Back to a Row from Lines, with and without values; the leading TAB is gone.
        {MakeHorizontal, true, u"A\t65\rB\t66\r", u"A 65\t\tB 66\t\t"},
        {MakeHorizontal, false, u"A\rB\r", u"A B "},
        // A Lines text is one whose first CR stands within its first 9 characters.
        {MakeHorizontal, false, u"A\r", u"A "},
        {MakeHorizontal, false, u"AAAAAAAAA\rB\r", u""},
        // A piece without a character has no value and is passed over.
        {AddValuesVertical, true, u"A\r\rB\r", u"A\t65\rB\t66\r"},
        {DropValuesVertical, false, u"A\t65\r\r", u"A\r\r"},
        {MakeVertical, false, u"", u""},
        {MakeHorizontal, true, u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertLayout(c.converter, c.from, c.values, false), c.to) << toUtf8(c.from);
    // In 8-bit mode values are bytes.
    EXPECT_EQ(convertLayout(MakeHorizontal, u"\u20AC ", true, true), u"\u20AC 128\t\t");
}

TEST(ConvertLayoutTest, ProgressAbove5001PiecesAndAYieldAfterEachPiece) {
    int shown = 0, yields = 0;
    const ConversionSteps steps{[&] { ++shown; }, [&] { ++yields; }};
    Text row;
    for (int i = 0; i < 5000; ++i)
        row += u"A ";
    convertLayout(MakeVertical, row, true, false, steps); // 5001 pieces
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(yields, 5000);
    row += u"A ";
    convertLayout(MakeVertical, row, true, false, steps);
    EXPECT_EQ(shown, 1);
}

Text infoOf(TextView text, std::size_t caret, bool eightBit = false) {
    CharacterInfo info;
    EXPECT_TRUE(characterInfo(text, caret, eightBit, info));
    return info.text;
}

TEST(CharacterInfoTest, TheCharacterBeforeTheCaretSkippingSeparators) {
    EXPECT_EQ(infoOf(u"A B ", 1), u"65 (A) [A]\rU+41");
    EXPECT_EQ(infoOf(u"A B ", 0), u"65 (A) [A]\rU+41");
    EXPECT_EQ(infoOf(u"A B ", 2), u"66 (B) [B]\rU+42"); // just after a space: the next character
    EXPECT_EQ(infoOf(u"A B ", 4), u"32 ( ) [ ]\rU+20"); // at the very end: the final space
    EXPECT_EQ(infoOf(u"A\tB", 2), u"66 (B) [B]\rU+42");
    EXPECT_EQ(infoOf(u"\u20AC ", 1), u"8364 (\u20AC)\rU+20AC\r128 [\u20AC]");
    EXPECT_EQ(infoOf(u"\u0B85", 1), u"2949 (\u0B85) [\u0B85]\rU+B85");
    EXPECT_EQ(infoOf(u"", 0), u"0 () []\rU+0");
}

TEST(CharacterInfoTest, TheCharacterSpanLiesBetweenTheFirstParentheses) {
    CharacterInfo info;
    ASSERT_TRUE(characterInfo(u"A", 1, false, info));
    EXPECT_EQ(info.text.substr(info.nameStart, info.nameLength), u"A");
    ASSERT_TRUE(characterInfo(u")", 1, false, info));
    EXPECT_EQ(info.nameLength, 0u);
    ASSERT_TRUE(characterInfo(u"(", 1, false, info));
    EXPECT_EQ(info.text.substr(info.nameStart, info.nameLength), u"(");
}

TEST(CharacterInfoTest, EightBitModeShowsTheByteAndItsCodePoint) {
    EXPECT_EQ(infoOf(u"\u20AC ", 1, true), u"128 (\u20AC) [\u20AC]\rU+80\r/8364\\");
    EXPECT_EQ(infoOf(u"A ", 1, true), u"65 (A) [A]\rU+41");
    // Without a byte the character is shown as in Unicode mode.
    EXPECT_EQ(infoOf(u"\u0B85 ", 1, true), u"2949 (\u0B85) [\u0B85]\rU+B85");
    CharacterInfo info;
    EXPECT_FALSE(characterInfo(u"", 0, true, info));
}

TEST(NextFontSizeTest, StepsThroughTheSizesAndStopsAtTheEnds) {
    EXPECT_EQ(NextFontSize(20, 1), 22);
    EXPECT_EQ(NextFontSize(20, 0), 18);
    EXPECT_EQ(NextFontSize(6, 0), 6);
    EXPECT_EQ(NextFontSize(7, 0), 6);
    EXPECT_EQ(NextFontSize(72, 1), 72);
    EXPECT_EQ(NextFontSize(48, 1), 72);
    EXPECT_EQ(NextFontSize(13, 1), 13);
}

TEST(ExplanationTest, NamesTheMapFolderInQuotesAndBothPages) {
    const Text t = fontViewerExplanation(u"/x/koLFKs-txts-xmls/");
    EXPECT_TRUE(startsWith(t, u"This font viewer is related to a 'never-before-seen' feature"));
    EXPECT_TRUE(contains(t,
                         u"KorvelPlus.This is achieved by creating simple text files of the kind you find in "
                         u"the folder '/x/koLFKs-txts-xmls/'. For details"));
    EXPECT_TRUE(contains(t, u"anytamilfont-t.php' or '"));
    EXPECT_TRUE(contains(t, u"anytamilfont.php'.Please note"));
    EXPECT_TRUE(endsWith(t, u"for which you consider it useful too."));
}

} // namespace
