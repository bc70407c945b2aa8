// The key dispatcher: LFK choice by number, the keys each engine class takes or types itself, the
// "n" rule, and the Word context with smart editing.
#include "typing_desk.h"

#include "support/temp_program_folder.h"

#include <optional>

namespace kv::typing::test {
namespace {

using DispatcherTest = TypingDesk;

constexpr long PrintScreen = vk::PrintScreen;

struct NumberCase {
    const char* name;
    std::vector<long> keys; // handed over in order (a key above 1000 with Shift, less 1000)
    long max;
    std::vector<long> chosen; // rows
    Text typed;
    bool typingOn = true;
};

TEST_F(DispatcherTest, SelectKeyAndDigitsChooseAnLfk) {
    const NumberCase cases[] = {
        {"PS 3", {PrintScreen, '3'}, 5, {3}, u""},
        {"PS 3 0: 30 is above the highest", {PrintScreen, '3', '0'}, 5, {3}, u"0"},
        {"PS 1 2 with 12 allowed", {PrintScreen, '1', '2'}, 12, {1, 12}, u""},
        {"PS 1 2 0 as keypad digits", {PrintScreen, 97, 98, 96}, 120, {1, 12, 120}, u""},
        {"a digit above the highest is typed", {PrintScreen, '6'}, 5, {}, u"6"},
        {"a digit no row carries is typed", {PrintScreen, '4'}, 5, {}, u"4"},
        {"PS 0 with typing on: the LFK in use again", {PrintScreen, '0'}, 5, {2}, u""},
        {"PS 0 with typing off: nothing", {PrintScreen, '0'}, 5, {}, u"", false},
        {"Shift+digit after PS", {PrintScreen, 1000 + '3'}, 5, {}, u"#"},
        {"a letter ends number entry", {PrintScreen, 'K', '3'}, 5, {}, u"\u0B95\u0BCD3"},
        {"Enter ends it too", {PrintScreen, vk::Enter, '3'}, 5, {}, u"3"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor.setText(u"|");
        lfkSwitch.chosen.clear();
        state.hooks.TypingHookHandle = c.typingOn ? 1 : 0;
        state.lfkNumbers.setNumbers({0, 1, 5, 3, 0, 2, 0, 0, 0, 0}, c.max); // digit 4 on no row
        state.hooks.noteKey(KeyKind::Handled);
        for (long k : c.keys)
            k > 1000 ? hand(k - 1000, 1) : hand(k);
        EXPECT_EQ(lfkSwitch.chosen, c.chosen);
        EXPECT_EQ(editor.text, c.typed);
    }
    state.hooks.TypingHookHandle = 0;
}

TEST_F(DispatcherTest, HiddenRowsChosenOnlyWithSettingNineteen) {
    struct Settings : GeneralSettingsAccess {
        long nineteen = 0;
        long value(long n) override { return n == 19 ? nineteen : 0; }
        Text choiceText(long) override { return {}; }
    } settings19;
    setGeneralSettingsAccess(&settings19);
    state.lfkNumbers.setNumbers({0, 0, 0, 4, 0, 0, 0, 0, 0, 0}, 5);
    lfkSwitch.hidden = {4};
    for (long nineteen : {0, 1, 2}) {
        settings19.nineteen = nineteen;
        hand(PrintScreen);
        hand('3');
    }
    setGeneralSettingsAccess(nullptr);
    EXPECT_EQ(lfkSwitch.chosen, (std::vector<long>{4, 4}));
    EXPECT_EQ(editor.text, u"3");
}

TEST_F(DispatcherTest, AltInSlotThreeIsTappedAgainSoNoMenuOpens) {
    typingOn();
    SetLfkSelectKey(3, vk::RightAlt);
    std::vector<std::uint32_t> injected;
    platform::HookHandle watch = 0;
    watch = desk.installKeyboardHook([&](int code, int message, const KeyEvent& e) {
        if (e.flags & platform::hook_flag::Injected) injected.push_back(e.vk);
        return desk.callNextKeyboard(watch, code, message, e);
    });
    desk.tap(vk::RightAlt);
    desk.unhook(watch);
    EXPECT_EQ(injected, (std::vector<std::uint32_t>{vk::Alt, vk::Alt}));
    EXPECT_EQ(state.hooks.lastKeyKind(), KeyKind::SelectKey);
    EXPECT_EQ(state.hooks.LastKeyKind(), vk::RightAlt);
}

// The built-in scheme: digits and periods seed the word so that a letter goes on after them; a
// sign clears it.
TEST_F(DispatcherTest, DigitsPeriodsAndSignsWithTheBuiltInScheme) {
    hand('5');
    EXPECT_EQ(engine.word.PhoneticOutBuffer, u"5");
    EXPECT_EQ(engine.word.PhoneticKeys.at(1), u"5");
    hand(190);
    EXPECT_EQ(engine.word.PhoneticOutBuffer, u".");
    hand(188);
    EXPECT_EQ(engine.word.PhoneticOutBuffer, u"");
    EXPECT_EQ(engine.word.PhoneticKeyCount, 0);
    hand(189, 1); // "_"
    hand(32);
    EXPECT_EQ(editor.text, u"5.,_ ");
}

// Space, digits and signs type the character the user's layout gives (AZERTY's "1" with Shift, its
// "(" on the "5" key, a German ":" on Shift and the period key): a digit goes on with the letter
// after it, a sign ends the word. One no United States key types is typed as itself (a key taken
// after a select key that chose nothing); without a character the key types a United States one.
TEST_F(DispatcherTest, TheLayoutsCharacterIsTypedInPlaceOfTheUnitedStatesOne) {
    struct LayoutCase {
        long key;
        long shift;
        char32_t character;
        Text seeded; // the scheme's word after it
    };
    const LayoutCase cases[] = {{'1', 1, U'1', u"1"},
                                {'5', 0, U'(', u""},
                                {190, 1, U':', u""},
                                {'2', 0, U'\u00E9', u""},
                                {'3', 1, 0, u""}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.key);
        hand(c.key, c.shift, c.character);
        EXPECT_EQ(engine.word.PhoneticOutBuffer, c.seeded);
    }
    EXPECT_EQ(editor.text, u"1(:\u00E9#");
}

// Keypad "+" per engine class: typed by the dispatcher, except for the legacy-font scheme, whose
// key remapping takes it as 1043.
TEST_F(DispatcherTest, KeypadPlusPerEngineClass) {
    kv::test::TempProgramFolder folder;
    hand(107);
    state.SetCurrentLfk(u"Hindi-Unicode-KavirelPhonetic"); // no map loaded: the key map class
    hand(107);
    // A legacy-font data file whose keypad "+" types "p".
    std::string data = "\xEF\xBB\xBF";
    for (int record = 1; record <= 40; ++record) {
        const char* text = record == 34   ? "remap"
                           : record == 37 ? "+"
                           : record == 38 ? "p"
                           : record == 40 ? "' ' \" \""
                                          : "-";
        (data += text) += "\r\n";
    }
    folder.writeBytes("nu.txt", data);
    engine.LoadNuDataFile(folder.rizuPath("nu.txt"));
    ASSERT_TRUE(boxes.shown.empty());
    state.SetCurrentLfk(u"Tamil-TEST-PhoneticTransliteration");
    state.NuSchemeActive = true;
    hand(107);
    EXPECT_EQ(editor.text, u"++p");
}

// A reset starts a word, where "n" is the dental NA, unless Word shows Tamil before the caret.
TEST_F(DispatcherTest, NAfterAResetIsNHOnlyBehindTamilInWord) {
    struct Case {
        long before;
        std::optional<Text> context; // none known
        Text typed;
    };
    // "n" alone types the dental NA, "nH" the alveolar one.
    const Case cases[] = {{vk::Left, std::nullopt, u"\u0BA8\u0BCD"},
                          {vk::Enter, std::nullopt, u"\u0BA8\u0BCD"},
                          {vk::Left, u"a", u"\u0BA8\u0BCD"},
                          {vk::Left, u"\u0B95", u"\u0BA9\u0BCD"},
                          {0, std::nullopt, u"\u0BA8\u0BCD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        editor.setText(u"|");
        engine.ResetPhoneticBuffer();
        state.hooks.noteKey(KeyKind::Handled);
        if (c.context)
            state.word.read(*c.context);
        else
            state.word.forget();
        if (c.before == vk::Left) hand(ResetKey); // what the hook hands over for an arrow key
        if (c.before == vk::Enter) hand(vk::Enter);
        hand('N');
        EXPECT_EQ(editor.text, c.typed);
    }
}

// In Word, after the caret moved, the built-in scheme goes on from the character before it.
TEST_F(DispatcherTest, WordContextSeedsTheSchemeWithSmartEditing) {
    struct Case {
        Text before; // the editor's text, caret at the end
        char key;
        bool smart;
        Text after;
    };
    const Case cases[] = {
        // Smart editing first types the virama, so "k" + "i" makes the syllable.
        {u"\u0B95", 'i', true, u"\u0B95\u0BBF"},
        // Without it the scheme goes on from "ka".
        {u"\u0B95", 'i', false, u"\u0B95\u0BC8"},
        // The E-sign with "e" again: back to the bare consonant, which "e" then lengthens.
        {u"\u0B95\u0BC6", 'e', true, u"\u0B95\u0BC7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.before) + c.key + (c.smart ? " smart" : ""));
        editor.setText(c.before);
        engine.ResetPhoneticBuffer();
        state.SmartEditing = c.smart;
        serveWordContext();
        hand(c.key - 'a' + 'A');
        EXPECT_EQ(editor.text, c.after);
    }
    // No Word in front: no seeding, the key starts a new word.
    editor.setText(u"\u0B95");
    serveWordContext();
    state.word.WordActiveFlag = false;
    hand('I');
    EXPECT_EQ(editor.text, u"\u0B95\u0B87");
    // Word in front but no context read: the scheme goes on from U+0B81, which no key types, so the
    // screen is as after a new word.
    editor.setText(u"\u0B95");
    serveWordContext();
    state.word.forget();
    hand('I');
    EXPECT_EQ(editor.text, u"\u0B95\u0B87");
    EXPECT_EQ(engine.word.PhoneticOutBuffer, u"\u0B81\u0B87");
}

TEST_F(DispatcherTest, XSeedsFromTheSyllablesBeforeTheCaret) {
    editor.setText(u"\u0B95\u0BCD");
    serveWordContext();
    clusters.tailKeys = Text(1, u'k');
    hand('X');
    EXPECT_EQ(clusters.tailCalls, 1);
    EXPECT_EQ(engine.word.PhoneticKeys.at(1), u"k");
    EXPECT_EQ(engine.word.PhoneticKeys.at(2), u"x");
    // Only after the caret may have moved, and only in Word.
    hand('X');
    serveWordContext();
    state.word.WordActiveFlag = false;
    hand('X');
    EXPECT_EQ(clusters.tailCalls, 1);
}

// A key whose output cannot be injected is lost and reported; the busy flag is cleared.
TEST_F(DispatcherTest, AFailureClearsTheBusyFlag) {
    struct Throwing : platform::InputInjector {
        std::size_t inject(std::span<const platform::KeyRecord>) override {
            throw FailureError(failure_no::InvalidCall, u"no desktop");
        }
        ScopedService<platform::InputInjector> installed{platform::setInputInjector, this};
    };
    {
        Throwing broken;
        hand('5');
    }
    EXPECT_FALSE(state.busy[Busy::KeyProcessing]);
    EXPECT_EQ(reported(), std::vector<Text>{u"WPT-Trans-WPT"});
    hand('6');
    EXPECT_EQ(editor.text, u"6");
}

} // namespace
} // namespace kv::typing::test
