// The auto transliteration run over the program's engine: tokens, the text between the words kept
// exactly, the Tamil digits, backquoted parts, the main window's boxes, and the scheme's own typing.
#include "base/failure.h"
#include "base/service_slot.h"
#include "platform/message_box.h"
#include "support/build_paths.h"
#include "support/fresh_tamil_engine.h"
#include "support/tamil_word_list.h"
#include "translit_tools/auto_transliteration.h"

#include <gtest/gtest.h>

#include <map>

using namespace kv;
using namespace kv::translit;

namespace {

// The main window's boxes: each change recorded, as its click handler would run.
class FakeBoxes : public TypingBoxes {
  public:
    int value(TypingBox box) override { return values[box]; }
    void setValue(TypingBox box, int v) override {
        values[box] = v;
        changes.push_back({box, v});
    }
    std::map<TypingBox, int> values{
        {TypingBox::ExtendedMappings, 0}, {TypingBox::AlternateMappings, 0}, {TypingBox::FastEditing, 0}};
    std::vector<std::pair<TypingBox, int>> changes;
};

class AutoTransliterationTest : public ::testing::Test, protected test::FreshTamilEngine {
  protected:
    Text run(TextView text, AutoOptions options = {}) { return autoTransliterate(text, options).output; }
    // One word typed through the engine on its own.
    Text word(TextView keys) { return typed(keys); }

    platform::ScriptedMessageBoxes messages;
    FakeBoxes boxes;
    ScopedService<TypingBoxes> installedBoxes{setTypingBoxes, &boxes};
};

TEST(AutoTokens, LetterRunsOtherRunsAndEverySpace) {
    using V = std::vector<Text>;
    EXPECT_EQ(autoTokens(u"abc123def,ghi", false), (V{u"abc", u"123", u"def", u",", u"ghi"}));
    EXPECT_EQ(autoTokens(u" a  b ", false), (V{u" ", u"a", u" ", u" ", u"b", u" "}));
    EXPECT_EQ(autoTokens(u"a\tb\r\nc", false), (V{u"a", u"\t", u"b", u"\r\n", u"c"}));
    EXPECT_EQ(autoTokens(u"caf\u00E9 தமிழ்", false), (V{u"caf", u"\u00E9", u" ", u"தமிழ்"}));
    EXPECT_EQ(autoTokens(u"ka;", false, u';'), (V{u"ka;"}));
    EXPECT_EQ(autoTokens(u"", false), V{});
    // Backquoted parts.
    EXPECT_EQ(autoTokens(u"a `b c` d", true), (V{u"a", u" ", u"`b c`", u" ", u"d"}));
    EXPECT_EQ(autoTokens(u"a `b` d `e", true), (V{u"a", u" ", u"`b`", u" ", u"d", u" ", u"`", u"e"}));
    EXPECT_EQ(autoTokens(u"a``b", true), (V{u"a", u"``", u"b"}));
    EXPECT_EQ(autoTokens(u"a `b` `", true), (V{u"a", u" ", u"`b`", u" ", u"`"})); // the last backquote stays
    EXPECT_EQ(modifierAsLetter(u';'), u';');
    EXPECT_EQ(modifierAsLetter(u'`'), 0);
    EXPECT_EQ(modifierAsLetter(u'x'), 0);
}

TEST_F(AutoTransliterationTest, WordsConvertAndEverythingElseStaysInPlace) {
    const Text vanakkam = word(u"vaNakkam"), thamizh = word(u"thamizh");
    ASSERT_FALSE(vanakkam.empty());
    EXPECT_EQ(run(u"  vaNakkam,\tthamizh!\r\n caf\u00E9 "),
              u"  " + vanakkam + u",\t" + thamizh + u"!\r\n " + word(u"caf") + u"\u00E9 ");
    EXPECT_EQ(run(u"thamizh123thamizh"), thamizh + u"123" + thamizh);
    EXPECT_EQ(state.CurrentLfk(), engine::BuiltInTamilLfk);
    EXPECT_EQ(state.TypingOutputMode(), 0);
    EXPECT_TRUE(engine.GetPhoneticBuffer().empty());
    EXPECT_EQ(autoTransliterate(u"", {}).end, AutoRunEnd::NothingToDo);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AutoTransliterationTest, DigitBeforeXBecomesATamilDigit) {
    const Text x = word(u"x");
    ASSERT_FALSE(x.empty());
    EXPECT_EQ(run(u"5x 5X"), u"\u0BEB 5" + word(u"X"));
    EXPECT_EQ(run(u"10x"), u"1\u0BE6"); // only the digit right before the "x"
    EXPECT_EQ(run(u"x5"), x + u"5");
    // The smallest digit before an "x" in the input decides which digits are replaced.
    const Text k = u"\u0B95\u0BCD\u0BB7\u0BCD";
    EXPECT_EQ(tamilDigitsPostPass(u"7x", u"3" + k + u" 7" + k + u" 9" + k, k), u"3" + k + u" \u0BED \u0BEF");
    EXPECT_EQ(tamilDigitsPostPass(u"no 7X", u"3" + k, k), u"3" + k);
}

TEST_F(AutoTransliterationTest, BackquotedPartsAreKeptWhenAsked) {
    const Text a = word(u"amma"), b = word(u"appa");
    EXPECT_EQ(run(u"amma `keep me` appa"), a + u" `keep me` " + b);
    EXPECT_EQ(run(u"amma `keep` appa `appa"), a + u" `keep` " + b + u" `" + b);
    EXPECT_EQ(run(u"amma``appa"), a + u"``" + b);
    EXPECT_EQ(run(u"amma `appa"), a + u" `" + b); // one backquote: a plain run
    AutoOptions plain;
    plain.backquotes = false;
    EXPECT_EQ(run(u"`amma`", plain), u"`" + a + u"`");
}

TEST_F(AutoTransliterationTest, BoxesAreUntickedForTheRunAndTickedAgain) {
    using B = TypingBox;
    boxes.values = {{B::ExtendedMappings, 1}, {B::AlternateMappings, 1}, {B::FastEditing, 1}};
    run(u"amma");
    EXPECT_EQ(boxes.changes, (std::vector<std::pair<B, int>>{{B::AlternateMappings, 0},
                                                             {B::ExtendedMappings, 0},
                                                             {B::FastEditing, 0},
                                                             {B::AlternateMappings, 1},
                                                             {B::ExtendedMappings, 1},
                                                             {B::FastEditing, 1}}));
    // The tool's option keeps the alternate mappings; the twin touches fast editing only.
    boxes.changes.clear();
    AutoOptions considered;
    considered.considerAlternate = true;
    run(u"amma", considered);
    EXPECT_EQ(boxes.changes.size(), 4u);
    boxes.changes.clear();
    AutoOptions twin;
    twin.variant = AutoVariant::Twin;
    run(u"amma", twin);
    EXPECT_EQ(boxes.changes, (std::vector<std::pair<B, int>>{{B::FastEditing, 0}, {B::FastEditing, 1}}));
    // Unticked boxes stay unticked; an empty text touches none.
    boxes.values = {{B::ExtendedMappings, 0}, {B::AlternateMappings, 0}, {B::FastEditing, 0}};
    boxes.changes.clear();
    run(u"amma");
    run(u"");
    EXPECT_TRUE(boxes.changes.empty());
}

// A failure midway ends the run with the output mode, the buffer, the panes and the boxes restored.
TEST_F(AutoTransliterationTest, FailureRestoresWhatTheRunChanged) {
    class FailingView : public AutoRunView {
      public:
        void conversionStarting() override {}
        void tokenStarting(std::size_t done, std::size_t) override {
            if (done == 3) throw FailureError(failure_no::InvalidCall, u"Invalid procedure call");
        }
        void characterStarting() override {}
        void conversionEnded() override { ended = true; }
        bool ended = false;
    } view;
    boxes.values[TypingBox::FastEditing] = 1;
    const AutoRunResult r = autoTransliterate(u"amma appa", {}, &view);
    EXPECT_EQ(r.end, AutoRunEnd::Failed);
    EXPECT_TRUE(view.ended);
    EXPECT_EQ(state.TypingOutputMode(), 0);
    EXPECT_TRUE(engine.GetPhoneticBuffer().empty());
    EXPECT_EQ(boxes.values[TypingBox::FastEditing], 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AutoTransliterationTest, TwinTypesTheModifierInsideWords) {
    engine.xmods.ModifierChar = u';';
    AutoOptions twin;
    twin.variant = AutoVariant::Twin;
    const Text twinOut = run(u"ka;", twin);
    engine.ResetPhoneticBuffer();
    for (char16_t c : Text(u"ka;"))
        (void)engine.ProcessPhoneticKeyDirect(c);
    EXPECT_EQ(twinOut, engine.GetPhoneticBuffer());
    EXPECT_EQ(run(u"ka;"), word(u"ka") + u";"); // the window: a semicolon is no letter
    engine.xmods.ModifierChar = u'`';
    EXPECT_EQ(run(u"ka`", twin), word(u"ka") + u"`");
}

// A paragraph through the run is what the scheme's own typing gives, key by key.
TEST_F(AutoTransliterationTest, ParagraphEqualsTheSchemesTyping) {
    const Text paragraph = u"vaNakkam! naan thamizh pEsuvEn. inRu kaalaiyil mazhai peydhadhu; paRavaigaL "
                           u"paadina, piLLaigaL paLLikkuch senRanar. nanRi, meeNdum sandhippOm.";
    const std::vector<Text> typed = test::typeKeys(kv::test::builtProgram("type-keys").c_str(), {paragraph});
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(run(paragraph), typed[0]);
}

} // namespace
