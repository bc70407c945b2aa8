// The user types in an editor with typing on: each key is taken by the hook, handed to the
// dispatcher, typed through the engine of the LFK in use, and reaches the editor as injected keys.
#include "typing_desk.h"

#include "core/data_folders.h"
#include "support/build_paths.h"
#include "support/temp_program_folder.h"

namespace kv::typing::test {
namespace {

const std::string ShippedLfks =
    (kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/").string();

class EndToEndTest : public TypingDesk {
  protected:
    EndToEndTest() {
        SetTypingDataFolders();
        typingOn();
    }

    // What setting up the engine for an LFK with a key map does.
    void useMapLfk(const std::string& lfk, std::int16_t language) {
        const std::string file = "KorvelPlus-" + lfk + ".xml";
        folder.writeBytes("Dored Edivuv Edori/koLFKs-txts-xmls/" + file,
                          kv::test::readFileBytes(ShippedLfks + file));
        state.SetCurrentLfk(fromUtf8(lfk));
        state.NuSchemeActive = false;
        engine.SetTypingLanguage(language);
        engine.LoadLfkMapXml(fromUtf8(lfk));
    }
    // And for a legacy-font LFK.
    void useLegacyFontLfk(const std::string& lfk) {
        state.SetCurrentLfk(fromUtf8(lfk));
        state.NuSchemeActive = true;
        engine.LoadNuDataFile(fromUtf8(ShippedLfks + "KorvelPlus-" + lfk + ".txt"));
        engine.SetTypingLanguageNU(0);
    }

    kv::test::TempProgramFolder folder;
};

TEST_F(EndToEndTest, BuiltInTamil) {
    type("vaNakkam ulagam ");
    EXPECT_EQ(editor.text, u"வணக்கம் உலகம் ");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EndToEndTest, CtrlCInTheMiddlePassesThroughAndTheWordGoesOn) {
    type("vaNak");
    desk.press(vk::LeftControl);
    desk.tap('C');
    desk.release(vk::LeftControl);
    type("kam ");
    EXPECT_EQ(editor.text, u"வணக்கம் ");
    EXPECT_EQ(editor.shortcuts, std::vector<std::uint16_t>{'C'});
}

// A two-part vowel sign goes in its parts while the next key may change it (letter_in_parts.h):
// the O sign, which "o" makes UU, not the OO sign, which no key changes. The text is the engine's
// once a letter or a space follows.
TEST_F(EndToEndTest, TwoPartSignsEndComposed) {
    type("ko");
    EXPECT_EQ(editor.text, u"\u0B95\u0BC6\u0BBE");
    type("odam kO");
    EXPECT_EQ(editor.text, u"கூடம் கோ");
    type("vil po ");
    EXPECT_EQ(editor.text, u"கூடம் கோவில் பொ ");
}

// A key that edits or moves the caret finds the letter before it composed, as the engine typed it:
// Backspace then takes what the application's Backspace takes of the whole letter (here the sign),
// never the sign's second part alone.
TEST_F(EndToEndTest, AnEditingKeyAfterATwoPartSignFindsItComposed) {
    type("ko");
    desk.tap(vk::Backspace);
    EXPECT_EQ(editor.text, u"க");
    type(" po");
    desk.tap(vk::Left);
    desk.tap(vk::Right);
    EXPECT_EQ(editor.text, u"க பொ");
    type("ko");
    desk.tap(vk::Delete);
    type("du ");
    EXPECT_EQ(editor.text, u"க பொகொடு ");
}

TEST_F(EndToEndTest, HindiMap) {
    useMapLfk("Hindi-Unicode-KavirelPhonetic", 1);
    type("namaste ");
    EXPECT_EQ(editor.text, u"नमस्ते ");
    EXPECT_TRUE(boxes.shown.empty());
}

// On a German keyboard Shift and the "7" key type "/", Shift and the period key ":": the map takes
// what the layout types.
TEST_F(EndToEndTest, HindiMapOnAGermanKeyboard) {
    useMapLfk("Hindi-Unicode-KavirelPhonetic", 1);
    type("namaste");
    desk.press(vk::LeftShift);
    desk.tapTyping('7', U'/');
    desk.tapTyping(190, U':');
    desk.release(vk::LeftShift);
    EXPECT_EQ(editor.text, u"नमस्ते/:");
}

// TSCII glyphs are typed as the Windows-1252 characters of their bytes: C5 BD EC B8 F5 is
// "vaNakkam", AF C4 B8 F5 "ulagam" in TSCII 1.7.
TEST_F(EndToEndTest, TsciiLegacyFont) {
    useLegacyFontLfk("Tamil-TSCII-PhoneticTransliteration");
    ASSERT_TRUE(boxes.shown.empty());
    type("vaNakkam ulagam ");
    EXPECT_EQ(editor.text, u"\u00C5\u00BD\u00EC\u00B8\u00F5 \u00AF\u00C4\u00B8\u00F5 ");
}

} // namespace
} // namespace kv::typing::test
