#include "engine_fixture.h"

namespace kv::engine::test {
namespace {

class KeyEntryTest : public EngineTest {
  protected:
    // Types the keys as the keyboard hook's dispatcher hands them over.
    void feed(const std::string& keys) {
        for (char k : keys)
            screen.show(engine.ProcessPhoneticKey(static_cast<unsigned char>(k)));
    }
};

// ctest selects the engine's tests by the "engine" in their names.
using engine_key_entry = KeyEntryTest;

TEST_F(engine_key_entry, LettersOfOtherLanguagesAndLfksTypeNothing) {
    engine.SetTypingLanguage(1);
    feed("ka");
    EXPECT_EQ(screen.text, u"");
    EXPECT_EQ(word.PhoneticKeyCount, 0);

    engine.SetTypingLanguage(0);
    engine.options.lfkChanged(u"tamil-unicode-phonetictransliteration"); // the comparison is case-sensitive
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
    EXPECT_EQ(word.PhoneticOutBuffer, u"\u0B951");
    EXPECT_EQ(screen.text, u"\u0B95"); // the typing side types digits itself
    feed("2");
    EXPECT_EQ(word.PhoneticOutBuffer, u"2");
    EXPECT_EQ(word.PhoneticKeyCount, 1);
    feed("3");
    EXPECT_EQ(word.PhoneticOutBuffer, u"23");
    feed("`");
    EXPECT_EQ(word.PhoneticOutBuffer, u"`");
    feed("x"); // a letter clears the toggle; x after a backquote is not a digit
    EXPECT_EQ(word.DigitKeyToggle, 0);
    EXPECT_EQ(word.PhoneticOutBuffer, u"`\u0B83\u0BB8\u0BCD");
}

TEST_F(engine_key_entry, DigitKeysClearTheContextFlags) {
    word.ViramaHeld = 1;
    word.SignRewrittenFlag = -1;
    feed("`");
    EXPECT_EQ(word.ViramaHeld, 1); // a backquote keeps the held virama
    EXPECT_EQ(word.SignRewrittenFlag, 0);
    feed(".");
    EXPECT_EQ(word.ViramaHeld, 0);
}

TEST_F(engine_key_entry, SpaceAndOtherKeysEndTheWord) {
    for (std::uint16_t end : {std::uint16_t{32}, std::uint16_t{','}, std::uint16_t{200}}) {
        feed("ka1");
        screen.show(engine.ProcessPhoneticKey(end));
        EXPECT_EQ(word.PhoneticOutBuffer, u"") << end;
        EXPECT_EQ(word.PhoneticKeyCount, 0) << end;
        EXPECT_EQ(word.DigitKeyToggle, 0) << end;
    }
    EXPECT_EQ(screen.text, u"\u0B95\u0B95\u0B95"); // the engine types none of them
}

TEST_F(engine_key_entry, DirectEntryTypesDigitsAndKeepsThemInTheWord) {
    typeKeys("12x.");
    EXPECT_EQ(screen.text, u"1\u0BE8.");
    EXPECT_EQ(word.PhoneticOutBuffer, u"1\u0BE8.");
    EXPECT_EQ(word.PhoneticKeyCount, 4);
    typeKeys("`"); // not a digit here: ends the word
    EXPECT_EQ(word.PhoneticOutBuffer, u"");
}

// The tool windows' Tamil entry types the built-in Tamil scheme whatever LFK and language typing
// chose last, and leaves that choice in force for the engine's other keys.
TEST_F(engine_key_entry, TheToolsTamilEntryIsTamilWhateverLanguageTypingChose) {
    const Text amma = u"\u0B85\u0BAE\u0BCD\u0BAE";
    const auto typeWith = [&](auto entry, const std::string& keys) {
        engine.ResetPhoneticBuffer();
        for (char k : keys)
            (void)(engine.*entry)(static_cast<unsigned char>(k));
        return engine.GetPhoneticBuffer();
    };
    const auto typeTool = [&](const std::string& keys) {
        return typeWith(&TransliterationEngine::processBuiltInTamilKey, keys);
    };
    ASSERT_EQ(typeTool("amma"), amma);

    // A map LFK of another language: the built-in scheme answers, and Hindi stays chosen.
    engine.SetTypingLanguage(1);
    engine.options.lfkChanged(u"Hindi-Unicode-PhoneticTransliteration");
    const Text chosenKa = engine.script.ConsonantTable[1];
    EXPECT_EQ(typeTool("amma"), amma);
    EXPECT_EQ(typeTool("12x."), u"1\u0BE8.");
    EXPECT_EQ(engine.GetTypingLanguage(), 1);
    EXPECT_FALSE(engine.options.builtInTamilLfk());
    EXPECT_EQ(engine.script.ConsonantTable[1], chosenKa);
    // Typing's own entry still follows the LFK chosen: no Tamil from it.
    EXPECT_EQ(typeWith(&TransliterationEngine::ProcessPhoneticKeyDirect, "k").find(u'\u0B95'), Text::npos);

    // A legacy-font Tamil LFK answers in its encoding, as typing with it does.
    engine.SetTypingLanguage(0);
    engine.options.lfkChanged(u"Tamil-TSCII-PhoneticTransliteration");
    const Text legacy = typeWith(&TransliterationEngine::ProcessPhoneticKeyDirect, "amma");
    EXPECT_NE(legacy, amma);
    EXPECT_EQ(typeTool("amma"), legacy);
}

} // namespace
} // namespace kv::engine::test
