// The typing main window's global hotkey: the rules, the messages word for word, registration on
// the simulated desktop, the extra keys, and a desktop without global hotkeys.
#include "platform/message_box.h"
#include "platform/sim/sim_desktop.h"
#include "typing/main_hotkey.h"

#include <gtest/gtest.h>

#include <optional>

namespace kv::typing {
namespace {

using platform::hotkey_modifier::Alt;
using platform::hotkey_modifier::Control;
using platform::hotkey_modifier::Shift;
using platform::hotkey_modifier::Win;

// The window's boxes, list and display as plain values.
struct FakeControls : HotkeyControls {
    // Checks the rules, messages and registration of MainHotkey, the typing main window's global
    // hotkey, against FakeControls, which keeps the modifier boxes, key list, selection, extras
    // tick and display as plain values, and against a simulated desktop that registers hotkeys and
    // delivers key presses. The fixture fills the key list, chooses Ctrl+Alt+K and registers it,
    // so each test starts with exactly one working hotkey. Tests change the controls with choose
    // and then call RegisterMainHotkey, ToggleExtraHotkeyKeys, extraKeysBoxClicked, SetHotkey or
    // registerAtStartUp. They then check presentHotkeyStr, registeredHotkeyCount, the message
    // boxes collected by ScriptedMessageBoxes, and whether a simulated press reaches the pressed
    // callback. The last test builds no simulated desktop, and MainHotkey::available() is expected
    // to be false there.
    bool boxes[5] = {};
    std::vector<HotkeyKey> keys;
    int selected = -1;
    bool extras = false;
    Text display;

    bool modifierTicked(int box) const override { return boxes[box]; }
    void setModifierQuietly(int box, bool ticked) override { boxes[box] = ticked; }
    int keyCount() const override { return int(keys.size()); }
    // at() throws on a bad index instead of reading past the vector.
    Text keyText(int index) const override { return keys.at(std::size_t(index)).text; }
    std::uint16_t keyCode(int index) const override { return keys.at(std::size_t(index)).code; }
    int selectedKey() const override { return selected; }
    void selectKeyQuietly(int index) override { selected = index; }
    void addKey(const HotkeyKey& key) override { keys.push_back(key); }
    void removeLastKey() override {
        keys.pop_back();
        // A selection that pointed at the removed key is cleared, so the index never goes past the
        // list; for example, 60 keys with 59 selected become 59 keys with -1.
        if (selected >= int(keys.size())) selected = -1;
    }
    bool extraKeysTicked() const override { return extras; }
    // Only ticking is offered, so the code under test can re-tick the extras box but never untick
    // it.
    void tickExtraKeysQuietly() override { extras = true; }
    void showPresentHotkey(TextView text) override { display = Text(text); }

    // What the user sets: modifiers "CASW" by letter and a key by its text.
    void choose(const char* modifiers, TextView key) {
        // Boxes 1 to 4 are cleared first so an earlier choice leaves no modifier behind; box 0 is
        // not touched.
        for (int b = 1; b <= 4; ++b)
            boxes[b] = false;
        for (const char* m = modifiers; *m; ++m)
            boxes[*m == 'C' ? 1 : *m == 'A' ? 2 : *m == 'S' ? 3 : 4] = true;
        // A key text that is not in the list leaves the old selection as it is, which is why a
        // test sets selected to -1 before choosing an empty key.
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i].text == key) selected = int(i);
    }
};

class MainHotkeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        desk.addApplication(u"Editor", u"Notes");
        hotkey.pressed = [this] { ++presses; };
        // The key list must be filled before choose, which searches it for the key text.
        hotkey.FillHotkeyCombo();
        // In force: Ctrl+Alt+K.
        controls.choose("CA", u"K");
        // Starts with no hotkey in force, so the registration below has nothing to restore.
        hotkey.presentHotkeyStr = u"None";
        hotkey.RegisterMainHotkey();
        ASSERT_EQ(hotkey.registeredHotkeyCount, 1);
    }
    // Whether pressing the combination now runs the hotkey's action.
    bool pressTaken(std::uint32_t modifiers, std::uint16_t vk) {
        const int before = presses;
        const std::pair<std::uint32_t, std::uint16_t> keys[] = {
            {Control, 0x11}, {Alt, 0x12}, {Shift, 0x10}, {Win, 0x5B}};
        // The modifiers are held down, the key is tapped, and then they are released, so the
        // desktop sees one combination.
        for (const auto& [flag, key] : keys)
            if (modifiers & flag) desk.press(key);
        desk.tap(vk);
        for (const auto& [flag, key] : keys)
            if (modifiers & flag) desk.release(key);
        // True only when exactly one press reached the callback.
        return presses == before + 1;
    }

    int presses = 0;
    platform::sim::SimDesktop desk;
    platform::ScriptedMessageBoxes boxes;
    FakeControls controls;
    // Declared after the controls it holds a reference to, so it is constructed after them and
    // destroyed before them.
    MainHotkey hotkey{controls};
};

TEST_F(MainHotkeyTest, KeyListAndFixedModifierOrder) {
    ASSERT_EQ(controls.keys.size(), 38u);
    EXPECT_EQ(controls.keys[1].text, u"`");
    EXPECT_EQ(controls.keys[1].code, 192);
    EXPECT_EQ(controls.keys[11].text, u"/");
    EXPECT_EQ(controls.keys[37].code, 90);
    controls.choose("WC", u"K");
    // The text always lists modifiers as Ctrl, Alt, Shift, Win, whatever order they were ticked
    // in.
    EXPECT_EQ(hotkey.GetHotkeyStr(), u"Ctrl+Win+K");
    controls.choose("", u"None");
    EXPECT_EQ(hotkey.GetHotkeyStr(), u"None");
    controls.selected = -1;
    controls.choose("CA", u"");
    // With no key selected, only the modifiers appear, followed by a trailing plus.
    EXPECT_EQ(hotkey.GetHotkeyStr(), u"Ctrl+Alt+");
}

TEST_F(MainHotkeyTest, RefusedCombinationsSayWhyAndPutTheControlsBack) {
    struct Case {
        const char* modifiers;
        const char16_t* key;
        Text message;
    };
    const Case cases[] = {
        {"", u"Q",
         u"You shall not try to set any such solitary character [Alphabet/Numeral/Punctuation] as your "
         u"hotkey "
         u"('Q' being the hotkey tried by you to be set, in this case)."},
        {"S", u"Q",
         u"You shall not try to set any such combination of 'Shift+[Alphabet/Numeral/Punctuation]' as your "
         u"hotkey ('Shift+Q' being the hotkey tried by you to be set, in this case)."},
        {"C", u"None", u"Ctrl+None is not a valid hotkey. Choose some other hotkey."},
    };
    // Each refused case shows exactly one box and leaves the controls, the string, the display and
    // the registered Ctrl+Alt+K as they were.
    for (const Case& c : cases) {
        boxes.shown.clear();
        controls.choose(c.modifiers, c.key);
        hotkey.RegisterMainHotkey();
        ASSERT_EQ(boxes.shown.size(), 1u) << toUtf8(c.key);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        EXPECT_EQ(hotkey.GetHotkeyStr(), u"Ctrl+Alt+K");
        EXPECT_EQ(hotkey.presentHotkeyStr, u"Ctrl+Alt+K");
        EXPECT_EQ(controls.display, u"Your presently active Global hotkey is:\r\nCtrl+Alt+K");
        EXPECT_TRUE(pressTaken(Control | Alt, 'K'));
    }
}

TEST_F(MainHotkeyTest, AcceptedCombinationsReplaceTheHotkey) {
    controls.choose("", u"None");
    // Toggling follows the extras tick: unticked with no extras present, nothing changes; ticked,
    // 22 keys are added, and ticking again adds no second set.
    hotkey.ToggleExtraHotkeyKeys(); // not ticked: nothing to remove
    controls.extras = true;
    hotkey.ToggleExtraHotkeyKeys();
    ASSERT_EQ(controls.keys.size(), 60u);
    hotkey.ToggleExtraHotkeyKeys(); // twice ticked: one set of extras
    ASSERT_EQ(controls.keys.size(), 60u);
    EXPECT_EQ(controls.keys[47].text, u"0");
    EXPECT_EQ(controls.keys[59].code, 123);

    struct Case {
        const char* modifiers;
        const char16_t* key;
        const char16_t* text;
        std::uint32_t flags;
        std::uint16_t vk;
    };
    // A character with Ctrl, Alt or Win, a function key alone or with Shift, and Ctrl+Shift+digit
    // are accepted; each one replaces the previous registration, so the count stays 1.
    const Case cases[] = {
        {"C", u"Q", u"Ctrl+Q", Control, 'Q'},  {"A", u"Q", u"Alt+Q", Alt, 'Q'},
        {"W", u"Q", u"Win+Q", Win, 'Q'},       {"", u"F5", u"F5", 0, 116},
        {"S", u"F5", u"Shift+F5", Shift, 116}, {"CS", u"1", u"Ctrl+Shift+1", Control | Shift, '1'}};
    for (const Case& c : cases) {
        controls.choose(c.modifiers, c.key);
        hotkey.RegisterMainHotkey();
        EXPECT_EQ(hotkey.presentHotkeyStr, c.text);
        EXPECT_EQ(hotkey.registeredHotkeyCount, 1);
        EXPECT_TRUE(pressTaken(c.flags, c.vk)) << toUtf8(c.text);
    }
    // Shift with a digit falls under the Shift rule, so a box is shown and Ctrl+Shift+1 stays in
    // force.
    controls.choose("S", u"5");
    hotkey.RegisterMainHotkey();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(hotkey.presentHotkeyStr, u"Ctrl+Shift+1");
}

TEST_F(MainHotkeyTest, TakenCombinationGetsTheOldHotkeyBack) {
    // The old hotkey is given up before Ctrl+Alt+T is tried, so when that attempt fails the old
    // one must be registered again.
    desk.takeHotkeyElsewhere(Control | Alt, 'T');
    controls.choose("CA", u"T");
    hotkey.RegisterMainHotkey();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(
        boxes.shown[0].text,
        u"Unable to register this hotkey (Ctrl+Alt+T). It is probably already registered - EITHER by your "
        u"operating system OR by some other application.\r\n\r\nHence, choose a different hotkey.");
    // The hotkey given up for the attempt works again, as the display says.
    EXPECT_EQ(hotkey.presentHotkeyStr, u"Ctrl+Alt+K");
    EXPECT_EQ(hotkey.GetHotkeyStr(), u"Ctrl+Alt+K");
    EXPECT_EQ(hotkey.registeredHotkeyCount, 1);
    EXPECT_TRUE(pressTaken(Control | Alt, 'K'));

    // When the old one is taken meanwhile too, there is none, and the controls say so.
    hotkey.unregisterAll();
    // Makes the object believe one hotkey is still registered after unregisterAll.
    hotkey.registeredHotkeyCount = 1; // as if still registered
    // Occupies MainHotkeyId directly with Ctrl+Z; with Ctrl+Alt+K also taken elsewhere, neither
    // the new nor the old hotkey can be registered.
    ASSERT_TRUE(desk.registerHotkey(MainHotkeyId, Control, 'Z', [](int) {}));
    desk.takeHotkeyElsewhere(Control | Alt, 'K');
    controls.choose("CA", u"T");
    hotkey.RegisterMainHotkey();
    EXPECT_EQ(hotkey.presentHotkeyStr, u"None");
    EXPECT_EQ(hotkey.GetHotkeyStr(), u"None");
    EXPECT_EQ(hotkey.registeredHotkeyCount, 0);
}

TEST_F(MainHotkeyTest, NoneAloneTakesTheHotkeyAway) {
    controls.choose("", u"None");
    // "None" with no modifier is not refused: the hotkey is removed with no box, and Ctrl+Alt+K
    // stops working.
    hotkey.RegisterMainHotkey();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(hotkey.presentHotkeyStr, u"None");
    EXPECT_EQ(hotkey.registeredHotkeyCount, 0);
    EXPECT_FALSE(pressTaken(Control | Alt, 'K'));
}

TEST_F(MainHotkeyTest, ExtraKeysStayWhileOneIsTheHotkey) {
    controls.extras = true;
    hotkey.ToggleExtraHotkeyKeys();
    // Indices 38, 47 and 59 lie past the 38 base keys, so each is an extra key.
    for (int index : {38, 47, 59}) {
        controls.selected = index;
        controls.extras = false; // the user unticks
        // Unticking while the selected key is an extra is undone: the call returns false, re-ticks
        // the box, keeps all 60 keys and shows one box each time, three in all.
        EXPECT_FALSE(hotkey.extraKeysBoxClicked());
        EXPECT_TRUE(controls.extras);
        EXPECT_EQ(controls.keys.size(), 60u);
    }
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].text, ExtraKeysInUseMessage);
    controls.choose("", u"T");
    controls.extras = false;
    // Once a base key is selected, unticking removes the extras again.
    EXPECT_TRUE(hotkey.extraKeysBoxClicked());
    EXPECT_EQ(controls.keys.size(), 38u);
}

TEST_F(MainHotkeyTest, SetHotkeyShowsTextsWhoseKeyIsMissing) {
    controls.choose("", u"T");
    // Ctrl and Alt get ticked, but "1" is not among the base keys, so the selection stays on T
    // while the string and the display still show Ctrl+Alt+1.
    hotkey.SetHotkey(u"Ctrl+Alt+1");
    EXPECT_TRUE(controls.boxes[1] && controls.boxes[2] && !controls.boxes[3] && !controls.boxes[4]);
    EXPECT_EQ(controls.keys[std::size_t(controls.selected)].text, u"T");
    EXPECT_EQ(hotkey.presentHotkeyStr, u"Ctrl+Alt+1");
    EXPECT_EQ(controls.display, u"Your presently active Global hotkey is:\r\nCtrl+Alt+1");
}

TEST_F(MainHotkeyTest, StartUpForgetsAHotkeyItCannotRegisterSilently) {
    hotkey.unregisterAll();
    desk.takeHotkeyElsewhere(Control | Alt, 'K');
    hotkey.SetHotkey(u"Ctrl+Alt+K");
    // A stored hotkey that is taken elsewhere is dropped at start-up with no box, and the call
    // returns true.
    EXPECT_TRUE(hotkey.registerAtStartUp());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(hotkey.presentHotkeyStr, u"None");
    EXPECT_EQ(hotkey.GetHotkeyStr(), u"None");
    EXPECT_EQ(controls.display, u"Your presently active Global hotkey is:\r\nNone");

    hotkey.SetHotkey(u"Alt+Q");
    // A stored hotkey that registers gives false and stays in force.
    EXPECT_FALSE(hotkey.registerAtStartUp());
    EXPECT_EQ(hotkey.presentHotkeyStr, u"Alt+Q");
    EXPECT_EQ(hotkey.registeredHotkeyCount, 1);
}

TEST(MainHotkeyElsewhereTest, DesktopWithoutHotkeysKeepsTheStoredHotkeyAndSaysSoOnce) {
    platform::ScriptedMessageBoxes boxes;
    FakeControls controls;
    MainHotkey hotkey{controls};
    // No simulated desktop exists in this test, so global hotkeys are unavailable.
    ASSERT_FALSE(MainHotkey::available());
    hotkey.FillHotkeyCombo();
    hotkey.SetHotkey(u"Ctrl+Alt+K");
    // The stored hotkey is kept and shown even though it is not registered, and one box says so.
    EXPECT_FALSE(hotkey.registerAtStartUp());
    EXPECT_EQ(hotkey.presentHotkeyStr, u"Ctrl+Alt+K");
    EXPECT_EQ(controls.display, u"Global hotkeys are unavailable on this desktop:\r\nCtrl+Alt+K");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, hotkeysUnavailableMessage(u"Ctrl+Alt+K"));
    // A later choice is kept and shown without saying it again.
    controls.choose("A", u"T");
    // The later choice is stored without another box.
    hotkey.RegisterMainHotkey();
    EXPECT_EQ(hotkey.presentHotkeyStr, u"Alt+T");
    EXPECT_EQ(boxes.shown.size(), 1u);
    // A stored combination the rules refuse is still forgotten, silently.
    MainHotkey other{controls};
    other.SetHotkey(u"Q");
    // The rules are applied before availability, so "Q" is dropped silently and the call returns
    // true.
    EXPECT_TRUE(other.registerAtStartUp());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

} // namespace
} // namespace kv::typing
