// What the memo keeps it gives back as it was kept, in every form, and a full memo starts afresh.
#include "core/piece_memo.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(PieceMemo, GivesBackWhatItKept) {
    PieceMemo memo;
    const std::pair<Text, Text> kept[] = {
        {u"\u0B95\u0BBE", u"kaa"},         // one block to another
        {u"abc", u"\u0B85\u0BAA"},         // Latin to Tamil
        {u"a\u0B95", u"a\u0B95b\u200C"},   // mixed both ways
        {u"\u0B9F", u""},                  // to nothing
        {Text(MemoPieceLimit, u'q'), u"Q"} // the longest piece kept
    };
    for (const auto& [piece, converted] : kept)
        memo.insert(piece, pieceHash(piece), converted);
    for (const auto& [piece, converted] : kept) {
        Text out = u">";
        ASSERT_TRUE(memo.find(piece, pieceHash(piece), out)) << toUtf8(piece);
        EXPECT_EQ(out, u">" + converted);
    }
    Text out;
    EXPECT_FALSE(memo.find(u"abd", pieceHash(u"abd"), out));
    EXPECT_FALSE(memo.find(u"\u0B95\u0BBF", pieceHash(u"\u0B95\u0BBF"), out)); // same low bytes as "ka"
    EXPECT_TRUE(out.empty());
}

TEST(PieceMemo, AFullMemoForgetsAndKeepsGoing) {
    PieceMemo memo;
    auto word = [](unsigned n) { return u"w" + fromUtf8(std::to_string(n)); };
    for (unsigned n = 0; n < 100000; ++n)
        memo.insert(word(n), pieceHash(word(n)), word(n) + u"!");
    Text out;
    ASSERT_TRUE(memo.find(word(99999), pieceHash(word(99999)), out));
    EXPECT_EQ(out, word(99999) + u"!");
    out.clear();
    EXPECT_FALSE(memo.find(word(0), pieceHash(word(0)), out)); // forgotten when the memo filled
}

// A memo starts small and takes more room as it fills: what it kept before stays whole.
TEST(PieceMemo, WhatItKeptSurvivesItsGrowth) {
    PieceMemo memo;
    auto word = [](unsigned n) { return u"\u0B95" + fromUtf8(std::to_string(n)) + u"\u0BBE"; };
    constexpr unsigned Count = 20000; // well past its first room in bytes and in slots, short of full
    for (unsigned n = 0; n < Count; ++n)
        memo.insert(word(n), pieceHash(word(n)), u"k" + word(n));
    for (unsigned n = 0; n < Count; ++n) {
        Text out;
        ASSERT_TRUE(memo.find(word(n), pieceHash(word(n)), out)) << n;
        ASSERT_EQ(out, u"k" + word(n)) << n;
    }
}
