// Keystroke tables for the built-in Tamil scheme: keys, the steps each key produced, the text on
// screen. Every option is set by the case itself; unnamed options are off.
#include "engine_fixture.h"

#include "engine/tamil_scheme.h"
#include "platform/message_box.h"

#include <vector>

namespace kv::engine::test {
namespace {

// ctest selects the engine's tests by the "engine" in their names.
using engine_tamil_scheme = EngineTest;

// One keystroke case. In steps, each key's edits are separated by " | ", "-n" erases n characters,
// "+text" writes text and "(none)" marks a key that changed nothing. The options list holds the
// scheme options switched on, and silentH sets the silent-h setting.
struct KeyCase {
    const char* name;
    const char* keys;
    const char* steps; // nullptr: only the text is checked
    const char* screen;
    std::vector<int> options = {};
    bool numerals = false;
    bool silentH = false;
    const char* before = ""; // text on screen before the word
};

std::ostream& operator<<(std::ostream& os, const KeyCase& c) {
    return os << c.name;
}

class TamilSchemeKeys : public EngineTest, public ::testing::WithParamInterface<KeyCase> {};

// Options, numerals and silent h all come from the case, so anything a case leaves out is off for
// it.
TEST_P(TamilSchemeKeys, TypesTheWord) {
    const KeyCase& c = GetParam();
    settings.options = {c.options.begin(), c.options.end()};
    settings.numerals = c.numerals;
    settings.silentH = c.silentH;
    screen.text = fromUtf8(c.before);

    const std::string steps = typeKeys(c.keys);

    if (c.steps) {
        EXPECT_EQ(steps, c.steps) << "buffer: " << readable(word.PhoneticOutBuffer);
    }
    // The screen must hold the text before the word followed by the word, and the word buffer only
    // the word. A step that erased into the earlier text would therefore fail both checks.
    EXPECT_EQ(readable(screen.text), std::string(c.before) + c.screen)
        << "steps: " << steps << "\nbuffer: " << readable(word.PhoneticOutBuffer);
    EXPECT_FALSE(screen.erasedPastStart);
    // The word as the engine holds it is what was typed for it.
    EXPECT_EQ(readable(word.PhoneticOutBuffer), c.screen);
}

// Worked example, "nandri": n at the word start writes ந் and a erases its virama. The second n
// writes ன், d erases those 2 and writes ண் ட், and r erases all 4 and writes ன் ற். Finally i
// erases the last virama and writes the i sign.
const KeyCase PlainCases[] = {
    {"appa", "appa", "+அ | +ப் | +ப் | -1", "அப்ப"},
    {"kaa", "kaa", "+க் | -1 | +ா", "கா"},
    {"kai", "kai", "+க் | -1 | +ை", "கை"},
    {"kau", "kau", "+க் | -1 | +ௌ", "கௌ"},
    {"kae", "kae", "+க் | -1 | +ே", "கே"},
    {"kao", "kao", "+க் | -1 | +ஒ", "கஒ"},
    {"nandri", "nandri", "+ந் | -1 | +ன் | -2+ண் +ட் | -4+ன் +ற் | -1+ி", "நன்றி"},
    {"ng", "ng", "+ந் | -2+ங் +க்", "ங்க்"},
    {"nG", "nG", "+ந் | -2+ங்", "ங்"},
    {"nj_at_start", "nj", "+ந் | -2+ஞ்", "ஞ்"},
    {"panja", "panja", "+ப் | -1 | +ன் | -2+ஞ் +ச் | -1", "பஞ்ச"},
    {"sri", "sri", "+ச் | -2+ஸ் +ர் | -1+ீ", "ஸ்ரீ"},
    {"sri_opt14", "sri", "+ச் | -2+ஸ் +ர் | -4+ஶ்ரீ", "ஶ்ரீ", {14}},
    {"srI", "srI", "+ச் | -2+ஸ் +ர் | -2 +ர் -1+ீ", "ஸ்ரீ"},
    {"srI_opt11", "srI", "+ச் | -2+ஸ் +ர் | -2 +<zwnj> +ர் -1+ீ", "ஸ்<zwnj>ரீ", {11}},
    {"srI_opt14", "srI", "+ச் | -2+ஸ் +ர் | -2 -2+ஶ் +ர் -1+ீ", "ஶ்ரீ", {14}},
    {"srii_stays", "srii", "+ச் | -2+ஸ் +ர் | -1+ீ | -2 +ர் -1+ீ", "ஸ்ரீ"},
    {"Srii", "Srii", nullptr, "ஸ்ரீ"},
    {"sree", "sree", nullptr, "ஸ்ரீ"},
    {"Sree_opt14", "Sree", nullptr, "ஶ்ரீ", {14}},
    {"ksh", "ksh", "+க் | +ச் | -2+ஸ் -4+க்ஷ்", "க்ஷ்"},
    {"ksh_opt5", "ksh", "+க் | +ச் | -2+ஸ் -2 +<zwnj> +ஷ்", "க்<zwnj>ஷ்", {5}},
    {"kksh_opt5_opt6", "kksh", "+க் | +க் | +ச் | -2+ஸ் -4 +<zwnj> +ஷ்", "க்<zwnj>ஷ்", {5, 6}},
    {"kksh_opt5", "kksh", nullptr, "க்க்<zwnj>ஷ்", {5}},
    {"kksh", "kksh", nullptr, "க்க்ஷ்"},
    {"Ksh", "Ksh", nullptr, "க்<zwnj>ஷ்"},
    {"Rs", "Rs", "+ற் | -2+₹", "₹"},
    {"rs", "rs", "+ர் | -2+₹", "₹"},
    {"ars", "ars", "+அ | +ர் | +ச்", "அர்ச்"},
    {"rs_after_5", "5rs", "+5 | +ர் | -2+₹", "5₹"},
    {"kh", "kh", "+க் | +ஹ்", "க்ஹ்"},
    {"kh_silent_h", "kh", "+க் | (none)", "க்", {}, false, true},
    {"Ma_numerals", "Ma", "+ம் | -2+௳", "௳", {}, true},
    {"Ma", "Ma", "+ம் | -1", "ம"},
    {"Mx_numerals", "Mx", "+ம் | -2+௰", "௰", {}, true},
    {"My_numerals", "My", nullptr, "௱", {}, true},
    {"Mz_numerals", "Mz", nullptr, "௲", {}, true},
    {"Mr_sri", "Mr", "+ம் | -2+ஸ்ரீ", "ஸ்ரீ"},
    {"aum", "aum", "+அ | -1+ஔ | -1+ௐ", "ௐ"},
    {"Aum", "Aum", "+ஆ | +உ | -2+ௐ", "ௐ"},
    {"OM", "OM", "+ஓ | -1+ௐ", "ௐ"},
    {"x_after_1", "1x", "+1 | -1+௧", "௧"},
    {"x_after_period", ".x", "+. | -1+।", "।"},
    {"xx_after_period", ".xx", "+. | -1+। | -1+॥", "॥"},
    {"x", "x", "+ஃ +ஸ்", "ஃஸ்"},
    {"x_opt4", "x", "+க்ஷ்", "க்ஷ்", {4}},
    {"X", "X", "+க்ஷ்", "க்ஷ்"},
    {"X_opt4", "X", "+ஃ +ஸ்", "ஃஸ்", {4}},
    {"Q", "Q", "+ஃ", "ஃ"},
    {"QQ", "QQ", "+ஃ | +ஃ", "ஃஃ"},
    {"Q_opt9_10", "Q", "+<zwnj>", "<zwnj>", {9, 10}},
    {"QQ_opt9_10", "QQ", "+<zwnj> | -1 +<zwj>", "<zwj>", {9, 10}},
    {"kear", "kear", "+க் | -1+ெ | -1+ீ | -1+ி +ய் -1 +ர்", "கியர்"},
    {"kio", "kio", "+க் | -1+ி | -1+ி +ய் -1+ோ", "கியோ"},
    {"kaatru", "kaatru", nullptr, "காற்று"},
    {"thamizh", "thamizh", "+ட் | -2+த் | -1 | +ம் | -1+ி | +ழ் | (none)", "தமிழ்"},
    {"nth", "nth", "+ந் | +ட் | -4+ந் +த்", "ந்த்"},
    {"ph", "ph", "+ப் | -2+ஃ +ப்", "ஃப்"},
    {"nHk_h", "nHkh", nullptr, "ன்க்"},
    {"uf_after_aytham", "qu", "+ஃ | -1 +க் +வ்", "க்வ்"},
    {"vaNakkam", "vaNakkam", nullptr, "வணக்கம்"},
    {"ai", "ai", "+அ | -1+ஐ", "ஐ"},
    // No key erases text before the word, even where a row drops more than the word holds.
    {"Rsk_keeps_text_before", "Rsk", "+ற் | -2+₹ | +க்", "₹க்", {}, false, false, "அ "},
    {"gngn_keeps_text_before", "gngn", "+க் | -2+ஞ் | +க் | +ன்", "ஞ்க்ன்", {}, false, false, "அ "},
    {"OMa_keeps_text_before", "OMa", "+ஓ | -1+ௐ | -1+௳", "௳", {}, true, false, "அ "},
};

// Each test takes its case's name, and the engine_plain prefix keeps "engine" in the names that
// ctest selects by.
INSTANTIATE_TEST_SUITE_P(engine_plain, TamilSchemeKeys, ::testing::ValuesIn(PlainCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(engine_tamil_scheme, NonLetterIsCountedAndTypesNothing) {
    run([&] { ProcessTamilKey(engine, u'!'); });
    // The key is still stored in slot 1 and counted, though it writes nothing to the word or the
    // screen.
    EXPECT_EQ(word.PhoneticKeyCount, 1);
    EXPECT_EQ(word.PhoneticKeys.at(1), u"!");
    EXPECT_EQ(word.PhoneticOutBuffer, u"");
    EXPECT_EQ(screen.trace, "");
}

TEST_F(engine_tamil_scheme, HundredAndFirstKeyGoesToSlotOne) {
    run([&] {
        for (int i = 0; i < 100; ++i)
            ProcessTamilKey(engine, u'a');
    });
    ASSERT_EQ(word.PhoneticKeyCount, 100);
    // All 100 slots are full, so this key sets the count back to 1 and overwrites slot 1 instead
    // of growing past the slots.
    run([&] { ProcessTamilKey(engine, u'n'); });
    EXPECT_EQ(word.PhoneticKeyCount, 1);
    EXPECT_EQ(word.PhoneticKeys.at(1), u"n");
    EXPECT_EQ(word.PhoneticKeys.at(100), u"a"); // older keys stay above the count
    // Slot 0 is empty, so the key looks like a word's first: n types ந், not ன்.
    EXPECT_TRUE(endsWith(word.PhoneticOutBuffer, u"\u0BA8\u0BCD"));
}

TEST_F(engine_tamil_scheme, LastKeysLooksBackPastTheWordStartAsEmpty) {
    // LastKeys(n) joins slots count-n through count-1. After "sr" the count is 2, so n=2 reads
    // slots 0 and 1 ("" and "s"), and n=5 adds slots -3..-1, which read empty. With the count at
    // 104, n=3 reads slots 101..103, all outside the range.
    typeKeys("sr");
    EXPECT_EQ(LastKeys(engine, 2), u"s"); // the current key (r) is never part of it
    EXPECT_EQ(LastKeys(engine, 5), u"s");
    word.PhoneticKeyCount = 104; // beyond the slots: contributes nothing, never fails
    EXPECT_EQ(LastKeys(engine, 3), u"");
}

// Settings whose option reads throw on every call.
class UnreadableSettings : public FixedEngineSettings {
  public:
    int isSchemeOptionOn(int) override { throw std::runtime_error("no list"); }
    std::optional<int> getTekoOptionValue(int) override { throw std::runtime_error("no window"); }
};

TEST_F(engine_tamil_scheme, UnreadableOptionsCountAsOff) {
    UnreadableSettings unreadable;
    engine.options.setEngineSettings(&unreadable);
    // Every option reads as off: Ma types ம rather than a numeral, kh keeps the ஹ், Q types ஃ and
    // x types ஃஸ். The space keys add nothing to the expected screen text.
    typeKeys("Ma kh Q x");
    EXPECT_EQ(screen.text, u"\u0BAE\u0B95\u0BCD\u0BB9\u0BCD\u0B83\u0B83\u0BB8\u0BCD");
}

// A variant whose steps fail: what a fault inside the scheme's rows does.
class FailingVariant : public TamilSchemeVariant {
  public:
    // Every step of every row throws, so each key reaches the failure path.
    bool runStep(const Action&, const KeyContext&) override { throw std::runtime_error("no step"); }
};

TEST_F(engine_tamil_scheme, FailureIsReportedWithTheSchemeTagAndKeyStaysCounted) {
    platform::ScriptedMessageBoxes boxes;
    FailingVariant failing;
    run([&] {
        // The two keys pass different tags, and each message box must name the scheme of its own
        // tag.
        processTamilKeyVariant(engine, u'k', failing, TamilSchemeTag);
        processTamilKeyVariant(engine, u'a', failing, TamilSchemeExcelTag);
    });
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(contains(boxes.shown[0].text, u"'Indian Languages - Direct Typing - Tamil (Ext.)'"));
    EXPECT_TRUE(contains(boxes.shown[1].text, u"'Indian Languages - Direct Typing - Tamil (Ext., Excel)'"));
    // Both keys are counted despite the failures, and LastKeys(1) with the count at 2 reads slot
    // 1, which holds the first key.
    EXPECT_EQ(word.PhoneticKeyCount, 2);
    EXPECT_EQ(LastKeys(engine, 1), u"k");
}

} // namespace
} // namespace kv::engine::test
