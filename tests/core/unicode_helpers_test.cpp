/*
 * Checks the text helpers on UTF-16 code units. It covers the edit that turns an old text into a
 * new one after their common prefix, hex conversion in both directions, the split and join of
 * surrogate pairs, rounding away from zero, and dropping a text's last code unit. Odd input such
 * as lone or reversed surrogates, out-of-range hex and empty texts has a fixed answer in each
 * case.
 */
#include "core/unicode_helpers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kv;

namespace {

// erase is how many old units to remove after the shared prefix, and tail is what to append
// afterwards.
struct DiffCase {
    Text oldText, newText;
    int erase;
    Text tail;
};

// The comparison works on code units. The two emoji share only their high surrogate, so one unit
// is erased and the lone low surrogate 0xDE01 is appended.
TEST(UnicodeHelpersTest, DiffAfterCommonPrefix) {
    const DiffCase cases[] = {
        {u"ab", u"abc", 0, u"c"},
        {u"abc", u"ab", 1, u""},
        {u"abc", u"abc", 0, u""},
        {u"", u"xy", 0, u"xy"},
        {u"xy", u"", 2, u""},
        {u"kaa", u"kA", 2, u"A"},
        {u"abc", u"xbc", 3, u"xbc"},
        {u"\u0B95", u"\u0B95\u0BBE", 0, u"\u0BBE"},
        {u"\u0B95\u0BCD", u"\u0B95\u0BBE", 1, u"\u0BBE"},
        {u"\U0001F600", u"\U0001F601", 1, u"\xDE01"},
    };
    for (const auto& c : cases) {
        // erase starts at -99 and tail starts as the new text, so each case shows both being
        // overwritten. tail goes in as the new text and comes back as its part after the prefix.
        std::int16_t erase = -99;
        Text tail = c.newText;
        DiffAfterCommonPrefix(c.oldText, erase, tail);
        EXPECT_EQ(erase, c.erase);
        EXPECT_EQ(tail, c.tail);
    }
}

TEST(UnicodeHelpersTest, HexCodeAndBack) {
    EXPECT_EQ(HexCode(0), u"0000");
    EXPECT_EQ(HexCode(0x0B85), u"0B85");
    EXPECT_EQ(HexCode(0xFFFF), u"FFFF");
    // HexCode pads to at least four digits and uses as many as the value needs beyond that.
    EXPECT_EQ(HexCode(0x10000), u"10000");
    EXPECT_EQ(HexCode(0x1F600), u"1F600");
    EXPECT_EQ(HexCode(0x100000), u"100000");
    EXPECT_EQ(HexCode(0x10FFFF), u"10FFFF");
    EXPECT_EQ(HexCode(std::numeric_limits<std::int32_t>::max()), u"7FFFFFFF");
    EXPECT_EQ(HexToLong(u"0B85"), 2949);
    EXPECT_EQ(HexToLong(u"0b85"), 2949);
    // HexToLong accepts either case and gives -1 for empty text, a non-hex digit, a "0x" prefix,
    // or a value beyond the 32-bit signed range.
    EXPECT_EQ(HexToLong(u""), -1);
    EXPECT_EQ(HexToLong(u"G1"), -1);
    EXPECT_EQ(HexToLong(u"0x10"), -1);
    EXPECT_EQ(HexToLong(u"100000000"), -1);
    EXPECT_EQ(HexToLong(u"7FFFFFFF"), std::numeric_limits<std::int32_t>::max());
}

TEST(UnicodeHelpersTest, Surrogates) {
    EXPECT_EQ(CodePointOfText(u""), 0);
    EXPECT_EQ(CodePointOfText(u"A"), 0x41);
    EXPECT_EQ(CodePointOfText(u"\U0001F600"), 0x1F600);
    // A high surrogate not followed by a low one, and a reversed pair, both give the first unit
    // unchanged.
    EXPECT_EQ(CodePointOfText(Text{char16_t(0xD83D), u'A'}), 0xD83D);
    EXPECT_EQ(CodePointOfText(Text{char16_t(0xDE00), char16_t(0xD83D)}), 0xDE00);
    // (0xD83D - 0xD800) * 0x400 + (0xDE00 - 0xDC00) + 0x10000 = 0xF400 + 0x200 + 0x10000 =
    // 0x1F600. Any other order or range gives -1.
    EXPECT_EQ(SurrogatesToCodePoint(0xD83D, 0xDE00), 0x1F600);
    EXPECT_EQ(SurrogatesToCodePoint(0xDE00, 0xD83D), -1);
    EXPECT_EQ(SurrogatesToCodePoint(0x41, 0xDC00), -1);
    EXPECT_EQ(CodePointToSurrogates(0x1F600), (Text{char16_t(0xD83D), char16_t(0xDE00)}));
    EXPECT_EQ(CodePointToSurrogates(0x10000), (Text{char16_t(0xD800), char16_t(0xDC00)}));
    EXPECT_EQ(CodePointToText(0x10FFFF), (Text{char16_t(0xDBFF), char16_t(0xDFFF)}));
    // A code point below 0x10000 needs no pair, so it gives an empty text.
    EXPECT_EQ(CodePointToSurrogates(0x41), u"");
}

TEST(UnicodeHelpersTest, RoundingAndDropLastChar) {
    EXPECT_EQ(RoundAwayFromZero(3), 3);
    EXPECT_EQ(RoundAwayFromZero(2.5), 3);
    EXPECT_EQ(RoundAwayFromZero(2.1), 3);
    // Any positive fraction rounds up, and -0.5 rounds down to -1, away from zero.
    EXPECT_EQ(RoundAwayFromZero(0.0001), 1);
    EXPECT_EQ(RoundAwayFromZero(0), 0);
    EXPECT_EQ(RoundAwayFromZero(-0.5), -1);
    EXPECT_EQ(RoundAwayFromZero(-4), -4);
    // A value as large as 1e12 gives 0.
    EXPECT_EQ(RoundAwayFromZero(1e12), 0);
    EXPECT_EQ(DropLastChar(u""), u"");
    EXPECT_EQ(DropLastChar(u"a"), u"");
    EXPECT_EQ(DropLastChar(u"ab"), u"a");
    // Only one code unit goes, so an emoji at the end leaves its high surrogate behind.
    EXPECT_EQ(DropLastChar(u"a\U0001F600"), (Text{u'a', char16_t(0xD83D)}));
}

} // namespace
