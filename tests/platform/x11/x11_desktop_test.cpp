// The X11 desktop services on a private Xvfb server: injected text reaches the focused
// application, the window queries, the hooks' grabs and watches, and global hotkeys.
#include "platform/x11/x_test_desktop.h"

#include "platform/x11/x11_key_names.h"

#include "support/build_paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

// After the test framework, whose names Xlib's macros would replace.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <unistd.h>

namespace kv::test::x11 {
namespace {

using namespace platform;
using platform::x11::X11Desktop;
using namespace std::chrono_literals;

class X11DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        std::string why;
        desktop = X11Desktop::open(server.display(), &why);
        ASSERT_TRUE(desktop) << why;
        client = std::make_unique<XTextClient>(
            server.display(), "KavirelTestClient",
            "\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF\xE0\xAE\xB4\xE0\xAF\x8D - Editor");
        user = std::make_unique<XUser>(server.display());
    }
    void TearDown() override {
        // Every connection closes before the server goes.
        user.reset();
        client.reset();
        desktop.reset();
    }

    bool waitForText(const std::u16string& expected) {
        return pumpUntil(*desktop, *client, [&] { return client->text == expected; });
    }

    XvfbServer server;
    std::unique_ptr<X11Desktop> desktop;
    std::unique_ptr<XTextClient> client;
    std::unique_ptr<XUser> user;
};

std::vector<KeyRecord> typed(std::u16string_view text) {
    std::vector<KeyRecord> records;
    for (char16_t unit : text) {
        records.push_back({0, unit, inject_flag::Unicode});
        records.push_back({0, unit, inject_flag::Unicode | inject_flag::KeyUp});
    }
    return records;
}

TEST_F(X11DesktopTest, InjectedCharactersAndBackspacesReachTheFocusedApplication) {
    auto batch = typed(u"ab\u0B95");
    batch.push_back({vk::Backspace, 0, 0});
    batch.push_back({vk::Backspace, 0, inject_flag::KeyUp});
    const auto rest = typed(u"\u0B95\u0BBF \U0001F642!");
    batch.insert(batch.end(), rest.begin(), rest.end());
    EXPECT_EQ(injectKeys(batch), batch.size());
    EXPECT_TRUE(waitForText(u"ab\u0B95\u0BBF \U0001F642!")) << toUtf8(client->text);
}

// A burst of as many different characters as the ring has key codes, each twice, then as many
// new ones once the application has read the first: each arrives as itself.
TEST_F(X11DesktopTest, BurstsOfDifferentCharactersEachArriveAsThemselves) {
    const std::size_t ring = desktop->ringSize();
    ASSERT_GE(ring, 10u);
    std::u16string first, second;
    for (char16_t c = 0x0B95; first.size() < ring; ++c)
        first += c;
    for (char16_t c = 0x0964; second.size() < ring; ++c)
        second += c;
    for (char16_t unit : first + first)
        injectKeys(typed(std::u16string(1, unit)));
    ASSERT_TRUE(waitForText(first + first)) << toUtf8(client->text);
    injectKeys(typed(second));
    EXPECT_TRUE(waitForText(first + first + second)) << toUtf8(client->text);
}

// The characters the keyboard has no key for however they are placed: none of an alphabet that fits
// beside the keys typed for the user (a legacy font's 120), the last of one larger than the slots.
TEST_F(X11DesktopTest, TheCharactersBeyondTheSlotsAreNamed) {
    std::u32string fits, larger;
    for (char32_t c = 0x00C0; fits.size() < 120; ++c)
        fits += c;
    for (char32_t c = 0x0B80; larger.size() < desktop->ringSize() * 16; ++c)
        larger += c;
    EXPECT_TRUE(desktop->charactersWithoutKey(fits).empty());
    const std::u32string without = desktop->charactersWithoutKey(larger);
    ASSERT_FALSE(without.empty());
    EXPECT_EQ(without, larger.substr(larger.size() - without.size()));
}

// An auto-typer reads the keyboard's group before each of its keys and locks it again after. Had
// it read the group while a group key of ours was down, it would lock our group for good, and the
// program's later characters would be read in other groups. Characters on slots of every group,
// typed while it does so all the time, each arrive as themselves.
TEST_F(X11DesktopTest, AnAutoTyperThatPutsTheGroupBackChangesNoCharacterOfOurs) {
    std::u32string alphabet;
    for (char32_t c = 0x0B80; alphabet.size() < desktop->ringSize() * 8; ++c)
        alphabet += c;
    desktop->prepareCharacters(alphabet);
    const std::u16string word(alphabet.begin(), alphabet.end());
    std::atomic<bool> typing = true;
    std::thread autoTyper([&] {
        while (typing)
            user->lockGroupAroundAKey();
    });
    std::u16string expected;
    for (int i = 0; i < 40; ++i) {
        injectKeys(typed(word));
        expected += word;
    }
    const bool arrived = pumpUntil(*desktop, *client, [&] { return client->text.size() >= expected.size(); });
    typing = false;
    autoTyper.join();
    EXPECT_TRUE(arrived);
    EXPECT_EQ(client->text, expected) << toUtf8(client->text);
}

// Another client writes over a key code of ours while keys of ours wait in the server's queue (the
// keyboard frozen by a grab): the keys on that code are read as its key, and the others as what
// they typed. Each character arrives as itself and in its place: the ring keeps its other codes as
// they were, and the lost ones are typed again behind the rest, with what arrived after them erased
// first.
TEST_F(X11DesktopTest, KeysOfOursInTheQueueOnACodeAnotherClientTakesAreTypedAgainInPlace) {
    std::u32string alphabet = U"\u0B85";
    for (char32_t c = 0x0B95; c <= 0x0BB9; ++c)
        alphabet += c;
    alphabet += U"\u0BBE\u0BBF\u0BC1\u0BC8\u0BCD ";
    desktop->prepareCharacters(alphabet);
    ASSERT_EQ(injectKeys(typed(u"\u0B95\u0B9F ")), 6u);
    ASSERT_TRUE(waitForText(u"\u0B95\u0B9F "));
    // A word whose second letter is on the code taken, and once more later.
    const std::u16string word = u"\u0B85\u0BAE\u0BCD\u0BAE\u0BBE\u0BB5\u0BBF\u0BA9\u0BCD \u0BAE\u0BC8";
    const unsigned taken = user->keycodeOf(platform::x11::keysymOfCodePoint(U'\u0BAE'));
    ASSERT_NE(taken, 0u);
    user->freezeKeyboard();
    injectKeys(typed(word));
    user->remap(taken, XK_F13);
    pumpFor(*desktop, *client, 200ms);
    user->thawKeyboard();
    const std::u16string expected = u"\u0B95\u0B9F " + word;
    EXPECT_TRUE(waitForText(expected)) << toUtf8(client->text);
    pumpFor(*desktop, *client, 200ms);
    EXPECT_EQ(client->text, expected) << toUtf8(client->text);
}

// The first press of a key code just remapped waits for the application with the focus to read the
// keyboard map, and only until it has: an application in a process of its own that reads the map
// as it is told of the change ends each wait, well before its limit.
TEST(X11MapReadWait, AnApplicationThatReadsTheMapEndsTheWait) {
    XvfbServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const std::filesystem::path textFile =
        std::filesystem::temp_directory_path() / ("kavirel-map-read-" + std::to_string(getpid()) + ".txt");
    ChildProcess client(
        {kv::test::builtProgram("kavirel-x11-lookup-client").string(), server.display(), textFile.string()});
    ASSERT_EQ(client.readLine(), "ready");
    std::string why;
    auto desktop = X11Desktop::open(server.display(), &why);
    ASSERT_TRUE(desktop) << why;
    XUser user(server.display());
    const std::u16string letters = u"\u0B95\u0B99\u0B9A";
    for (char16_t c : letters) {
        // Each in its turn the one new character: its slot is written now, its press follows at once.
        desktop->prepareCharacters(std::u32string(1, c));
        ASSERT_EQ(injectKeys(typed(std::u16string(1, c))), 2u);
    }
    const auto [begun, endedByRead] = desktop->mapReadWaits();
    EXPECT_GE(begun, 1u);
    EXPECT_EQ(endedByRead, begun);
    user.tap(XK_Escape);
    ASSERT_EQ(client.readLine(), "written");
    std::ifstream in(textFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(fromUtf8(bytes), letters);
    std::filesystem::remove(textFile);
}

TEST_F(X11DesktopTest, WindowQueries) {
    const WindowId editor = client->window();
    EXPECT_EQ(desktop->foregroundWindow(), editor);
    EXPECT_EQ(desktop->focusWindow(), editor);
    EXPECT_EQ(desktop->windowClass(editor), u"KavirelTestClient");
    EXPECT_EQ(desktop->windowTitle(editor), u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD - Editor");
    EXPECT_TRUE(desktop->isWindowVisible(editor));
    EXPECT_FALSE(desktop->isWindowVisible(client->hiddenWindow()));
    EXPECT_EQ(desktop->windowClient(editor), desktop->windowClient(client->hiddenWindow()));
    EXPECT_NE(desktop->windowClient(editor), 0u);
    EXPECT_FALSE(desktop->caret());
    EXPECT_FALSE(desktop->caretOf(editor));
    EXPECT_EQ(desktop->focusWindowOf(client->hiddenWindow()), editor); // its application's focus
    EXPECT_EQ(desktop->windowProcess(editor), std::uint32_t(getpid()));
    // A window that is gone answers nothing.
    EXPECT_EQ(desktop->windowClass(0x3FFFFFF), u"");
    EXPECT_FALSE(desktop->isWindowVisible(0x3FFFFFF));

    XTextClient other(server.display(), "Other", "Other");
    EXPECT_EQ(desktop->foregroundWindow(), other.window());
    EXPECT_NE(desktop->windowClient(other.window()), desktop->windowClient(editor));
    EXPECT_EQ(desktop->focusWindowOf(editor), editor); // in the background: the window itself
    EXPECT_TRUE(desktop->setForeground(editor));
    EXPECT_EQ(desktop->foregroundWindow(), editor);
    EXPECT_FALSE(desktop->setFocus(client->hiddenWindow())); // not shown: cannot take the focus
}

TEST_F(X11DesktopTest, ADockWindowIsTheTaskbar) {
    XTextClient panel(server.display(), "Panel", "Panel");
    Display* d = XOpenDisplay(server.display().c_str());
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const long dock = long(XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False));
    XChangeProperty(d, Window(panel.window()), type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    XSync(d, False);
    XCloseDisplay(d);
    EXPECT_EQ(desktop->windowClass(panel.window()), TaskbarWindowClass);
}

// What an idle program may rely on to ask the display nothing: the change count stands still while
// nothing happens and moves when a window comes or goes, the focus moves, or a key is pressed.
TEST_F(X11DesktopTest, TheChangeCountMovesWithWindowsFocusAndKeysAndOnlyThen) {
    pumpFor(*desktop, *client, 200ms);
    const auto moved = [&](std::optional<std::uint64_t> before) {
        return pumpUntil(*desktop, *client, [&] { return desktop->changeCount() != before; });
    };
    auto count = desktop->changeCount();
    ASSERT_TRUE(count);
    pumpFor(*desktop, *client, 300ms);
    EXPECT_EQ(desktop->changeCount(), count);

    auto other = std::make_unique<XTextClient>(server.display(), "Other", "Other");
    EXPECT_TRUE(moved(count)) << "a window shown";
    pumpFor(*desktop, *client, 100ms);
    count = desktop->changeCount();
    // Another program moves the focus between two applications (no window manager runs).
    client->focus();
    EXPECT_TRUE(moved(count)) << "the focus moved";
    pumpFor(*desktop, *client, 100ms);
    count = desktop->changeCount();
    other.reset();
    EXPECT_TRUE(moved(count)) << "a window gone";
    pumpFor(*desktop, *client, 100ms);
    count = desktop->changeCount();
    user->tap(XK_a);
    EXPECT_TRUE(moved(count)) << "a key";
    pumpFor(*desktop, *client, 100ms);
    count = desktop->changeCount();
    // Where the focus follows the pointer, the pointer entering another application's window.
    user->moveTo(1, 1);
    pumpFor(*desktop, *client, 100ms);
    count = desktop->changeCount();
    user->moveTo(20, 20);
    EXPECT_TRUE(moved(count)) << "the pointer entered a window";
    pumpFor(*desktop, *client, 100ms);
    count = desktop->changeCount();
    pumpFor(*desktop, *client, 300ms);
    EXPECT_EQ(desktop->changeCount(), count);
}

TEST(X11DesktopOpen, ADisplayThatIsNotThereGivesNoDesktopAndSaysWhy) {
    std::string why;
    EXPECT_FALSE(X11Desktop::open(":987654", &why));
    EXPECT_FALSE(why.empty());
}

struct SeenKey {
    std::uint32_t vk;
    std::uint32_t flags;
    bool shift;
    bool control;
    bool operator==(const SeenKey&) const = default;
};

// A hook that swallows Q typed alone and types "Q!" in its place.
class HookTest : public X11DesktopTest {
  protected:
    void SetUp() override {
        X11DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        hook = desktop->installKeyboardHook([this](int code, int message, const KeyEvent& e) {
            seen.push_back({e.vk, e.flags, isKeyDown(vk::Shift), isKeyDown(vk::Control)});
            (void)message;
            if (e.vk == 'Q' && !(e.flags & (hook_flag::Injected | hook_flag::Up)) &&
                !isKeyDown(vk::Control)) {
                std::this_thread::sleep_for(slowQ);
                injectKeys(typed(u"Q!"));
                return 1L;
            }
            return desktop->callNextKeyboard(hook, code, message, e);
        });
        ASSERT_NE(hook, 0u);
    }

    HookHandle hook = 0;
    std::vector<SeenKey> seen;
    // How long the hook works on a Q.
    std::chrono::milliseconds slowQ{0};
};

TEST_F(HookTest, ASwallowedKeyNeverReachesTheApplicationAndTheHookSeesItsOwnKeysAsInjected) {
    // Keys the user types before the program has answered the last one would come first.
    user->typeText("aq");
    ASSERT_TRUE(waitForText(u"aQ!")) << toUtf8(client->text);
    user->typeText("b");
    ASSERT_TRUE(waitForText(u"aQ!b")) << toUtf8(client->text);
    // The user's keys in order, each press grabbed and each release watched, and the program's
    // own characters, flagged.
    const std::uint32_t up = hook_flag::Up, own = hook_flag::Injected;
    std::vector<SeenKey> users, ours;
    for (const SeenKey& k : seen)
        (k.flags & own ? ours : users).push_back(k);
    const std::vector<SeenKey> userKeys = {{'A', 0, false, false},
                                           {'A', up, false, false},
                                           {'Q', 0, false, false},
                                           {'Q', up, false, false},
                                           {'B', 0, false, false}};
    users.resize(std::min(users.size(), userKeys.size()));
    EXPECT_EQ(users, userKeys);
    const std::vector<SeenKey> ownKeys = {{vk::Packet, own, false, false},
                                          {vk::Packet, own | up, false, false},
                                          {vk::Packet, own, false, false},
                                          {vk::Packet, own | up, false, false}};
    EXPECT_EQ(ours, ownKeys);
}

// The keyboard waits while the hooks decide on a press. A hook that works longer than the
// keyboard's repeat delay (a loaded machine, an LFK chosen) on a key that came while the keyboard
// waited for an earlier one gets its press once, and the key is up once the user let it go.
TEST_F(HookTest, AHookSlowerThanTheRepeatDelayGetsAKeyLetGoOnce) {
    slowQ = 1200ms;
    user->together([&] {
        user->tap(XK_a);
        user->tap(XK_q);
    });
    ASSERT_TRUE(waitForText(u"aQ!")) << toUtf8(client->text);
    pumpFor(*desktop, *client, 500ms);
    EXPECT_EQ(client->text, u"aQ!") << toUtf8(client->text);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), SeenKey{'Q', 0, false, false}), 1);
    EXPECT_FALSE(user->isDown(XK_q));
    slowQ = 0ms;
    user->typeText("bq");
    EXPECT_TRUE(waitForText(u"aQ!bQ!")) << toUtf8(client->text);
}

// A user's hands type on the keyboard, as fast as the program answers: every key reaches the hooks,
// and the program's keys go in through the keyboard the user's came from. The X server tells every
// client of a new keyboard each time the keyboard its events come from changes (each client then
// reads the whole map again): none is told while the user types on one keyboard.
TEST_F(HookTest, KeysTypedOnTheKeyboardBetweenTheProgramsOwnEachReachTheHooks) {
    ASSERT_TRUE(user->typeOnTheKeyboard());
    // The first keys change the keyboard from XTest's, and give the program's characters their key
    // codes (each a change of the map).
    user->typeText("qa");
    ASSERT_TRUE(waitForText(u"Q!a")) << toUtf8(client->text);
    pumpFor(*desktop, *client, 100ms);
    client->keyboardMapNotices = 0;
    std::string keys;
    std::u16string expected;
    for (int i = 0; i < 120; ++i) {
        keys += "qa";
        expected += u"Q!a";
    }
    // At a fast typist's pace, while the program answers.
    std::thread hands([&] {
        for (char c : keys) {
            user->typeText(std::string(1, c));
            std::this_thread::sleep_for(4ms);
        }
    });
    const bool arrived = pumpUntil(
        *desktop, *client, [&] { return client->text == u"Q!a" + expected; }, 10s);
    hands.join();
    EXPECT_TRUE(arrived) << toUtf8(client->text);
    pumpFor(*desktop, *client, 100ms);
    EXPECT_EQ(client->keyboardMapNotices, 0);
}

// A keyboard the user typed on that goes away (unplugged, or taken off the core keyboard): the
// program's keys go in through XTest's keyboard again, and reach the application.
TEST_F(HookTest, TheProgramsKeysReachTheApplicationAfterTheKeyboardTypedOnIsGone) {
    ASSERT_TRUE(user->typeOnTheKeyboard());
    user->typeText("q");
    ASSERT_TRUE(waitForText(u"Q!")) << toUtf8(client->text);
    user->detachTheKeyboard();
    pumpFor(*desktop, *client, 100ms);
    injectKeys(typed(u"xy"));
    EXPECT_TRUE(waitForText(u"Q!xy")) << toUtf8(client->text);
}

TEST_F(HookTest, ShortcutsAndShiftedKeysAreSeenWithTheirModifiers) {
    user->press(XK_Control_L);
    user->tap(XK_q);
    user->release(XK_Control_L);
    user->typeText("A");
    ASSERT_TRUE(waitForText(u"A"));
    EXPECT_EQ(client->shortcuts, std::vector<std::string>{"Ctrl+q"});
    EXPECT_TRUE(std::count(seen.begin(), seen.end(), SeenKey{'Q', 0, false, true}));
    EXPECT_TRUE(std::count(seen.begin(), seen.end(), SeenKey{'A', 0, true, false}));
}

TEST_F(HookTest, CapsLockOnStillGrabsAndUnhookingLetsKeysThrough) {
    user->tap(XK_Caps_Lock);
    user->typeText("q");
    ASSERT_TRUE(waitForText(u"Q!"));
    user->tap(XK_Caps_Lock);
    EXPECT_TRUE(desktop->unhook(hook));
    EXPECT_FALSE(desktop->unhook(hook));
    user->typeText("q");
    EXPECT_TRUE(waitForText(u"Q!q")) << toUtf8(client->text);
}

TEST_F(X11DesktopTest, MouseHookSeesLeftClicks) {
    std::vector<int> messages;
    HookHandle hook = 0;
    hook = desktop->installMouseHook([&](int code, int message, const MouseEvent& e) {
        messages.push_back(message);
        return desktop->callNextMouse(hook, code, message, e);
    });
    user->click();
    EXPECT_TRUE(pumpUntil(*desktop, *client, [&] { return messages.size() == 2; }));
    EXPECT_EQ(messages, (std::vector<int>{hook_message::LeftButtonDown, hook_message::LeftButtonUp}));
}

TEST_F(X11DesktopTest, HotkeysTakenElsewhereFailAndFreeOnesFireInsteadOfReachingTheApplication) {
    user->grabKey(XK_t, ControlMask | Mod1Mask);
    std::vector<int> fired;
    const auto pressed = [&](int id) { fired.push_back(id); };
    EXPECT_FALSE(desktop->registerHotkey(1, hotkey_modifier::Control | hotkey_modifier::Alt, 'T', pressed));
    ASSERT_TRUE(desktop->registerHotkey(1, hotkey_modifier::Control | hotkey_modifier::Alt, 'Y', pressed));
    EXPECT_FALSE(desktop->registerHotkey(1, hotkey_modifier::Win, 'K', pressed)); // the number is in use
    const auto ctrlAlt = [&](unsigned long key) {
        user->press(XK_Control_L);
        user->press(XK_Alt_L);
        user->tap(key);
        user->release(XK_Alt_L);
        user->release(XK_Control_L);
    };
    ctrlAlt(XK_y);
    user->tap(XK_Caps_Lock);
    ctrlAlt(XK_y);
    user->tap(XK_Caps_Lock);
    EXPECT_TRUE(pumpUntil(*desktop, *client, [&] { return fired.size() == 2; }));
    EXPECT_EQ(fired, (std::vector<int>{1, 1}));
    EXPECT_TRUE(desktop->unregisterHotkey(1));
    EXPECT_FALSE(desktop->unregisterHotkey(1));
    ctrlAlt(XK_y);
    EXPECT_TRUE(pumpUntil(*desktop, *client, [&] { return !client->shortcuts.empty(); }));
    EXPECT_EQ(client->shortcuts, std::vector<std::string>{"Ctrl+y"});
    EXPECT_EQ(fired.size(), 2u);
}

} // namespace
} // namespace kv::test::x11
