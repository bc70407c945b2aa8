/*
 * Drives the simulated desktop. SimDesktop holds applications and their windows, keyboard and
 * mouse hooks, a tick counter, posted tasks and hotkeys. Each test types, taps or clicks through
 * it, then reads back the text, caret, hook calls and shortcuts. A key passes through the
 * installed hooks, newest first, and reaches the focused text box only when no hook swallows it.
 * Free functions such as injectKeys, tapKey, tickCount, postTask and desktop() reach the fixture's
 * own desk.
 */
#include "platform/sim/sim_desktop.h"

#include <gtest/gtest.h>

#include <string>

using namespace kv;
using namespace kv::platform;
using namespace kv::platform::sim;

namespace {

// Each test gets a new desk with one application, class "Notepad", whose text box takes the
// typing.
struct SimDesktopTest : ::testing::Test {
    SimDesktop desk;
    SimApplication& editor = desk.addApplication(u"Notepad", u"Untitled - Notepad");
};

// Trace: after "Hi, you!" two Lefts put the caret before "u!". Backspace removes the 'o', and with
// CapsLock on "a" types "A", giving "Hi, yA|u!".
TEST_F(SimDesktopTest, PassedKeysTypeIntoTheFocusedTextBox) {
    desk.typeText("Hi, you!");
    EXPECT_EQ(editor.textWithCaret(), u"Hi, you!|");
    desk.tap(vk::Left);
    desk.tap(vk::Left);
    desk.tap(vk::Backspace);
    desk.tap(vk::CapsLock);
    desk.typeText("a");
    EXPECT_EQ(editor.textWithCaret(), u"Hi, yA|u!");
    // A shortcut reaches the application but types nothing.
    desk.press(vk::LeftControl);
    desk.tap('C');
    desk.release(vk::LeftControl);
    EXPECT_EQ(editor.text, u"Hi, yAu!");
    EXPECT_EQ(editor.shortcuts, std::vector<std::uint16_t>{'C'});
    // Releasing LeftControl also clears the generic Control key.
    EXPECT_FALSE(desk.isKeyDown(vk::Control));
}

// For "axb" each key-down runs hook 2, then hook 1. The 'X' stops at hook 2, so "21" + "2" + "21"
// gives "21221". A second unhook of the same handle fails. With hook 2 gone, 'x' reaches the text.
TEST_F(SimDesktopTest, HooksRunLastInstalledFirstAndMaySwallow) {
    std::u16string seen;
    HookHandle first = 0, second = 0;
    // Each lambda captures its own handle by reference, so callNextKeyboard gets the handle once
    // installKeyboardHook has returned it.
    first = desk.installKeyboardHook([&](int code, int message, const KeyEvent& e) {
        if (message == hook_message::KeyDown) seen += u'1';
        return desk.callNextKeyboard(first, code, message, e);
    });
    second = desk.installKeyboardHook([&](int code, int message, const KeyEvent& e) {
        if (message == hook_message::KeyDown) seen += u'2';
        if (e.vk == 'X') return 1L; // swallowed: the first hook never sees it
        return desk.callNextKeyboard(second, code, message, e);
    });
    desk.typeText("axb");
    EXPECT_EQ(seen, u"21221");
    EXPECT_EQ(editor.text, u"ab");
    EXPECT_TRUE(desk.unhook(second));
    EXPECT_FALSE(desk.unhook(second));
    desk.typeText("x");
    EXPECT_EQ(editor.text, u"abx");
    EXPECT_TRUE(desk.unhook(first));
}

// A hook that swallows a key and injects a replacement: the injected keys come back through the
// hook flagged as injected, after the swallowed key, and are applied to the text.
TEST_F(SimDesktopTest, InjectedBatchComesBackThroughTheHooksThenReachesTheText) {
    // The '|' in the text marks the caret, which is left between "ab" and "c".
    editor.setText(u"ab|c");
    std::vector<KeyEvent> events;
    HookHandle hook = 0;
    hook = desk.installKeyboardHook([&](int code, int message, const KeyEvent& e) {
        events.push_back(e);
        if (!(e.flags & hook_flag::Injected) && e.vk == 'Q') {
            if (!(e.flags & hook_flag::Up)) {
                // Backspace down and up, then the two UTF-16 halves of one emoji sent as Unicode
                // packets, each with its own down and up.
                const KeyRecord batch[] = {{vk::Backspace, 0, 0},
                                           {vk::Backspace, 0, inject_flag::KeyUp},
                                           {0, 0xD83D, inject_flag::Unicode},
                                           {0, 0xD83D, inject_flag::Unicode | inject_flag::KeyUp},
                                           {0, 0xDE42, inject_flag::Unicode},
                                           {0, 0xDE42, inject_flag::Unicode | inject_flag::KeyUp}};
                EXPECT_EQ(injectKeys(batch), 6u);
                EXPECT_EQ(editor.text, u"abc"); // nothing applied while the hook still runs
            }
            // Both the user's Q-down and Q-up are swallowed, and the injected keys are let through
            // to the text.
            return 1L;
        }
        return desk.callNextKeyboard(hook, code, message, e);
    });
    desk.tap('Q');
    // The injected Backspace removes the 'b' before the caret, and the surrogate pair goes in its
    // place.
    EXPECT_EQ(editor.textWithCaret(), u"a\U0001F642|c");
    // Eight events in all: Q-down (0), the six injected keys (1 to 6), then Q-up (7). Event 3 is
    // the first Unicode packet, carrying 0xD83D as its scan code.
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].flags, 0u);
    EXPECT_EQ(events[1].flags, hook_flag::Injected); // injected keys before the user's key-up
    EXPECT_EQ(events[2].flags, hook_flag::Injected | hook_flag::Up);
    EXPECT_EQ(events[3].vk, vk::Packet);
    EXPECT_EQ(events[3].scan, 0xD83Du);
    EXPECT_EQ(events[7].flags, hook_flag::Up);
    // Backspace erases one UTF-16 unit: a surrogate pair takes two.
    EXPECT_EQ(tapKey(vk::Backspace), 2u);
    EXPECT_EQ(editor.text, (Text{u'a', char16_t(0xD83D), u'c'}));
    // With injection refused, tapKey reports no keys sent and the three units stay.
    desk.refuseInjection = true;
    EXPECT_EQ(tapKey(vk::Backspace), 0u);
    EXPECT_EQ(editor.text.size(), 3u);
}

// The application added last takes the foreground. Windows of different applications have
// different clients, and window 0 has client 0.
TEST_F(SimDesktopTest, DesktopClockAndMouse) {
    SimApplication& word = desk.addApplication(u"OpusApp", u"Document1 - Word");
    EXPECT_EQ(desk.foregroundWindow(), word.window.id);
    EXPECT_EQ(desk.windowClass(desktop()->foregroundWindow()), u"OpusApp");
    EXPECT_EQ(desk.windowTitle(editor.window.id), u"Untitled - Notepad");
    EXPECT_NE(desk.windowClient(editor.textBox.id), desk.windowClient(word.window.id));
    EXPECT_EQ(desk.windowClient(0), 0u);
    EXPECT_TRUE(desk.setForeground(editor.window.id));
    // Bringing the Notepad window forward puts the focus on its text box, so "ab" goes there and
    // not to Word.
    EXPECT_EQ(desk.focusWindow(), editor.textBox.id);
    desk.typeText("ab");
    EXPECT_EQ(word.text, u"");
    EXPECT_EQ(desk.caret()->x, 10 + 16);
    EXPECT_TRUE(desk.isWindowVisible(editor.window.id));
    editor.window.visible = false;
    EXPECT_FALSE(desk.isWindowVisible(editor.window.id));

    // 0xFFFFFFF0 + 0x20 = 0x100000010, which in 32 bits leaves 0x10.
    desk.setTick(0xFFFFFFF0u);
    desk.advance(0x20);
    EXPECT_EQ(tickCount(), 0x10u); // wraps like the desktop's counter

    std::vector<int> clicks;
    HookHandle mouse = 0;
    // One click at (5, 6) gives the hook a button-down and a button-up, both at x 5.
    mouse = desk.installMouseHook([&](int code, int message, const MouseEvent& e) {
        clicks.push_back(message);
        EXPECT_EQ(e.x, 5);
        return desk.callNextMouse(mouse, code, message, e);
    });
    desk.click(5, 6);
    EXPECT_EQ(clicks, (std::vector<int>{hook_message::LeftButtonDown, hook_message::LeftButtonUp}));
}

// Work a hook posts to the event loop runs once the user's key has gone through; outside any
// event it runs at once.
TEST_F(SimDesktopTest, PostedWorkRunsAfterTheKey) {
    // A task posted during the key-down of 'a' runs after that key reaches the text, so it sees
    // "a", and then "ab" for 'b'.
    std::vector<Text> seen;
    HookHandle hook = 0;
    hook = desk.installKeyboardHook([&](int code, int message, const KeyEvent& e) {
        if (message == hook_message::KeyDown) postTask([&] { seen.push_back(editor.text); });
        return desk.callNextKeyboard(hook, code, message, e);
    });
    desk.typeText("ab");
    EXPECT_EQ(seen, (std::vector<Text>{u"a", u"ab"}));
    postTask([&] { seen.push_back(u"now"); });
    EXPECT_EQ(seen.back(), u"now");
    // With Win held a key is a shortcut too.
    desk.press(vk::LeftWin);
    desk.tap('E');
    desk.release(vk::LeftWin);
    EXPECT_EQ(editor.text, u"ab");
    EXPECT_EQ(editor.shortcuts, std::vector<std::uint16_t>{'E'});
}

} // namespace

namespace {

// A hotkey already taken elsewhere cannot be registered, nor can a number already in use. Ctrl+T
// reaches Notepad as a shortcut. Ctrl+Alt+T runs only the registered callback with its number 1,
// and a second unregister fails.
TEST_F(SimDesktopTest, ARegisteredHotkeyRunsFromTheEventLoopAndDoesNotReachTheApplication) {
    std::vector<int> pressed;
    desk.takeHotkeyElsewhere(hotkey_modifier::Control, 'T');
    EXPECT_FALSE(
        desk.registerHotkey(1, hotkey_modifier::Control, 'T', [&](int id) { pressed.push_back(id); }));
    ASSERT_TRUE(desk.registerHotkey(1, hotkey_modifier::Control | hotkey_modifier::Alt, 'T',
                                    [&](int id) { pressed.push_back(id); }));
    EXPECT_FALSE(desk.registerHotkey(1, hotkey_modifier::Win, 'K', [](int) {})); // the number is in use
    desk.press(vk::LeftControl);
    desk.tap('T'); // Ctrl alone: not the hotkey
    desk.press(vk::LeftAlt);
    desk.tap('T');
    desk.release(vk::LeftAlt);
    desk.release(vk::LeftControl);
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_EQ(editor.shortcuts, std::vector<std::uint16_t>{'T'});
    EXPECT_TRUE(desk.unregisterHotkey(1));
    EXPECT_FALSE(desk.unregisterHotkey(1));
}

} // namespace
