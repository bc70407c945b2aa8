// The neo transliterator's word conversion over the program's engine.
#include "support/fresh_tamil_engine.h"
#include "translit_tools/neo_transliteration.h"

#include <gtest/gtest.h>

#include <utility>

using namespace kv;
using namespace kv::translit;

namespace {

class NeoTransliterationTest : public ::testing::Test, protected test::FreshTamilEngine {
  protected:
    Text typed(TextView keys) { return typedDirect(keys); }
};

TEST(NeoWords, WhichKeysEndAWordAndWhatTheWordIs) {
    for (std::uint32_t key : std::initializer_list<std::uint32_t>{u'a', u'Z', u'0', u'9', u'.', 8u, u';'})
        EXPECT_FALSE(endsNeoWord(key, u';')) << key;
    for (std::uint32_t key :
         std::initializer_list<std::uint32_t>{u' ', u',', u'-', u'\'', 13u, 9u, 3u, 0x0B95u, u'`'})
        EXPECT_TRUE(endsNeoWord(key, u';')) << key;
    EXPECT_TRUE(endsNeoWord(0, 0)); // no modifier loaded: no key stands for it

    EXPECT_EQ(neoWordLength(u"one two5.x", 0), 6u);
    EXPECT_EQ(neoWordLength(u"it's", 0), 1u);
    EXPECT_EQ(neoWordLength(u"x-ka;", u';'), 3u);
    EXPECT_EQ(neoWordLength(u"x-ka;", 0), 0u);
    EXPECT_EQ(neoWordLength(u"\u0B85amma", 0), 4u); // Tamil already converted stays
    EXPECT_EQ(neoWordLength(u"line\nka", 0), 2u);
    EXPECT_EQ(neoWordLength(u"", 0), 0u);
}

TEST_F(NeoTransliterationTest, SeparatorConvertsTheWordBeforeTheCaret) {
    const Text vanakkam = typed(u"vaNakkam");
    ASSERT_FALSE(vanakkam.empty());
    std::optional<NeoEdit> edit = neoWordEdit(u"say vaNakkam", u' ');
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->length, 8u);
    EXPECT_EQ(edit->replacement, vanakkam);
    EXPECT_FALSE(neoWordEdit(u"say vaNakkam", u'a'));
    EXPECT_FALSE(neoWordEdit(u"say vaNakkam", 8));

    // Two separators: the second has no word before it.
    edit = neoWordEdit(u"amma,", u' ');
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->length, 0u);
    EXPECT_EQ(edit->replacement, u"");

    // Digits and full stops stay in the word, as live typing keeps them.
    edit = neoWordEdit(u"5x", 13);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->length, 2u);
    EXPECT_EQ(edit->replacement, typed(u"5x"));
    EXPECT_EQ(edit->replacement, u"\u0BEB"); // a digit and "x": the Tamil digit
    edit = neoWordEdit(u"a.b5c", u'-');
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->replacement, typed(u"a.b5c"));
    EXPECT_EQ(state.TypingOutputMode(), 0); // the window, not the conversion, sets the mode
}

TEST_F(NeoTransliterationTest, ModifierKeyExtendsTheWord) {
    engine.xmods.ModifierChar = u';';
    EXPECT_FALSE(neoWordEdit(u"ka", u';'));
    const std::optional<NeoEdit> edit = neoWordEdit(u"ka;", u' ');
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->length, 3u);
    EXPECT_EQ(edit->replacement, typed(u"ka;"));
}

// A map LFK of another language leaves the words Tamil (the built-in scheme answers), and that
// choice stays in force for typing; a legacy-font Tamil LFK answers in its own encoding.
TEST_F(NeoTransliterationTest, TheWordsAreTamilWhateverLanguageTypingChoseLast) {
    const Text amma = typed(u"amma");
    engine.SetTypingLanguage(1);
    state.SetCurrentLfk(u"Hindi-Unicode-PhoneticTransliteration");
    const std::optional<NeoEdit> edit = neoWordEdit(u"amma", u' ');
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->length, 4u);
    EXPECT_EQ(edit->replacement, amma);
    EXPECT_EQ(engine.GetTypingLanguage(), 1);
    EXPECT_FALSE(engine.options.builtInTamilLfk());

    engine.SetTypingLanguage(0);
    state.SetCurrentLfk(u"Tamil-TSCII-PhoneticTransliteration");
    const std::optional<NeoEdit> legacy = neoWordEdit(u"amma", u' ');
    ASSERT_TRUE(legacy);
    EXPECT_NE(legacy->replacement, amma);
    EXPECT_FALSE(engine.options.builtInTamilLfk());
}

} // namespace
