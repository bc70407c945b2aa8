// The Tamil key entry: which scheme a letter goes to, digits and periods in the word, the Xmods
// modifier as a key of its own, and the numeric keypad of a legacy-font LFK.
#include "engine/key_entry.h"
#include "engine/legacy_font_data.h"
#include "engine/legacy_font_scheme.h"
#include "tamil_fixture.h"

#include <gtest/gtest.h>

namespace kv::engine::test {
namespace {

class KeyDispatchTest : public XmodsTest {
  protected:
    void press(const std::string& keys) {
        for (char k : keys)
            press(static_cast<unsigned char>(k));
    }
    void press(std::uint16_t code) { screen.show(engine.ProcessPhoneticKey(code)); }
};

using engine_tamil_key_dispatch = KeyDispatchTest;

TEST_F(engine_tamil_key_dispatch, OtherLanguagesTypeNothing) {
    for (const Text& lfk : {Text(BuiltInTamilLfk), Text(u"Tamil-TSCII-PhoneticTransliteration")}) {
        engine.options.lfkChanged(lfk);
        engine.script.TypingLanguage = 1;
        run([&] { DispatchTamilScheme(engine, u'k'); });
        EXPECT_TRUE(screen.text.empty());
        EXPECT_TRUE(word.PhoneticOutBuffer.empty());
    }
}

TEST_F(engine_tamil_key_dispatch, LettersGoToTheSchemeOfTheLfkAndMode) {
    NuGlyphTables glyphs;
    glyphs.NuConsonantGlyphs[1] = u"[k]";
    engine.legacyFont.glyphs = glyphs;
    engine.options.lfkChanged(u"Tamil-TSCII-PhoneticTransliteration");
    press("k");
    EXPECT_EQ(toUtf8(screen.text), "[k]");

    engine.options.lfkChanged(Text(BuiltInTamilLfk));
    settings.alternateBox = 1;
    loadXmods("x\r\n<Maps>\r\nk = Z 0\r\n<ModifierCharacter>\r\n`\r\n");
    settings.excel = 1; // the spreadsheet never uses alternate mappings
    EXPECT_EQ(typed("k"), "க்");
    settings.excel = 0;
    EXPECT_EQ(typed("k"), "Z");
    xmods.ModifierChar = 0; // no modifier: the plain scheme, which ends the key on a mapping too
    EXPECT_EQ(typed("k"), "Z");
}

TEST_F(engine_tamil_key_dispatch, ShTypesSha) {
    EXPECT_EQ(typed("Sh"), "ஶ்");
    EXPECT_EQ(typed("Shi"), "ஶி");
}

TEST_F(engine_tamil_key_dispatch, EverySecondDigitStartsTheWordAgain) {
    press("ka");
    press("1");
    EXPECT_EQ(toUtf8(word.PhoneticOutBuffer), "க1");
    press("2");
    EXPECT_EQ(toUtf8(word.PhoneticOutBuffer), "2");
    press("3");
    EXPECT_EQ(toUtf8(word.PhoneticOutBuffer), "23");
}

TEST_F(engine_tamil_key_dispatch, BackquoteModifier) {
    settings.extendedBox = 1;
    loadXmods("x\r\n<Maps>\r\n<ModifierCharacter>\r\n`\r\n<Mods>\r\nள்` = ழ்\r\n");
    ASSERT_EQ(xmods.ModifierChar, 96);
    // Digits, periods and backquotes are not kept in the word.
    press("ka1");
    EXPECT_EQ(toUtf8(word.PhoneticOutBuffer), "க");
    EXPECT_EQ(word.PhoneticKeyCount, 2);
    // The backquote after a word with a pair replaces its end.
    engine.ResetPhoneticBuffer();
    screen.text.clear();
    word.DigitKeyToggle = 0;
    press("L`");
    EXPECT_EQ(toUtf8(screen.text), "ழ்");
    EXPECT_EQ(word.PhoneticKeyCount, 1); // the L stays a typed key
    // The backquote key (code 192) that matches nothing ends the word and types a backquote.
    engine.ResetPhoneticBuffer();
    screen.text.clear();
    press("ka");
    press(192);
    EXPECT_EQ(toUtf8(screen.text), "க`");
    EXPECT_TRUE(word.PhoneticOutBuffer.empty());
    press(192 + 28); // the backslash key: not this file's modifier
    EXPECT_EQ(toUtf8(screen.text), "க`");
}

TEST_F(engine_tamil_key_dispatch, DirectModeModifierThatMatchesNothingStaysInTheWord) {
    settings.extendedBox = 1;
    loadXmods("x\r\n<Maps>\r\n<ModifierCharacter>\r\n`\r\n<Mods>\r\nள்` = ழ்\r\n");
    EXPECT_EQ(typeKeys("ka`"), "+க் | -1 | +`");
    EXPECT_EQ(toUtf8(word.PhoneticOutBuffer), "க`");
    EXPECT_EQ(word.PhoneticKeyCount, 3);
    engine.ResetPhoneticBuffer();
    screen.text.clear();
    EXPECT_EQ(typeKeys("L`"), "+ள் | -2 +ழ்");
}

TEST_F(engine_tamil_key_dispatch, KeypadOfALegacyFontLfk) {
    NuGlyphTables glyphs;
    glyphs.NuKeyRemap[5] = 0x95;
    glyphs.NuKeyRemap[u'5'] = u'5';
    engine.legacyFont.glyphs = glyphs;
    engine.options.lfkChanged(u"Tamil-TSCII-PhoneticTransliteration");
    word.PhoneticOutBuffer = u"word";
    press(1005);
    EXPECT_EQ(screen.text, u"\u2022"); // code-page byte 0x95
    EXPECT_TRUE(word.PhoneticOutBuffer.empty());
    press(1053);
    press(1001); // entry 0: nothing
    press(1127); // beyond the table: nothing
    press(65535);
    EXPECT_EQ(screen.text, u"\u20225");
}

TEST_F(engine_tamil_key_dispatch, KeyCountBeyondTheSlotsStoresNothing) {
    for (int i = 0; i < 120; ++i)
        typeKeys(".");
    EXPECT_EQ(word.PhoneticKeyCount, 120);
    EXPECT_EQ(word.PhoneticKeys.at(100), u".");
    typeKeys("k");
    EXPECT_EQ(word.PhoneticKeyCount, 1);
}

} // namespace
} // namespace kv::engine::test
