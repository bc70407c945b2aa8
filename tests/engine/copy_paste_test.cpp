// The copy-paste variant: a new sign against a syllable already there retypes its consonant.
#include "tamil_fixture.h"

#include <gtest/gtest.h>

namespace kv::engine::test {
namespace {

class CopyPasteTest : public XmodsTest {
  protected:
    void SetUp() override {
        XmodsTest::SetUp();
        xmods.ModifierChar = u'`';
        settings.copyPaste = 1;
        settings.wordActive = true;
    }

    // A pasted word: on screen and in the word, with no keys behind it.
    void pasted(const Text& text) {
        engine.ResetPhoneticBuffer();
        word.PhoneticOutBuffer = text;
        screen.text = text;
    }
};

using engine_tamil_copy_paste = CopyPasteTest;

TEST_F(engine_tamil_copy_paste, NewSignsRetypeTheConsonant) {
    struct Case {
        Text word;
        std::string keys;
        std::string steps;
        std::string text;
    };
    const std::vector<Case> cases = {
        {u"கொ", "a", "-2+க +ோ", "கோ"},
        {u"க", "a", "-1+க +ா", "கா"},
        {u"கி", "o", "+ய் -1+ோ", "கியோ"},
        {u"க்", "u", "-2+க +ு", "கு"},
        {u"கு", "u", "-2+க +ூ", "கூ"},
        {u"க", "e", "-1+க +ே", "கே"},
        {u"கெ", "o", "-2+க +ி +ய் -1+ோ", "கியோ"},
        {u"அ", "a", "-1+ஆ", "ஆ"}, // independent vowels as before
        {u"க்", "a", "-1", "க"},   // a after the virama as before
        {u"ொ", "a", "-1+ோ", "ோ"}, // no consonant in the word: nothing outside it is erased
    };
    for (const Case& c : cases) {
        pasted(c.word);
        EXPECT_EQ(typeKeys(c.keys), c.steps) << toUtf8(c.word) << " + " << c.keys;
        EXPECT_EQ(toUtf8(screen.text), c.text) << toUtf8(c.word) << " + " << c.keys;
    }
}

TEST_F(engine_tamil_copy_paste, SriRetypesRaWithItsSign) {
    engine.ResetPhoneticBuffer();
    EXPECT_EQ(typeKeys("sri"), "+ச் | -2+ஸ் +ர் | -2+ர +ீ");
    EXPECT_EQ(toUtf8(screen.text), "ஸ்ரீ");
}

TEST_F(engine_tamil_copy_paste, EmptyWordAndOutsideTheWordProcessor) {
    for (const char* key : {"a", "k", "e", "o", "x"}) {
        settings.wordActive = true;
        pasted(Text());
        const std::string withCopyPaste = typeKeys(key);
        settings.wordActive = false;
        pasted(Text());
        EXPECT_EQ(typeKeys(key), withCopyPaste) << key;
    }
    pasted(u"கொ");
    EXPECT_EQ(typeKeys("a"), "-1+ோ"); // the Xmods scheme when the word processor is not active
}

} // namespace
} // namespace kv::engine::test
