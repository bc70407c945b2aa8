// Extended and alternate mappings: loading the Xmods file, the alternate mappings that end a key,
// the long-vowel switches and the modifier that replaces the end of the word.
#include "support/build_paths.h"
#include "tamil_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kv::engine::test {
namespace {

const std::string Header = "Xmods of the test\r\n";

using engine_tamil_xmods = XmodsTest;

TEST_F(engine_tamil_xmods, AlternateMappingOfOneKeyWithTheBoxOnAndOff) {
    const std::string file = Header + "<Maps>\r\nw = ழ 0\r\n<ModifierCharacter>\r\n`\r\n";
    settings.alternateBox = 1;
    loadXmods(file);
    EXPECT_EQ(xmods.ModifierChar, 96);
    EXPECT_EQ(xmods.AltMappingCount, 1);
    EXPECT_EQ(typeKeys("w"), "+ழ");
    EXPECT_EQ(typed("aw"), "அழ");
    settings.alternateBox = 0;
    loadXmods(file);
    EXPECT_EQ(xmods.AltMappingCount, 0);
    EXPECT_EQ(typed("w"), "வ்");
}

TEST_F(engine_tamil_xmods, CommentedEeLineSwitchesTheLongVowelWhileTheBoxIsOn) {
    const std::string file = Header + "<Maps>\r\n#ee = ஏ 1\r\n#oo = ஓ 1\r\n<ModifierCharacter>\r\n`\r\n";
    settings.alternateBox = 1;
    loadXmods(file);
    EXPECT_EQ(xmods.EeMapped, 1);
    EXPECT_EQ(xmods.OoMapped, 1);
    EXPECT_EQ(typed("kee"), "கே");
    EXPECT_EQ(typed("ee"), "ஏ");
    EXPECT_EQ(typed("koo"), "கோ");
    engine.ClearXmodsTables(20);
    EXPECT_EQ(typed("kee"), "கீ");
    EXPECT_EQ(typed("keee"), "கே"); // a third e after ீ gives ே in any case
    EXPECT_EQ(typed("ooo"), "ஓ");
    settings.alternateBox = 0;
    loadXmods(file); // the box is off: "#ee" stays a comment
    EXPECT_EQ(xmods.EeMapped, 0);
}

TEST_F(engine_tamil_xmods, LongestTailWinsAndNgAfterGIsNotLookedUp) {
    settings.alternateBox = 1;
    loadXmods(Header + "<Maps>\r\nng = Z 2\r\nng = Y 2\r\nkng = K 4\r\n<ModifierCharacter>\r\n`\r\n");
    EXPECT_EQ(xmods.AltMappingMaxKeyLength, 3);
    EXPECT_EQ(typed("ang"), "அZ"); // the first of two mappings with the same key
    EXPECT_EQ(typed("kng"), "K");
    EXPECT_EQ(typeKeys("gng").substr(0, 0) + typed("gng"), "ஞ்க்"); // "ng" skipped after g
    EXPECT_EQ(typed("ng"), "Z"); // a mapping longer than the keys so far is not tried
}

TEST_F(engine_tamil_xmods, KeysJAndXInTheXmodsScheme) {
    settings.alternateBox = 1;
    const std::string maps = Header + "<Maps>\r\nnj = J 2\r\nkx = K 2\r\n<ModifierCharacter>\r\n";
    loadXmods(maps + "`\r\n");
    EXPECT_EQ(typed("anj"), "அJ");   // j looks the mappings up in the Xmods scheme
    EXPECT_EQ(typed("akx"), "அக்ஃஸ்"); // x does not
    xmods.ModifierChar = 0;
    EXPECT_EQ(typed("anj"), "அஞ்ச்"); // nor does j in the plain scheme
    EXPECT_EQ(typed("akx"), "அK");
}

TEST_F(engine_tamil_xmods, EraseCountThatIsNoNumberIsReportedAndTheKeyTypesNothingOfItsOwn) {
    settings.alternateBox = 1;
    loadXmods(Header + "<Maps>\r\nk = X many\r\n<ModifierCharacter>\r\n`\r\n");
    ASSERT_TRUE(boxes.shown.empty());
    EXPECT_EQ(typed("ak"), "அ");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"'DT-schm 2'"), Text::npos);
}

TEST_F(engine_tamil_xmods, EraseCountsNeverReachBeforeTheWord) {
    settings.alternateBox = 1;
    loadXmods(Header + "<Maps>\r\nk = க 9\r\n<ModifierCharacter>\r\n`\r\n");
    screen.text = u"before ";
    engine.ResetPhoneticBuffer();
    typeKeys("k");
    EXPECT_EQ(toUtf8(screen.text), "before க");
    EXPECT_FALSE(screen.erasedPastStart);
    // gngn at the start of a word: ஞ்ஞ், and the text before the word stays.
    screen.text = u"before ";
    engine.ResetPhoneticBuffer();
    typeKeys("gngn");
    EXPECT_EQ(toUtf8(screen.text), "before ஞ்ஞ்");
}

TEST_F(engine_tamil_xmods, ThirtyAlternateMappingsFailTheLoad) {
    std::string file = Header + "<Maps>\r\n";
    for (int i = 0; i < 30; ++i)
        file += "k" + std::string(static_cast<std::size_t>(i) % 26 + 1, 'a') + " = X 0\r\n";
    file += "<ModifierCharacter>\r\n`\r\n";
    settings.alternateBox = 1;
    loadXmods(file);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"'XmodsFill'"), Text::npos);
    EXPECT_EQ(xmods.ModifierChar, 0);
    EXPECT_EQ(xmods.AltMappingCount, 0);
}

TEST_F(engine_tamil_xmods, LoadFailuresAreReportedAsXmodsFill) {
    for (const std::string& broken : {Header + "<Maps>\r\nk = X\r\n<ModifierCharacter>\r\n`\r\n",
                                      Header + "<Maps>\r\n<ModifierCharacter>\r\nx\r\n<Mods>\r\nள்x =\r\n",
                                      Header + "<Maps>\r\n<ModifierCharacter>\r\nx\r\n<Mods>\r\nௐx = ஓம்\r\n",
                                      Header + "<Maps>\r\n<ModifierCharacter>\r\nx\r\n<Mods>\r\nள = ழ்\r\n"}) {
        settings.alternateBox = 1;
        settings.extendedBox = 1;
        boxes.shown.clear();
        loadXmods(broken);
        ASSERT_EQ(boxes.shown.size(), 1u) << broken;
        EXPECT_NE(boxes.shown[0].text.find(u"'XmodsFill'"), Text::npos);
    }
}

class ExtendedModifierTest : public XmodsTest {
  protected:
    void SetUp() override {
        XmodsTest::SetUp();
        settings.extendedBox = 1;
        loadXmods(Header + "<Maps>\r\n<ModifierCharacter>\r\nx\r\n<Mods>\r\nள்x = ழ்\r\nக்x = ஃ\r\n"
                           "<ExtendMods>\r\n1\r\n");
        ASSERT_TRUE(boxes.shown.empty());
    }
};

using engine_tamil_xmods_modifier = ExtendedModifierTest;

TEST_F(engine_tamil_xmods_modifier, ModifierReplacesTheEndOfTheWord) {
    EXPECT_EQ(xmods.ModifierChar, u'x');
    EXPECT_EQ(xmods.ExtendModsOn, 1);
    EXPECT_EQ(xmods.ExtendedMappings[0x0BB3 - 0x0B81].count, 2); // ள் and the derived ள
    EXPECT_EQ(typeKeys("Lx"), "+ள் | -2 +ழ்");
    EXPECT_EQ(word.PhoneticKeyCount, 1); // the modifier is not a typed key
    EXPECT_EQ(typed("Lax"), "ழ");
    EXPECT_EQ(typed("Lix"), "ழி");
    EXPECT_EQ(typed("aLx"), "அழ்");
    EXPECT_EQ(typed("1x"), "௧"); // after a digit x keeps its own reading
    engine.ClearXmodsTables(10);
    EXPECT_EQ(typed("Lx"), "ள்ஃஸ்");
}

TEST_F(engine_tamil_xmods_modifier, NothingAfterLatinTextADigitOrZwnj) {
    for (const Text& text : {Text(u"abc"), Text(u"5"), Text(u"\u0BB3\u0BCD\u200C")}) {
        word.PhoneticOutBuffer = text;
        screen.trace.clear();
        int applied = 0;
        run([&] { ApplyExtendedModifier(engine, applied); });
        EXPECT_EQ(applied, 0);
        EXPECT_EQ(word.PhoneticOutBuffer, text);
        EXPECT_TRUE(screen.trace.empty());
    }
    EXPECT_EQ(typed("Qx"), "ஃஃஸ்"); // ஃ is no base of a pair: x types what x types
}

TEST_F(engine_tamil_xmods, ShippedFileSetsNoModifierUntilTheUserNamesOne) {
    const std::string shipped =
        kv::test::readFileBytes(kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori" /
                                "Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt");
    ASSERT_FALSE(shipped.empty());
    settings.alternateBox = 1;
    settings.extendedBox = 1;
    loadXmods(shipped.substr(3)); // without its mark: the fixture writes one
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(xmods.ModifierChar, 0);
    EXPECT_EQ(xmods.EeMapped, 1);
    EXPECT_EQ(typed("nyaanam"), "ஞானம்"); // alternate mappings serve the plain scheme too
    EXPECT_EQ(typed("kee"), "கீ");        // the long-vowel switch is the Xmods scheme's

    const Text original = fromUtf8(shipped.substr(3));
    const Text withModifier = replaceAll(original, u"#<ModifierCharacter>", u"<ModifierCharacter>");
    ASSERT_NE(withModifier, original);
    loadXmods(toUtf8(withModifier));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(xmods.ModifierChar, u'`');
    EXPECT_EQ(typed("kee"), "கே");
    EXPECT_EQ(typed("vaaL`"), "வாழ்");
    EXPECT_EQ(typed("vaaLi`"), "வாழி");
}

} // namespace
} // namespace kv::engine::test
