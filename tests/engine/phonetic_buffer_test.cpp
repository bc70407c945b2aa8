/*
 * Checks the word-buffer helpers. The emitters append table entries to PhoneticOutBuffer and put
 * matching edits on the screen. The erasers drop characters from the word and erase them on
 * screen, and reset clears the word's state. Each test drives the helpers inside run(), then
 * compares the engine's word with the recording screen's text and trace.
 */
#include "engine_fixture.h"

#include "engine/phonetic_buffer.h"

namespace kv::engine::test {
namespace {

// ctest selects the engine's tests by the "engine" in their names.
using engine_phonetic_buffer = EngineTest;

TEST_F(engine_phonetic_buffer, HalvesRoundToTheEvenNumber) {
    // Each pair is n and its expected half, with .5 rounded to even: 1 gives 0, 3 gives 2, 5 gives
    // 2, 7 gives 4 and 9 gives 4.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {7, 4}, {9, 4}};
    for (auto [n, half] : cases)
        EXPECT_EQ(halfRoundedToEven(n), half) << n;
}

TEST_F(engine_phonetic_buffer, EmittersDropAppendAndErase) {
    screen.text = u"x ";
    run([&] { EmitConsonant(engine, 1); });
    EXPECT_EQ(word.PhoneticOutBuffer, u"\u0B95\u0BCD");
    run([&] {
        EmitVowel(engine, 1);
        EmitConsonantReplacing2(engine, 21); // drops the vowel and the virama
    });
    // The word keeps the KA of consonant 1 and gains consonant 21's text, while the trace shows
    // the screen erasing 2 before writing it.
    EXPECT_EQ(word.PhoneticOutBuffer, u"\u0B95\u0BB8\u0BCD");
    run([&] { EraseCharsHalf(engine, 1); }); // one character dropped, nothing erased
    EXPECT_EQ(word.PhoneticOutBuffer, u"\u0B95\u0BB8");
    // Half of one character rounds to 0, so the screen still shows the virama that the word no
    // longer holds.
    EXPECT_EQ(screen.text, u"x \u0B95\u0BB8\u0BCD");
    EXPECT_EQ(screen.trace, "+க் +அ -2+ஸ் +");
}

TEST_F(engine_phonetic_buffer, EmittersNeverEraseMoreThanTheWordHolds) {
    screen.text = u"before ";
    run([&] {
        EmitText(engine, u"ab");
        EmitConsonantReplacing4(engine, 1); // drop 4 from 2 characters: 2 go
    });
    EXPECT_EQ(screen.text, u"before \u0B95\u0BCD");
    run([&] { EraseCharsHalf(engine, 7); }); // 2 dropped, 1 erased
    EXPECT_EQ(word.PhoneticOutBuffer, u"");
    // With the word already empty, the 3 erased characters find nothing of the word, so the screen
    // keeps its last character and the text before the word.
    run([&] { EraseChars(engine, 3); });
    EXPECT_EQ(screen.text, u"before \u0B95");
    EXPECT_FALSE(screen.erasedPastStart);
}

TEST_F(engine_phonetic_buffer, WordKeepsTamilBlockFormWhileScreenGetsTheLanguagesScript) {
    engine.SetTypingLanguage(1);
    run([&] {
        EmitConsonant(engine, 1);
        EmitSign(engine, 2);
    });
    EXPECT_EQ(word.PhoneticOutBuffer, u"\u0B95\u0BCD\u0BBE");
    EXPECT_EQ(screen.text, u"\u0915\u094D\u093E");
}

TEST_F(engine_phonetic_buffer, NumbersOutsideTheTablesDoNothing) {
    run([&] { EmitText(engine, u"a"); });
    screen.trace.clear();
    run([&] {
        EmitConsonant(engine, 0);
        EmitConsonant(engine, 52);
        EmitConsonantReplacing2(engine, -1);
        EmitVowelReplacing(engine, 32, 1);
        EmitSignReplacing(engine, -1, 1);
    });
    EXPECT_EQ(word.PhoneticOutBuffer, u"a");
    EXPECT_EQ(screen.trace, "");
}

TEST_F(engine_phonetic_buffer, ResetClearsTheWordAndEveryFlag) {
    typeKeys("ka");
    word.ViramaHeld = 1;
    word.SignRewrittenFlag = -1;
    word.NuLastConsonant = word.NuLastVowel = word.NuLastGridRow = word.NuLastGridColumn = 3;
    engine.ResetPhoneticBuffer();
    EXPECT_EQ(engine.GetPhoneticBuffer(), u"");
    EXPECT_EQ(word.PhoneticKeyCount, 0);
    EXPECT_EQ(word.PhoneticKeys.at(1), u"");
    EXPECT_EQ(word.ViramaHeld + word.SignRewrittenFlag + word.NuLastConsonant + word.NuLastVowel +
                  word.NuLastGridRow + word.NuLastGridColumn,
              0);
}

TEST_F(engine_phonetic_buffer, KeySlotsOutsideTheRangeReadEmptyAndStoreNothing) {
    // Slots 0 and 101 lie outside 1..100, so both stores are ignored, and every read outside that
    // range, negative ones included, gives empty text.
    word.PhoneticKeys.store(0, u"z");
    word.PhoneticKeys.store(101, u"z");
    EXPECT_EQ(word.PhoneticKeys.at(0), u"");
    EXPECT_EQ(word.PhoneticKeys.at(-6), u"");
    EXPECT_EQ(word.PhoneticKeys.at(101), u"");
}

} // namespace
} // namespace kv::engine::test
