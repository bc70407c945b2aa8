#include "engine_fixture.h"

namespace kv::engine::test {
namespace {

// ctest selects the engine's tests by the "engine" in their names.
using engine_phonetic_buffer = EngineTest;

TEST_F(engine_phonetic_buffer, HalvesRoundToTheEvenNumber) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {7, 4}, {9, 4}};
    for (auto [n, half] : cases)
        EXPECT_EQ(halfRoundedToEven(n), half) << n;
}

TEST_F(engine_phonetic_buffer, EmittersDropAppendAndErase) {
    screen.text = u"x ";
    EmitConsonant(1);
    EXPECT_EQ(PhoneticOutBuffer, u"\u0B95\u0BCD");
    EmitVowel(1);
    EmitConsonantReplacing2(21); // drops the vowel and the virama
    EXPECT_EQ(PhoneticOutBuffer, u"\u0B95\u0BB8\u0BCD");
    EraseCharsHalf(1); // one character dropped, nothing erased
    EXPECT_EQ(PhoneticOutBuffer, u"\u0B95\u0BB8");
    EXPECT_EQ(screen.text, u"x \u0B95\u0BB8\u0BCD");
    EXPECT_EQ(screen.trace, "+க் +அ -2+ஸ் +");
}

TEST_F(engine_phonetic_buffer, EmittersNeverEraseMoreThanTheWordHolds) {
    screen.text = u"before ";
    EmitText(u"ab");
    EmitConsonantReplacing4(1); // drop 4 from 2 characters: 2 go
    EXPECT_EQ(screen.text, u"before \u0B95\u0BCD");
    EraseCharsHalf(7); // 2 dropped, 1 erased
    EXPECT_EQ(PhoneticOutBuffer, u"");
    EraseChars(3);
    EXPECT_EQ(screen.text, u"before \u0B95");
    EXPECT_FALSE(screen.erasedPastStart);
}

TEST_F(engine_phonetic_buffer, WordKeepsTamilBlockFormWhileScreenGetsTheLanguagesScript) {
    SetTypingLanguage(1);
    EmitConsonant(1);
    EmitSign(2);
    EXPECT_EQ(PhoneticOutBuffer, u"\u0B95\u0BCD\u0BBE");
    EXPECT_EQ(screen.text, u"\u0915\u094D\u093E");
}

TEST_F(engine_phonetic_buffer, NumbersOutsideTheTablesDoNothing) {
    EmitText(u"a");
    screen.trace.clear();
    EmitConsonant(0);
    EmitConsonant(52);
    EmitConsonantReplacing2(-1);
    EmitVowelReplacing(32, 1);
    EmitSignReplacing(-1, 1);
    EXPECT_EQ(PhoneticOutBuffer, u"a");
    EXPECT_EQ(screen.trace, "");
}

TEST_F(engine_phonetic_buffer, ResetClearsTheWordAndEveryFlag) {
    typeKeys("ka");
    ViramaHeld = 1;
    SignRewrittenFlag = -1;
    NuLastConsonant = NuLastVowel = NuLastGridRow = NuLastGridColumn = 3;
    ResetPhoneticBuffer();
    EXPECT_EQ(GetPhoneticBuffer(), u"");
    EXPECT_EQ(PhoneticKeyCount, 0);
    EXPECT_EQ(PhoneticKeys.at(1), u"");
    EXPECT_EQ(
        ViramaHeld + SignRewrittenFlag + NuLastConsonant + NuLastVowel + NuLastGridRow + NuLastGridColumn, 0);
}

TEST_F(engine_phonetic_buffer, KeySlotsOutsideTheRangeReadEmptyAndStoreNothing) {
    PhoneticKeys.store(0, u"z");
    PhoneticKeys.store(101, u"z");
    EXPECT_EQ(PhoneticKeys.at(0), u"");
    EXPECT_EQ(PhoneticKeys.at(-6), u"");
    EXPECT_EQ(PhoneticKeys.at(101), u"");
}

} // namespace
} // namespace kv::engine::test
