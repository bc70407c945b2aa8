// The table fills itself on whichever lookup comes first; each test empties it to show that.
#include "core/unicode_helpers.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(Cp1252TableTest, FillsOnFirstLookupBothWays) {
    // Whichever lookup comes first fills the table.
    Cp1252Table.fill(0);
    EXPECT_EQ(Cp1252ByteToUnicode(0x80), 0x20AC);
    Cp1252Table.fill(0);
    EXPECT_EQ(UnicodeToCp1252Byte(0x20AC), 0x80);
    EXPECT_EQ(Cp1252ByteToUnicode(0x9F), 0x178);
    EXPECT_EQ(Cp1252ByteToUnicode(0x8C), 0x152);
    EXPECT_EQ(UnicodeToCp1252Byte(0x2122), 0x99);
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x41, 0xE9})
        EXPECT_EQ(Cp1252ByteToUnicode(undefined), 0);
    EXPECT_EQ(UnicodeToCp1252Byte(0x41), 0);
}

TEST(Cp1252TableTest, HoldsTheTwentySevenPairsInCodePointOrder) {
    InitCp1252Table();
    for (int k = 0; k < 26; ++k)
        EXPECT_LT(Cp1252Table[std::size_t(k)], Cp1252Table[std::size_t(k + 1)]);
    for (int k = 0; k < 27; ++k)
        EXPECT_EQ(Cp1252ByteToUnicode(Cp1252Table[std::size_t(k + 27)]), Cp1252Table[std::size_t(k)]);
    EXPECT_EQ(Cp1252Table[0], 0x152); // the smallest code point of the range
}
