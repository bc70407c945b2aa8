// The keyboard and mouse hooks on the simulated desktop: what reaches the application, what the
// dispatcher is handed, and click mode.
#include "typing_desk.h"

#include <functional>

namespace kv::typing::test {
namespace {

// What the dispatcher was handed shows in the kind it remembers, as a number: the kind of a Tab,
// Enter or reset, 0 after a typed key, and, when nothing was handed over, the key of no slot noted
// here as the last select key.
constexpr long NothingHanded = 777;

struct HookCase {
    const char* name;
    std::function<void(platform::sim::SimDesktop&)> keys;
    Text text;                            // the editor's text after "x|"
    long kind;                            // the dispatcher's last kind afterwards
    std::vector<std::uint16_t> shortcuts; // keys the application saw with a command modifier
    bool numberEntry = false;
};

void with(platform::sim::SimDesktop& d, std::uint16_t held, std::uint16_t key) {
    d.press(held);
    d.tap(key);
    d.release(held);
}

using HookTest = TypingDesk;

TEST_F(HookTest, EachKeyIsPassedOrSwallowedAndHandedOverAsTheTableSays) {
    typingOn();
    const HookCase cases[] = {
        {"Ctrl+C", [](auto& d) { with(d, vk::LeftControl, 'C'); }, u"x", NothingHanded, {'C'}},
        {"Alt+F4", [](auto& d) { with(d, vk::LeftAlt, 115); }, u"x", ResetKey, {115}},
        {"Win+E", [](auto& d) { with(d, vk::LeftWin, 'E'); }, u"x", NothingHanded, {'E'}},
        {"Ctrl+Enter", [](auto& d) { with(d, vk::RightControl, vk::Enter); }, u"x", 13, {vk::Enter}},
        {"a", [](auto& d) { d.typeText("a"); }, u"x\u0B85", 0, {}},
        {"Shift+a", [](auto& d) { d.typeText("A"); }, u"x\u0B86", 0, {}},
        {"digit", [](auto& d) { d.typeText("7"); }, u"x7", 0, {}},
        {"Shift+sign", [](auto& d) { d.typeText("?"); }, u"x?", 0, {}},
        {"Tab", [](auto& d) { d.tap(vk::Tab); }, u"x", 9, {}},
        {"Enter", [](auto& d) { d.tap(vk::Enter); }, u"x\r", 13, {}},
        {"Left Shift alone", [](auto& d) { d.tap(vk::LeftShift); }, u"x", NothingHanded, {}},
        {"arrow", [](auto& d) { d.tap(vk::Left); }, u"x", ResetKey, {}},
        {"Print Screen", [](auto& d) { d.tap(vk::PrintScreen); }, u"x", vk::PrintScreen, {}, true},
        {"Caps Lock, no slot 2",
         [](auto& d) { d.tap(vk::CapsLock), d.tap(vk::CapsLock); },
         u"x",
         ResetKey,
         {}},
        {"keypad 5", [](auto& d) { d.tap(101); }, u"x5", 0, {}},
        {"Backspace", [](auto& d) { d.press(vk::Backspace); }, u"", ResetKey, {}},
        {"letter up", [](auto& d) { d.release('A'); }, u"x", NothingHanded, {}},
        {"injected", [](auto&) { platform::tapKey('A'); }, u"xa", NothingHanded, {}},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor.setText(u"x|");
        editor.shortcuts.clear();
        engine.ResetPhoneticBuffer();
        state.hooks.noteSelectKey(NothingHanded);
        state.lfkNumbers.stopSelecting();
        c.keys(desk);
        EXPECT_EQ(editor.text, c.text);
        EXPECT_EQ(state.hooks.LastKeyKind(), c.kind);
        EXPECT_EQ(editor.shortcuts, c.shortcuts);
        EXPECT_EQ(state.lfkNumbers.selecting(), c.numberEntry);
        for (int k : {vk::Shift, vk::Control, vk::Alt, vk::LeftWin})
            EXPECT_FALSE(desk.isKeyDown(k));
    }
    // Releasing Backspace (its flags exactly "up") hands over a reset of its own.
    state.hooks.noteSelectKey(NothingHanded);
    desk.release(vk::Backspace);
    EXPECT_EQ(state.hooks.LastKeyKind(), ResetKey);
    EXPECT_TRUE(lfkSwitch.chosen.empty());
}

TEST_F(HookTest, CapsLockSelectsOnlyInItsSlotAndNeverChangesTheLetters) {
    typingOn();
    desk.tap(vk::CapsLock); // on, and passed: not a select key
    type("a");
    EXPECT_EQ(editor.text, u"\u0B85"); // Shift alone decides the letter
    SetLfkSelectKey(2, 20);
    desk.tap(vk::CapsLock); // swallowed: Caps Lock stays on
    EXPECT_TRUE(state.lfkNumbers.selecting());
    EXPECT_EQ(state.hooks.LastKeyKind(), vk::CapsLock);
    type("a"); // the word goes on: "aa"
    EXPECT_EQ(editor.text, u"\u0B86");
}

TEST_F(HookTest, SlotThreeModifierStartsNumberEntryAndStillReachesTheApplication) {
    typingOn();
    SetLfkSelectKey(3, vk::LeftAlt);
    desk.press(vk::LeftAlt);
    EXPECT_TRUE(desk.isKeyDown(vk::Alt)); // passed on
    EXPECT_TRUE(state.lfkNumbers.selecting());
    desk.release(vk::LeftAlt);
    EXPECT_FALSE(desk.isKeyDown(vk::Alt));
}

// After a click the next character key is taken on its key-up, with the Shift of its key-down.
TEST_F(HookTest, ClickModeTakesKeysOnTheirKeyUp) {
    typingOn();
    desk.setTick(1000);
    desk.click(5, 5);
    desk.press('A');
    EXPECT_EQ(editor.text, u""); // held back until the key-up
    desk.advance(100);
    desk.release('A');
    EXPECT_EQ(editor.text, u"\u0B85");
    EXPECT_FALSE(state.hooks.inClickMode());

    // Shift held on the key-down and let go before the key-up still gives the capital.
    desk.click(5, 5);
    desk.advance(100);
    desk.press(vk::LeftShift);
    desk.advance(100);
    desk.press('L');
    desk.release(vk::LeftShift);
    desk.release('L');
    EXPECT_EQ(editor.text, u"\u0B85\u0BB3\u0BCD");
}

// A second key within 55 ms ends click mode at once: the first key is typed now (its key-up would
// pass unseen), the second with its Shift ("L" and "l" are different letters).
TEST_F(HookTest, FastSecondKeyAfterAClickTypesBothKeys) {
    typingOn();
    const std::uint32_t ticks[] = {1000, 0xFFFFFFF0}; // the second wraps the tick counter
    for (std::uint32_t first : ticks) {
        SCOPED_TRACE(first);
        editor.setText(u"|");
        desk.setTick(first - 100);
        desk.click(5, 5);
        desk.press(vk::LeftShift);
        desk.setTick(first);
        desk.press('A');
        EXPECT_EQ(editor.text, u"");
        desk.advance(40);
        desk.press('L');
        EXPECT_EQ(editor.text, u"\u0B86\u0BB3\u0BCD");
        desk.release('L');
        desk.release('A');
        desk.release(vk::LeftShift);
        EXPECT_EQ(editor.text, u"\u0B86\u0BB3\u0BCD");
        EXPECT_FALSE(state.hooks.inClickMode());
    }
    // 100 ms across the wrap is no fast key: the second key waits for its key-up too, which comes
    // after click mode ended with the first key's.
    editor.setText(u"|");
    desk.setTick(0xFFFFFFE0);
    desk.click(5, 5);
    desk.press('A');
    desk.advance(100);
    desk.press('P');
    EXPECT_EQ(editor.text, u"");
    desk.release('A');
    desk.release('P');
    EXPECT_EQ(editor.text, u"\u0B85\u0BAA\u0BCD");
}

// A key pressed before a click was typed on its key-down: its key-up after the click types it no
// second time (a hand that clicks while the other still holds a key), and click mode goes on.
TEST_F(HookTest, AKeyHeldAcrossAClickIsTypedOnce) {
    typingOn();
    desk.setTick(1000);
    desk.press('K');
    desk.click(5, 5);
    desk.advance(100);
    desk.release('K');
    EXPECT_EQ(editor.text, u"\u0B95\u0BCD");
    EXPECT_TRUE(state.hooks.inClickMode());
    desk.advance(100);
    type("a"); // the first key after the click, a new word
    EXPECT_EQ(editor.text, u"\u0B95\u0BCD\u0B85");
}

TEST_F(HookTest, ClickModeEndsWithACommandModifier) {
    typingOn();
    desk.setTick(1000);
    desk.click(5, 5);
    with(desk, vk::LeftControl, 'V');
    EXPECT_FALSE(state.hooks.inClickMode());
    EXPECT_EQ(editor.shortcuts, std::vector<std::uint16_t>{'V'});
    type("a"); // taken on its key-down again
    EXPECT_EQ(editor.text, u"\u0B85");
}

TEST_F(HookTest, FocalHookTakesOnlySelectKeysTheirDigitsAndTheKeypad) {
    typingOff();
    state.lfkNumbers.setNumbers({0, 0, 0, 4, 0, 0, 0, 0, 0, 0}, 5);
    type("a3"); // typing is off: both reach the application
    EXPECT_EQ(editor.text, u"a3");
    EXPECT_TRUE(lfkSwitch.chosen.empty());
    desk.tap(vk::PrintScreen);
    EXPECT_TRUE(state.lfkNumbers.selecting());
    type("3");
    EXPECT_EQ(lfkSwitch.chosen, std::vector<long>{4});
    EXPECT_EQ(editor.text, u"a3");
    type("a"); // any other key ends number entry
    EXPECT_FALSE(state.lfkNumbers.selecting());
    type("3");
    EXPECT_EQ(lfkSwitch.chosen, std::vector<long>{4});
    // Keypad digits are always the dispatcher's; it types them itself.
    state.hooks.noteSelectKey(NothingHanded);
    desk.tap(102);
    EXPECT_EQ(editor.text, u"a3a36");
    EXPECT_EQ(state.hooks.LastKeyKind(), 0);
    // Shift+digit after the select key is no digit of a number.
    desk.tap(vk::PrintScreen);
    type("#");
    EXPECT_EQ(editor.text, u"a3a36#");
    EXPECT_EQ(lfkSwitch.chosen, std::vector<long>{4});
}

// Another layout than a United States keyboard's (the keys by their place, the characters the
// layout types): space, digits and signs type the layout's character; one no United States key
// types, or a dead key's, reaches the application as the layout types it.
TEST_F(HookTest, OtherLayoutsTypeTheirOwnDigitsAndSigns) {
    typingOn();
    struct LayoutCase {
        const char* name;
        std::function<void(platform::sim::SimDesktop&)> keys;
        Text text; // after "x|"
        long kind;
    };
    const LayoutCase cases[] = {
        {"AZERTY Shift+& key: 1",
         [](auto& d) { d.press(vk::LeftShift), d.tapTyping('1', U'1'), d.release(vk::LeftShift); }, u"x1", 0},
        {"AZERTY ( key", [](auto& d) { d.tapTyping('5', U'('); }, u"x(", 0},
        {"AZERTY ;", [](auto& d) { d.tapTyping(186, U';'); }, u"x;", 0},
        {"AZERTY Shift+, key: ?",
         [](auto& d) { d.press(vk::LeftShift), d.tapTyping(188, U'?'), d.release(vk::LeftShift); }, u"x?", 0},
        {"German Shift+7 key: /",
         [](auto& d) { d.press(vk::LeftShift), d.tapTyping('7', U'/'), d.release(vk::LeftShift); }, u"x/", 0},
        {"AZERTY e-acute key passes", [](auto& d) { d.tapTyping('2', U'\u00E9'); }, u"x\u00E9", ResetKey},
        {"a dead key passes", [](auto& d) { d.tapTyping('6', platform::NoCharacter); }, u"x", ResetKey},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor.setText(u"x|");
        state.hooks.noteSelectKey(NothingHanded);
        c.keys(desk);
        EXPECT_EQ(editor.text, c.text);
        EXPECT_EQ(state.hooks.LastKeyKind(), c.kind);
    }
    // A digit typed as the layout gives it goes on with the letter after it, as on a United States
    // keyboard; taken on its key-up after a click, it keeps the character of its key-down.
    editor.setText(u"|");
    desk.setTick(1000);
    desk.click(5, 5);
    desk.advance(100);
    desk.press(vk::LeftShift);
    desk.tapTyping('1', U'1');
    desk.release(vk::LeftShift);
    EXPECT_EQ(editor.text, u"1");
    EXPECT_EQ(engine.word.PhoneticOutBuffer, u"1");
}

// After an LFK-select key the top-row digit keys choose by their place, whatever the layout types
// on them (AZERTY's "&", "é" and the double quote choose rows 1, 2 and 3), typing on or off.
TEST_F(HookTest, AfterASelectKeyDigitKeysChooseByTheirPlace) {
    const char32_t azerty[] = {U'&', U'\u00E9', U'"'};
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "typing on" : "typing off");
        on ? typingOn() : typingOff();
        lfkSwitch.chosen.clear();
        editor.setText(u"|");
        state.lfkNumbers.setNumbers({0, 1, 2, 3, 0, 0, 0, 0, 0, 0}, 3);
        for (int digit = 1; digit <= 3; ++digit) {
            desk.tap(vk::PrintScreen);
            desk.tapTyping(std::uint16_t('0' + digit), azerty[digit - 1]);
        }
        EXPECT_EQ(lfkSwitch.chosen, (std::vector<long>{1, 2, 3}));
        EXPECT_EQ(editor.text, u"");
        desk.unhook(on ? state.hooks.TypingHookHandle : state.hooks.FocalHookHandle);
        state.hooks.TypingHookHandle = state.hooks.FocalHookHandle = 0;
    }
}

// A hook that fails lets the key through, and its problem report waits for the event loop.
TEST_F(HookTest, AFailureInsideAHookPassesTheKeyAndReportsAfterIt) {
    struct BrokenKeyState : platform::KeyStateSource {
        bool isKeyDown(int) const override { throw FailureError(failure_no::InvalidCall, u"no key state"); }
        std::uint32_t tickCount() const override { return 0; }
    } broken;
    struct TextAtReport : platform::MessageBoxService {
        explicit TextAtReport(const Text& t) : text(t) {}
        platform::MsgResult show(const platform::MessageBoxRequest& r) override {
            seen.push_back(text + u" " + r.text.substr(r.text.find(u"module: '")));
            return platform::MsgResult::Ok;
        }
        const Text& text;
        std::vector<Text> seen;
        ScopedService<MessageBoxService> installed{platform::setMessageBoxService, this};
    } boxesAt{editor.text};
    for (bool typing : {true, false}) {
        typing ? typingOn() : typingOff();
        ScopedService<platform::KeyStateSource> failing{platform::setKeyStateSource, &broken};
        desk.tap('Q');
    }
    ASSERT_EQ(boxesAt.seen.size(), 2u);
    EXPECT_TRUE(startsWith(boxesAt.seen[0], u"q module: 'dt - kbhp'")) << toUtf8(boxesAt.seen[0]);
    EXPECT_TRUE(startsWith(boxesAt.seen[1], u"qq module: 'dt - kbhpfhks'")) << toUtf8(boxesAt.seen[1]);
}

} // namespace
} // namespace kv::typing::test
