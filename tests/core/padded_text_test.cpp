// Replace-all over padded raw texts gives what replaceAllInPlace gives, whatever lies past the end.
#include "core/padded_text.h"

#include <gtest/gtest.h>

#include <random>

using namespace kv;

// Checks replaceAllInto against replaceAllInPlace over 3000 random texts and table lines drawn
// from the letters a, b and x, with the input read through a padded buffer.
TEST(PaddedText, ReplaceAllIntoAsReplaceAll) {
    std::mt19937 rnd(11);
    std::uniform_int_distribution<int> len(0, 30), pick(0, 2);
    // The length is a draw from 0 to 30 taken modulo most + 1, so it lies in 0..most; for example,
    // with most = 3 a draw of 22 gives 22 % 4 = 2 letters.
    auto randomText = [&](int most) {
        Text t;
        for (int n = len(rnd) % (most + 1); n > 0; --n)
            t += u"abx"[pick(rnd)];
        return t;
    };
    for (int round = 0; round < 3000; ++round) {
        const TableLine line{randomText(3), randomText(5)};
        const Text text = randomText(30);
        // The padding holds what the find text starts with, so that a read past the end would match.
        Text padded = text + Text(Padding + 1, line.find.empty() ? u'a' : line.find[0]);
        Scratch<char16_t> room;
        // The output room is roomFor's answer for this line and text length plus Padding more
        // units, taken from a Scratch that owns it.
        char16_t* out = room.room(roomFor(line, text.size()) + Padding);
        std::vector<std::size_t> starts;
        const std::size_t length =
            replaceAllInto(padded.data(), text.size(), line.find, line.replacement, out, &starts);
        Text expected = text;
        // An empty find text counts as not found without calling replaceAllInPlace, so
        // replaceAllInto must answer NoPosition for it.
        const bool found = !line.find.empty() && replaceAllInPlace(expected, line.find, line.replacement);
        SCOPED_TRACE(toUtf8(text) + " / " + toUtf8(line.find) + " -> " + toUtf8(line.replacement));
        if (!found) {
            EXPECT_EQ(length, NoPosition);
            continue;
        }
        // This is an ASSERT so that Text(out, length) is never built with NoPosition as its
        // length.
        ASSERT_NE(length, NoPosition);
        EXPECT_EQ(Text(out, length), expected);
        // Each recorded start is an offset into out at which a whole replacement begins.
        for (std::size_t s : starts)
            EXPECT_EQ(Text(out + s, line.replacement.size()), line.replacement);
    }
}

// In "xxxxxxxxxxab" the pair "ab" starts at 10 and "b" sits at 11, so each search succeeds only
// when the fourth argument reaches that place, even though padding 'a's lie past it.
TEST(PaddedText, NextCandidateStopsAtTheLastPlace) {
    Text text = u"xxxxxxxxxxab" + Text(Padding + 1, u'a');
    EXPECT_EQ(nextCandidate(text.data(), 0, 10, u'a', u'b', true), 10u);
    EXPECT_EQ(nextCandidate(text.data(), 0, 9, u'a', u'b', true), NoPosition);
    EXPECT_EQ(nextCandidate(text.data(), 0, 11, u'b', 0, false), 11u);
    EXPECT_EQ(nextCandidate(text.data(), 0, 10, u'b', 0, false), NoPosition);
}
