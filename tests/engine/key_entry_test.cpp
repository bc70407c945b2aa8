#include "engine_fixture.h"

namespace kv::engine::test {
namespace {

// ctest selects the engine's tests by the "engine" in their names.
using engine_key_entry = EngineTest;

void feed(const std::string& keys) {
    for (char k : keys)
        ProcessPhoneticKey(static_cast<unsigned char>(k));
}

TEST_F(engine_key_entry, LettersOfOtherLanguagesAndLfksTypeNothing) {
    SetTypingLanguage(1);
    feed("ka");
    EXPECT_EQ(screen.text, u"");
    EXPECT_EQ(PhoneticKeyCount, 0);

    SetTypingLanguage(0);
    settings.lfk = u"tamil-unicode-phonetictransliteration"; // the comparison is case-sensitive
    feed("ka");
    EXPECT_EQ(screen.text, u"");
}

TEST_F(engine_key_entry, SpreadsheetModeChoosesTheSpreadsheetScheme) {
    screen.clusterBackspace = true;
    feed("k");
    settings.excel = 1; // takes effect with the next letter
    feed("a");
    EXPECT_EQ(screen.trace, "+க் -1 +க");
    EXPECT_EQ(screen.text, u"\u0B95");
}

TEST_F(engine_key_entry, EverySecondDigitPeriodOrBackquoteStartsTheWordAgain) {
    feed("ka1");
    EXPECT_EQ(PhoneticOutBuffer, u"\u0B951");
    EXPECT_EQ(screen.text, u"\u0B95"); // the typing side types digits itself
    feed("2");
    EXPECT_EQ(PhoneticOutBuffer, u"2");
    EXPECT_EQ(PhoneticKeyCount, 1);
    feed("3");
    EXPECT_EQ(PhoneticOutBuffer, u"23");
    feed("`");
    EXPECT_EQ(PhoneticOutBuffer, u"`");
    feed("x"); // a letter clears the toggle; x after a backquote is not a digit
    EXPECT_EQ(DigitKeyToggle, 0);
    EXPECT_EQ(PhoneticOutBuffer, u"`\u0B83\u0BB8\u0BCD");
}

TEST_F(engine_key_entry, DigitKeysClearTheContextFlags) {
    ViramaHeld = 1;
    SignRewrittenFlag = -1;
    ProcessPhoneticKey(u'`');
    EXPECT_EQ(ViramaHeld, 1); // a backquote keeps the held virama
    EXPECT_EQ(SignRewrittenFlag, 0);
    ProcessPhoneticKey(u'.');
    EXPECT_EQ(ViramaHeld, 0);
}

TEST_F(engine_key_entry, SpaceAndOtherKeysEndTheWord) {
    for (std::uint16_t end : {std::uint16_t{32}, std::uint16_t{','}, std::uint16_t{200}}) {
        feed("ka1");
        ProcessPhoneticKey(end);
        EXPECT_EQ(PhoneticOutBuffer, u"") << end;
        EXPECT_EQ(PhoneticKeyCount, 0) << end;
        EXPECT_EQ(DigitKeyToggle, 0) << end;
    }
    EXPECT_EQ(screen.text, u"\u0B95\u0B95\u0B95"); // the engine types none of them
}

TEST_F(engine_key_entry, DirectEntryTypesDigitsAndKeepsThemInTheWord) {
    for (char k : std::string("12x."))
        ProcessPhoneticKeyDirect(static_cast<unsigned char>(k));
    EXPECT_EQ(screen.text, u"1\u0BE8.");
    EXPECT_EQ(PhoneticOutBuffer, u"1\u0BE8.");
    EXPECT_EQ(PhoneticKeyCount, 4);
    ProcessPhoneticKeyDirect(u'`'); // not a digit here: ends the word
    EXPECT_EQ(PhoneticOutBuffer, u"");
}

} // namespace
} // namespace kv::engine::test
