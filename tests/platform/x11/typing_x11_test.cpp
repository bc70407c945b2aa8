// Global typing on a real X desktop (a private Xvfb server): the user's keys are taken by the
// hooks, typed through the engine of the LFK in use, and reach an application as its script.
#include "platform/x11/x_test_desktop.h"

#include "core/data_folders.h"
#include "engine/fixed_engine_settings.h"
#include "engine/the_engine.h"
#include "platform/event_loop.h"
#include "platform/input_injection.h"
#include "platform/key_names.h"
#include "platform/message_box.h"
#include "support/build_paths.h"
#include "support/temp_program_folder.h"
#include "typing/hook_procedures.h"
#include "typing/notifications.h"
#include "typing/output_primitive.h"
#include "typing/typing_on_off.h"
#include "typing/typing_state.h"
#include "typing/typing_switch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

// After the test framework, whose names Xlib's macros would replace.
#include <X11/X.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace kv::test::x11 {
namespace {

using namespace std::chrono_literals;
using platform::x11::X11Desktop;
using typing::typingState;

const std::string ShippedLfks =
    (kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/").string();

// Typing on and off as the hotkey asks for it: the typing hooks in place of the focal hook.
class HotkeySwitch : public typing::TypingSwitch {
  public:
    void ToggleTypingForRow(long row, long fromFloater) override {
        rows.push_back({row, fromFloater});
        if (typingState().hooks.TypingHookHandle != 0)
            off();
        else
            on();
    }
    long currentlySelectedRow() override { return 1; }
    bool isFloaterRowHidden(long) override { return false; }
    void showNotice(long kind) override { notices.push_back(int(kind)); }

    void on() {
        auto& st = typingState();
        platform::GlobalHooks* hooks = platform::globalHooks();
        if (st.hooks.FocalHookHandle != 0) hooks->unhook(std::exchange(st.hooks.FocalHookHandle, 0));
        st.hooks.TypingHookHandle = hooks->installKeyboardHook(typing::KeyboardHookProc);
        st.hooks.MouseHookHandle = hooks->installMouseHook(typing::MouseHookProc);
    }
    void off() {
        auto& st = typingState();
        platform::GlobalHooks* hooks = platform::globalHooks();
        for (platform::HookHandle* h : {&st.hooks.TypingHookHandle, &st.hooks.MouseHookHandle})
            if (*h != 0) hooks->unhook(std::exchange(*h, 0));
        st.hooks.FocalHookHandle = hooks->installKeyboardHook(typing::FocalHookProc);
    }

    std::vector<std::pair<long, long>> rows;
    std::vector<int> notices;

  private:
    ScopedService<typing::TypingSwitch> installed_{typing::setTypingSwitch, this};
};

class X11TypingTest : public ::testing::Test {
  protected:
    X11TypingTest() {
        engine.options.setEngineSettings(&settings);
        engine.SetTypingLanguage(0);
        engine.InitTransliterator();
        state.SetCurrentLfk(engine::BuiltInTamilLfk);
        typing::SetLfkSelectKey(1, 44);
        typing::PrepareInjectedInputs();
    }
    void SetUp() override {
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        std::string why;
        desktop = X11Desktop::open(server.display(), &why);
        ASSERT_TRUE(desktop) << why;
        client = std::make_unique<XTextClient>(server.display(), "Editor", "Editor");
        user = std::make_unique<XUser>(server.display());
    }
    void TearDown() override {
        user.reset();
        client.reset();
        desktop.reset();
    }

    // The text arrives, and nothing more after it.
    ::testing::AssertionResult arrives(const std::u16string& expected) {
        const bool came = pumpUntil(*desktop, *client, [&] { return client->text == expected; });
        if (came) pumpFor(*desktop, *client, 100ms);
        if (client->text == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the application holds \"" << toUtf8(client->text) << "\"";
    }

    platform::ScriptedMessageBoxes boxes;
    typing::TypingState state;
    ScopedService<typing::TypingState> installedState{typing::setTypingState, &state};
    engine::FixedEngineSettings settings;
    engine::TransliterationEngine engine;
    ScopedService<engine::TransliterationEngine> installedEngine{engine::setTheEngine, &engine};
    HotkeySwitch typingSwitch;
    // The shipped Hindi map LFK copied into `folder` and put in force.
    void useHindiMap(TempProgramFolder& folder) {
        SetTypingDataFolders();
        const std::string lfk = "Hindi-Unicode-KavirelPhonetic";
        folder.writeBytes("Dored Edivuv Edori/koLFKs-txts-xmls/KorvelPlus-" + lfk + ".xml",
                          readFileBytes(ShippedLfks + "KorvelPlus-" + lfk + ".xml"));
        state.SetCurrentLfk(fromUtf8(lfk));
        engine.SetTypingLanguage(1);
        engine.LoadLfkMapXml(fromUtf8(lfk));
    }

    XvfbServer server;
    std::unique_ptr<X11Desktop> desktop;
    std::unique_ptr<XTextClient> client;
    std::unique_ptr<XUser> user;
};

TEST_F(X11TypingTest, BuiltInTamilReachesTheApplicationWithoutALatinLetter) {
    typingSwitch.on();
    user->typeText("vaNakkam ");
    EXPECT_TRUE(arrives(u"\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD "));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(X11TypingTest, HindiMap) {
    TempProgramFolder folder;
    useHindiMap(folder);
    typingSwitch.on();
    user->typeText("namaste ");
    EXPECT_TRUE(arrives(u"\u0928\u092E\u0938\u094D\u0924\u0947 "));
}

// On a French keyboard, written while the program runs: the dead circumflex key types "^" while
// typing is on, as a United States keyboard's "^" does, so the map's "R^i" is its vowel (passed on,
// the application would take the next key into its accent).
TEST_F(X11TypingTest, ADeadKeyTypesItsSignToAMap) {
    ChildProcess layout({"setxkbmap", "-display", server.display(), "-layout", "fr"});
    ASSERT_EQ(layout.wait(), 0);
    pumpFor(*desktop, *client, 300ms);
    TempProgramFolder folder;
    useHindiMap(folder);
    typingSwitch.on();
    user->typeText("R");
    user->tap(XK_dead_circumflex);
    user->typeText("i ");
    EXPECT_TRUE(arrives(u"\u090B "));
}

TEST_F(X11TypingTest, CtrlAReachesTheApplicationAsCtrlA) {
    typingSwitch.on();
    user->typeText("ka");
    user->press(XK_Control_L);
    user->tap(XK_a);
    user->release(XK_Control_L);
    user->typeText("ka");
    EXPECT_TRUE(arrives(u"\u0B95\u0B95"));
    EXPECT_EQ(client->shortcuts, std::vector<std::string>{"Ctrl+a"});
}

// A Shift+Tab typed while the output of the keys before it is on its way waits for that output and
// arrives with Shift held, though the user let Shift go long before.
TEST_F(X11TypingTest, ATabDeferredBehindOutputKeepsItsShift) {
    typingSwitch.on();
    user->typeText("ka");
    user->press(XK_Shift_L);
    user->tap(XK_Tab);
    user->release(XK_Shift_L);
    user->tap(XK_Tab);
    user->typeText("ka");
    EXPECT_TRUE(arrives(u"\u0B95\u0B95"));
    EXPECT_EQ(client->shortcuts, (std::vector<std::string>{"Shift+Tab", "Tab"}));
    EXPECT_FALSE(platform::isKeyDown(platform::vk::Shift));
}

// Each key that breaks a line, typed right after a word whose last letter is still in its parts,
// arrives behind the word, composed, as the key it is (the keypad's Enter, which Tk's text box
// ignores, and the Linefeed key that an auto-typer types a text's line feeds with are no Return).
TEST_F(X11TypingTest, ALineBreakKeyComesBehindTheWordAsItself) {
    typingSwitch.on();
    for (const auto& [keysym, name] : {std::pair{XK_Return, "Return"}, std::pair{XK_KP_Enter, "KP_Enter"},
                                       std::pair{XK_Linefeed, "Linefeed"}}) {
        SCOPED_TRACE(name);
        client->text.clear();
        client->shortcuts.clear();
        user->typeText("ko");
        user->tap(keysym);
        user->typeText("ka");
        EXPECT_TRUE(arrives(u"\u0B95\u0BCA\n\u0B95"));
        EXPECT_EQ(client->shortcuts, std::vector<std::string>{name});
        user->tap(XK_space);
        pumpFor(*desktop, *client, 100ms);
    }
}

// A caret key of the keypad (Num Lock off) typed right after a letter moves the caret behind the
// letter's output, as the other caret keys do.
TEST_F(X11TypingTest, AKeypadCaretKeyComesBehindTheLetterBeforeIt) {
    typingSwitch.on();
    user->typeText("ka");
    user->tap(XK_KP_Left);
    user->typeText("ki");
    EXPECT_TRUE(arrives(u"\u0B95\u0B95\u0BBF"));
    EXPECT_EQ(client->shortcuts, std::vector<std::string>{"KP_Left after 1"});
}

// A letter held with typing on repeats as the keyboard repeats it (the X server's 660 ms, then one
// each 40 ms), each repeat typed as a press of it is. The key is held until repeats have come, not
// for a fixed time: a busy server repeats late, and the test is of what each repeat types.
TEST_F(X11TypingTest, AHeldLetterRepeatsAsItsPressesDo) {
    typingSwitch.on();
    pumpFor(*desktop, *client, 100ms);
    const std::u16string ka = u"\u0B95\u0BCD";
    const auto wholePresses = [&] {
        std::size_t presses = 0;
        while ((presses + 1) * ka.size() <= client->text.size() &&
               client->text.compare(presses * ka.size(), ka.size(), ka) == 0)
            ++presses;
        return presses;
    };
    user->press(XK_k);
    const bool repeated = pumpUntil(
        *desktop, *client, [&] { return wholePresses() >= 8; }, 20s);
    user->release(XK_k);
    pumpFor(*desktop, *client, 300ms);
    EXPECT_TRUE(repeated) << toUtf8(client->text);
    const std::size_t presses = wholePresses();
    EXPECT_EQ(presses * ka.size(), client->text.size()) << toUtf8(client->text);
    EXPECT_GE(presses, 8u) << toUtf8(client->text);
}

// Typing that cannot tell when an application has read the keyboard map (a display without the
// RECORD extension) goes on without waiting for it. (Xvfb cannot leave RECORD out alone: its
// "-extension RECORD" takes XTest away as well.)
class X11TypingWithoutRecordTest : public X11TypingTest {
  protected:
    void SetUp() override {
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        std::string why;
        desktop = X11Desktop::open(server.display(), &why, false);
        ASSERT_TRUE(desktop) << why;
        client = std::make_unique<XTextClient>(server.display(), "Editor", "Editor");
        user = std::make_unique<XUser>(server.display());
    }
};

TEST_F(X11TypingWithoutRecordTest, WordsArriveWhole) {
    typingSwitch.on();
    // Letters enough to give the slots new characters while typing.
    user->typeText("vaNakkam ulagam thamizh ezhuththu nanRi ");
    EXPECT_TRUE(arrives(u"\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD \u0B89\u0BB2\u0B95\u0BAE\u0BCD "
                        u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD \u0B8E\u0BB4\u0BC1\u0BA4\u0BCD\u0BA4\u0BC1 "
                        u"\u0BA8\u0BA9\u0BCD\u0BB1\u0BBF "));
}

TEST_F(X11TypingTest, TypingOffLetsTheKeysThroughUnchanged) {
    typingSwitch.off();
    user->typeText("abc");
    EXPECT_TRUE(arrives(u"abc"));
}

TEST_F(X11TypingTest, EraseAndRetype) {
    typing::SendBackspacesAndText(0, u"\u0B95");
    ASSERT_TRUE(arrives(u"\u0B95"));
    typing::SendBackspacesAndText(1, u"\u0B95\u0BBF");
    EXPECT_TRUE(arrives(u"\u0B95\u0BBF"));
}

TEST_F(X11TypingTest, AHotkeyTakenElsewhereFailsAndAFreeOneTogglesTyping) {
    using namespace platform::hotkey_modifier;
    const auto toggle = [](int) {
        typing::TypingSwitch* s = typing::typingSwitch();
        s->ToggleTypingForRow(s->currentlySelectedRow(), -1);
    };
    user->grabKey(XK_t, ControlMask | Mod1Mask);
    EXPECT_FALSE(platform::globalHotkeys()->registerHotkey(1, Control | Alt, 'T', toggle));
    ASSERT_TRUE(platform::globalHotkeys()->registerHotkey(1, Control | Alt, 'K', toggle));
    typingSwitch.off();
    const auto hotkey = [&] {
        user->press(XK_Control_L);
        user->press(XK_Alt_L);
        user->tap(XK_k);
        user->release(XK_Alt_L);
        user->release(XK_Control_L);
    };
    hotkey();
    ASSERT_TRUE(pumpUntil(*desktop, *client, [&] { return state.hooks.TypingHookHandle != 0; }));
    user->typeText("ka ");
    ASSERT_TRUE(arrives(u"\u0B95 "));
    hotkey();
    ASSERT_TRUE(pumpUntil(*desktop, *client, [&] { return state.hooks.TypingHookHandle == 0; }));
    user->typeText("ka");
    EXPECT_TRUE(arrives(u"\u0B95 ka"));
    EXPECT_EQ(typingSwitch.rows, (std::vector<std::pair<long, long>>{{1, -1}, {1, -1}}));
}

// Home, an arrow key or a click starts a new word: its "n" is the dental NA, as after a space.
TEST_F(X11TypingTest, AResetStartsAWordAsASpaceDoes) {
    typingSwitch.on();
    const std::u16string vanakka = u"\u0BB5\u0BA3\u0B95\u0BCD\u0B95";
    const std::u16string naam = u"\u0BA8\u0BBE\u0BAE\u0BCD ";
    for (const auto& [name, reset] :
         std::vector<std::pair<const char*, std::function<void()>>>{{"space", [&] { user->tap(XK_space); }},
                                                                    {"Home", [&] { user->tap(XK_Home); }},
                                                                    {"Left", [&] { user->tap(XK_Left); }},
                                                                    {"click", [&] { user->click(); }}}) {
        SCOPED_TRACE(name);
        client->text.clear();
        user->typeText("vaNakka");
        ASSERT_TRUE(arrives(vanakka));
        reset();
        user->typeText("naam ");
        EXPECT_TRUE(arrives(vanakka + (name == std::string("space") ? u" " : u"") + naam));
    }
}

// With a map LFK too a reset starts a word: the keys before it are not taken up again.
TEST_F(X11TypingTest, AResetStartsAWordOfAMapLfk) {
    TempProgramFolder folder;
    useHindiMap(folder);
    typingSwitch.on();
    // "k" shows its consonant with the virama held back until the next key.
    user->typeText("k");
    ASSERT_TRUE(arrives(u"\u0915"));
    user->tap(XK_Home);
    user->typeText("a");
    EXPECT_TRUE(arrives(u"\u0915\u0905"));
}

// The focus moves to another window with no key or click (a window manager's Alt+Tab): the keys
// typed there start a word of their own.
TEST_F(X11TypingTest, AFocusChangeStartsANewWord) {
    typingSwitch.on();
    user->typeText("vaNakk");
    ASSERT_TRUE(arrives(u"\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BCD"));
    XTextClient other(server.display(), "Other", "Other");
    user->typeText("u ");
    EXPECT_TRUE(pumpUntil(*desktop, other, [&] { return other.text == u"\u0B89 "; }))
        << "the other window holds \"" << toUtf8(other.text) << "\"";
}

// Without a window manager the focus follows the pointer: moving it into another window starts a
// word there, as a focus change by a window manager does.
TEST_F(X11TypingTest, APointerThatTakesTheFocusToAnotherWindowStartsANewWord) {
    XTextClient other(server.display(), "Other", "Other");
    other.place(10, 300);
    user->focusFollowsPointer();
    user->moveTo(200, 50);
    typingSwitch.on();
    user->typeText("vaNakk");
    ASSERT_TRUE(arrives(u"\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BCD"));
    EXPECT_EQ(desktop->foregroundWindow(), client->window());
    user->moveTo(200, 350);
    user->typeText("u ");
    EXPECT_TRUE(pumpUntil(*desktop, other, [&] { return other.text == u"\u0B89 "; }))
        << "the other window holds \"" << toUtf8(other.text) << "\"";
    EXPECT_EQ(desktop->foregroundWindow(), other.window());
    EXPECT_EQ(client->text, u"\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BCD");
}

// A chord typed by a program lets Ctrl and Alt go before the key: their releases come while the
// hotkey's own grab holds the keyboard, and the letters after it are typed all the same.
TEST_F(X11TypingTest, AFastHotkeyChordLeavesNoModifierHeld) {
    using namespace platform::hotkey_modifier;
    ASSERT_TRUE(platform::globalHotkeys()->registerHotkey(1, Control | Alt, 'K', [](int) {
        typing::TypingSwitch* s = typing::typingSwitch();
        s->ToggleTypingForRow(s->currentlySelectedRow(), -1);
    }));
    typingSwitch.off();
    user->press(XK_Control_L);
    user->press(XK_Alt_L);
    user->press(XK_k);
    user->release(XK_Control_L);
    user->release(XK_Alt_L);
    user->release(XK_k);
    ASSERT_TRUE(pumpUntil(*desktop, *client, [&] { return state.hooks.TypingHookHandle != 0; }));
    pumpFor(*desktop, *client, 50ms);
    EXPECT_FALSE(platform::isKeyDown(platform::vk::Control));
    EXPECT_FALSE(platform::isKeyDown(platform::vk::Alt));
    user->typeText("ka ");
    EXPECT_TRUE(arrives(u"\u0B95 "));
}

// Print Screen then "0" with typing off ends the select sequence: a keypad digit typed later is
// a digit, with typing left off.
TEST_F(X11TypingTest, AKeypadDigitAfterASelectSequenceEndedByZeroIsADigit) {
    state.lfkNumbers.setNumbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 16);
    typingSwitch.off();
    user->tap(XK_Num_Lock);
    pumpFor(*desktop, *client, 50ms);
    // Ended by "0", and by a letter that passed.
    user->tap(XK_Print);
    user->tap(XK_0);
    pumpFor(*desktop, *client, 50ms);
    user->tap(XK_KP_5);
    ASSERT_TRUE(arrives(u"5"));
    user->tap(XK_Print);
    user->typeText("a");
    user->tap(XK_KP_5);
    EXPECT_TRUE(arrives(u"5a5"));
    EXPECT_TRUE(typingSwitch.rows.empty());
    EXPECT_FALSE(state.hooks.typingOn());
}

// Print Screen held by another program (a desktop's screenshot shortcut): Print Screen and a digit
// still choose the LFK, a notice says so once, and once that program lets go the key is ours again.
TEST_F(X11TypingTest, ASelectKeyAnotherProgramHoldsStillSelectsAndIsNoticedOnce) {
    state.lfkNumbers.setNumbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 16);
    typing::SetLfkSelectKey(2, 20);
    auto screenshotTool = std::make_unique<XUser>(server.display());
    screenshotTool->grabKey(XK_Print, 0);
    typingSwitch.off();
    EXPECT_TRUE(platform::globalHooks()->isKeyHeldElsewhere(platform::vk::PrintScreen));
    user->tap(XK_Print);
    user->tap(XK_2);
    ASSERT_TRUE(pumpUntil(*desktop, *client, [&] { return !typingSwitch.rows.empty(); }))
        << "the application holds \"" << toUtf8(client->text) << "\"";
    EXPECT_EQ(typingSwitch.rows, (std::vector<std::pair<long, long>>{{2, 0}}));
    EXPECT_EQ(typingSwitch.notices, std::vector<int>{int(typing::NoticeSelectKeyHeld)});
    EXPECT_EQ(state.lfkNumbers.HeldElsewhereKey, platform::vk::PrintScreen);
    typingSwitch.off();
    user->tap(XK_Print);
    user->tap(XK_3);
    ASSERT_TRUE(pumpUntil(*desktop, *client, [&] { return typingSwitch.rows.size() == 2; }));
    EXPECT_EQ(typingSwitch.notices.size(), 1u);

    // The other program lets go: after the key's next release it is grabbed again.
    screenshotTool.reset();
    typingSwitch.off();
    user->tap(XK_Print);
    EXPECT_TRUE(pumpUntil(*desktop, *client, [&] {
        return !platform::globalHooks()->isKeyHeldElsewhere(platform::vk::PrintScreen);
    }));
    user->tap(XK_4);
    ASSERT_TRUE(pumpUntil(*desktop, *client, [&] { return typingSwitch.rows.size() == 3; }));
    EXPECT_EQ(client->text, u"");
    EXPECT_TRUE(boxes.shown.empty());
}

// After a click the next key is taken on its release, with its press swallowed.
TEST_F(X11TypingTest, AfterAClickTheNextKeyIsTakenOnItsRelease) {
    typingSwitch.on();
    user->click();
    ASSERT_TRUE(pumpUntil(*desktop, *client, [&] { return state.hooks.inClickMode(); }));
    user->press(XK_a);
    pumpFor(*desktop, *client, 150ms);
    EXPECT_EQ(client->text, u"");
    user->release(XK_a);
    EXPECT_TRUE(arrives(u"\u0B85"));
}

// Tasks handed to the event loop, run when the test lets the loop go round.
struct HeldTasks : platform::TaskPoster {
    void post(std::function<void()> task) override { tasks.push_back(std::move(task)); }
    void runAll() {
        auto now = std::exchange(tasks, {});
        for (auto& t : now)
            t();
    }
    std::vector<std::function<void()>> tasks;
    ScopedService<platform::TaskPoster> installed{platform::setTaskPoster, this};
};

// Another program has given a keysym to every key code the keyboard left empty before this one
// starts: no character can be injected. The user's keys go through unchanged, those typed before
// typing is switched off too (none erased), and a notice says why (a notice: a box would take the
// keys typed on).
TEST_F(X11TypingTest, AKeyWhoseOutputTheDesktopRefusesGoesThroughAndTypingIsSwitchedOff) {
    desktop.reset();
    ASSERT_GT(fillSpareKeycodes(server.display()), 0);
    std::string why;
    desktop = X11Desktop::open(server.display(), &why);
    ASSERT_TRUE(desktop) << why;
    ASSERT_EQ(desktop->ringSize(), 0u);

    HeldTasks loop;
    const auto pumpTasks = [&](const std::function<bool()>& done) {
        return pumpUntil(*desktop, *client, [&] {
            loop.runAll();
            return done();
        });
    };
    typingSwitch.on();
    // Typed before the program reads a key: every one is decided on with typing still on.
    user->typeText("vaNakkam ");
    EXPECT_TRUE(pumpTasks([&] { return client->text == u"vaNakkam " && !state.hooks.typingOn(); }))
        << "the application holds \"" << toUtf8(client->text) << "\"";
    EXPECT_FALSE(state.hooks.typingOn());
    EXPECT_EQ(typingSwitch.notices, std::vector<int>{int(typing::NoticeOutputRefused)});
    EXPECT_GE(typing::refusedInjections(), 1u);
    // With typing off the keys go on reaching the application as they are.
    user->typeText("ulagam ");
    EXPECT_TRUE(pumpTasks([&] { return client->text == u"vaNakkam ulagam "; }))
        << "the application holds \"" << toUtf8(client->text) << "\"";
    EXPECT_EQ(typingSwitch.notices.size(), 1u);
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace kv::test::x11
