// Typing on and off on the simulated desktop: the hotkey, the floater's selection, the Start/Stop
// command and the engine chosen for each LFK, with the hooks, the indicator, the menu caption and the
// notices they leave.
#include "core/data_folders.h"
#include "lfk/fake_floater_window.h"
#include "support/build_paths.h"
#include "typing/floater_typing_link.h"
#include "typing/notifications.h"
#include "typing/typing_on_off.h"
#include "typing_desk.h"

#include <functional>
#include <random>

namespace kv::typing::test {
namespace {

using platform::sim::SimApplication;

// Settings are read from a map keyed by setting number; a number not in the map reads as 0, and
// every choice text is empty. The tests pick notice and message behaviour through settings 13, 14,
// 17 and 18. Checking count first keeps a read of an absent number from adding it to the map.
struct FixedSettings : GeneralSettingsAccess {
    long value(long n) override { return values.count(n) ? values[n] : 0; }
    Text choiceText(long) override { return {}; }
    std::map<long, long> values;
};

// The floater with its own selection over a small master list.
class SelectionFloater : public lfk::test::FakeFloaterWindow {
  public:
    // Starts with row 1, the built-in Tamil LFK in `rows`, as the selected row.
    SelectionFloater() { selection.currentlySelectedRow = 1; }
    void CellClick(long row, long column, long button) override { selection.CellClick(row, column, button); }
    long currentlySelectedRow() override { return selection.currentlySelectedRow; }
    bool chosenThroughFloater() override { return selection.lfkSelectedViaFloater; }
    void setChosenThroughFloater(bool c) override { selection.lfkSelectedViaFloater = c; }
    lfk::RowLook look(long row) override { return selection.look(row); }

    // Row 0 is empty, so rows 1 to 3 index straight into the list. `rows.at` throws for any row
    // outside 0 to 3.
    std::vector<Text> rows{u"", Text(engine::BuiltInTamilLfk), u"Hindi-Unicode-KavirelPhonetic",
                           u"Tamil-TSCII-PhoneticTransliteration"};
    FloaterTypingLink link;
    // Members are built in declaration order, so `rows` and `link` already exist when the
    // selection takes the link and the lambda that reads `rows`.
    lfk::FloaterSelection selection{link, [this](long row) { return rows.at(std::size_t(row)); }};

  private:
    ScopedService<lfk::FloaterWindow> installed_{lfk::setFloaterWindow, this};
};

// What the windows were asked to show.
class FakeWindows : public TypingWindows {
  public:
    // Row 2, the Hindi map LFK, gives index 1 and every other row gives 0. After row 2 is chosen,
    // the tests expect typing language 1 and the indicator "imgIndics(1)".
    long lfkIndexOfRow(long row) override { return row == 2 ? 1 : 0; }
    bool closingProcessStarted() override { return closing; }
    bool isFinalizerInFront() override { return finalizerInFront; }
    void setStartStopCaption(TextView c) override { caption = Text(c); }
    void showIndicator(TextView image) override { indicator = Text(image); }
    void removeIndicator() override { indicator.clear(); }
    void showNotification(int kind) override { notices.push_back(kind); }

    bool closing = false;
    bool finalizerInFront = false;
    Text caption;
    Text indicator;
    std::vector<int> notices;

  private:
    ScopedService<TypingWindows> installed_{setTypingWindows, this};
};

// Tasks handed to the event loop, kept until the test runs them.
struct HeldTasks : platform::TaskPoster {
    // Keeps each posted task instead of running it. A test can then check what happened before the
    // event loop comes back, and call `runAll` to act as its return.
    void post(std::function<void()> task) override { tasks.push_back(std::move(task)); }
    // Runs the held tasks in the order they were posted, then empties the list so no task runs
    // twice.
    void runAll() {
        for (auto& t : tasks)
            t();
        tasks.clear();
    }
    std::vector<std::function<void()>> tasks;
    ScopedService<platform::TaskPoster> installed{platform::setTaskPoster, this};
};

class TypingOnOff : public TypingDesk {
  protected:
    // Points the general settings at `settings` and the LFK map folder at the shipped data. It
    // then installs the focal hook, so every test starts with typing off.
    TypingOnOff() {
        setGeneralSettingsAccess(&settings);
        LfkMapFolder = Text(
            fromUtf8((kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/").string()));
        InstallFocalHook();
    }
    // Clears the settings pointer before `settings` is destroyed and puts back the map folder
    // saved at construction, so neither carries into the next test.
    ~TypingOnOff() override {
        setGeneralSettingsAccess(nullptr);
        LfkMapFolder = savedFolder;
    }

    // Typing counts as on exactly while the typing hook handle is non-zero.
    bool on() const { return state.hooks.TypingHookHandle != 0; }
    // The typing and mouse hooks are installed and removed together, and the focal hook is never
    // held alongside the typing hook. `after` names the steps that led here, printed when a check
    // fails.
    void expectInvariants(const std::string& after) const {
        EXPECT_EQ(state.hooks.TypingHookHandle != 0, state.hooks.MouseHookHandle != 0) << after;
        EXPECT_FALSE(state.hooks.TypingHookHandle != 0 && state.hooks.FocalHookHandle != 0) << after;
    }

    // Initialised before the constructor body runs, so it holds the folder as it was before the
    // fixture changed it.
    Text savedFolder = LfkMapFolder;
    FixedSettings settings;
    FakeWindows windows;
    SelectionFloater floater;
    TypingOnOffSwitch onOff;
    // Set after the desk's fake switch, so calls through the switch service reach the real on/off
    // switch `onOff`.
    ScopedService<TypingSwitch> installedSwitch{setTypingSwitch, &onOff};
};

TEST_F(TypingOnOff, HotkeyTwiceSwitchesOnThenOffWithNoticesBySetting) {
    struct Case {
        long setting13;
        std::vector<int> noticesOn, noticesOff;
    };
    // Notices are cleared only at the start of each case, so the off list includes what switching
    // on added. For setting 3, switching on gives {1} and switching off appends 3, giving {1, 3}.
    // For setting 1 the off list stays {1}: switching off added nothing.
    const Case cases[] = {{0, {}, {}}, {1, {1}, {1}}, {2, {}, {3}}, {3, {1}, {1, 3}}};
    for (const Case& c : cases) {
        settings.values[13] = c.setting13;
        windows.notices.clear();
        // Each case ends with a second hotkey press that switches typing off, so the next case
        // starts from off again.
        GlobalHotkeyPressed();
        EXPECT_TRUE(on()) << c.setting13;
        EXPECT_EQ(state.hooks.FocalHookHandle, 0u);
        EXPECT_EQ(windows.caption, StopCaption);
        EXPECT_EQ(windows.indicator, u"imgTamGlobal");
        EXPECT_EQ(windows.notices, c.noticesOn) << c.setting13;
        EXPECT_EQ(state.targets.TypingTarget, editor.textBox.id);
        EXPECT_EQ(floater.look(1), lfk::RowLook::Chosen);
        GlobalHotkeyPressed();
        EXPECT_EQ(floater.look(1), lfk::RowLook::SwitchedOff);
        EXPECT_FALSE(on()) << c.setting13;
        EXPECT_NE(state.hooks.FocalHookHandle, 0u);
        EXPECT_EQ(windows.caption, StartCaption);
        EXPECT_EQ(windows.indicator, u"");
        EXPECT_EQ(windows.notices, c.noticesOff) << c.setting13;
        EXPECT_EQ(state.CurrentLfk(), engine::BuiltInTamilLfk);
    }
    // With the finalizer in front no notice shows.
    windows.notices.clear();
    // Setting 13 is still 3 from the last case, so the empty notice list is due to the finalizer
    // alone.
    windows.finalizerInFront = true;
    GlobalHotkeyPressed();
    GlobalHotkeyPressed();
    EXPECT_TRUE(windows.notices.empty());
    // Both toggles have finished, so neither busy flag may stay set.
    EXPECT_FALSE(state.busy[Busy::Toggle]);
    EXPECT_FALSE(state.busy[Busy::HotkeyToggle]);
    EXPECT_TRUE(reported().empty());
}

// A desktop that takes no character typed for the keys (no key code free for them): every key
// typed before the event loop comes back to switch typing off reaches the application as it is,
// none erased by the output of the keys after it, and a notice (never a box) says why.
TEST_F(TypingOnOff, CharactersTheDesktopRefusesLetEveryKeyThroughAndSwitchTypingOffWithANotice) {
    // Setting 13 is 3, so the typing-off notice is shown.
    settings.values[13] = 3;
    GlobalHotkeyPressed();
    ASSERT_TRUE(on());
    windows.notices.clear();
    // Held only after typing is on, so the switch-off posted while the keys are typed waits in
    // `loop` until `runAll`.
    HeldTasks loop;
    desk.refuseCharacters = true;
    type("vaNakkam ");
    // The refused keys were passed through untouched, and typing is still on here.
    EXPECT_EQ(editor.text, u"vaNakkam ");
    // Runs the posted switch-off, as the event loop would on its return.
    loop.runAll();
    EXPECT_FALSE(on());
    EXPECT_EQ(windows.notices, (std::vector<int>{NoticeTypingOff, NoticeOutputRefused}));
    type("ulagam");
    EXPECT_EQ(editor.text, u"vaNakkam ulagam");
    EXPECT_TRUE(boxes.shown.empty());
}

// A keyboard with too few free key codes for every character of an LFK: a notice says so once for
// each LFK chosen, after the key that chose it.
TEST_F(TypingOnOff, AnLfkWithCharactersTheDesktopHasNoKeyForIsToldOnce) {
    // The tasks from switching on are run and the notices cleared, so only the notices from the
    // row choices below are counted.
    HeldTasks loop;
    GlobalHotkeyPressed();
    loop.runAll();
    windows.notices.clear();
    desk.characterRoom = 20;
    // Some rows are chosen more than once. Running the held tasks after each choice lets each
    // choice's posted work finish before the next one.
    for (long row : {3, 2, 3, 1, 2}) {
        ToggleTypingForRow(row, FromOutsideFloater);
        loop.runAll();
    }
    EXPECT_TRUE(on());
    EXPECT_EQ(std::count(windows.notices.begin(), windows.notices.end(), NoticeCharactersWithoutKey), 3);
    const Notice notice =
        buildNotice(NoticeCharactersWithoutKey, u"Tamil-TSCII-PhoneticTransliteration", u"", u"");
    // The notice text names the LFK it is about.
    EXPECT_NE(notice.text.find(u"Tamil-TSCII-PhoneticTransliteration has"), Text::npos);
}

// The second hotkey press switches typing off, so "ok" reaches the editor untransliterated after
// the Tamil word.
TEST_F(TypingOnOff, TypedKeysFollowTheHotkey) {
    GlobalHotkeyPressed();
    type("vaNakkam ");
    GlobalHotkeyPressed();
    type("ok");
    EXPECT_EQ(editor.text, u"வணக்கம் ok");
}

// Choosing another LFK while typing is on changes the LFK and the engine language but keeps both
// hook handles.
TEST_F(TypingOnOff, SecondLfkWhileOnKeepsTheHooks) {
    GlobalHotkeyPressed();
    const auto typingHook = state.hooks.TypingHookHandle;
    const auto mouseHook = state.hooks.MouseHookHandle;
    ToggleTypingForRow(2, FromOutsideFloater);
    EXPECT_EQ(state.hooks.TypingHookHandle, typingHook);
    EXPECT_EQ(state.hooks.MouseHookHandle, mouseHook);
    EXPECT_EQ(state.CurrentLfk(), u"Hindi-Unicode-KavirelPhonetic");
    EXPECT_EQ(state.PreviousLfk(), engine::BuiltInTamilLfk);
    EXPECT_EQ(engine.GetTypingLanguage(), 1);
    EXPECT_EQ(windows.indicator, u"imgIndics(1)");
    // Chosen through the select keys: the LFK of the digit, typed at once.
    state.lfkNumbers.setNumbers({0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 3);
    desk.tap(44);
    type("1");
    EXPECT_TRUE(on());
    EXPECT_EQ(state.CurrentLfk(), engine::BuiltInTamilLfk);
    type("ka");
    EXPECT_EQ(editor.text, u"\u0B95");
}

TEST_F(TypingOnOff, SingleApplicationModeReappliesInAnotherApplication) {
    // HookingType 1 is the single-application mode.
    state.targets.HookingType = 1;
    settings.values[14] = 3;
    GlobalHotkeyPressed();
    ASSERT_TRUE(on());
    EXPECT_EQ(windows.indicator, u"imgTamSingle");
    EXPECT_EQ(windows.caption, u""); // the caption follows only in all-applications mode
    EXPECT_EQ(windows.notices, (std::vector<int>{1}));
    SimApplication& other = desk.addApplication(u"Other", u"Other");
    // With the targets suspended, a hotkey press in another application keeps typing on. It also
    // moves the last toggle's window and focus to that application.
    state.targets.suspend();
    GlobalHotkeyPressed();
    EXPECT_TRUE(on());
    EXPECT_FALSE(state.targets.suspended());
    EXPECT_EQ(state.targets.lastToggleWindow(), other.window.id);
    EXPECT_EQ(state.targets.lastToggleFocus(), other.textBox.id);
    // Back in the editor, the next hotkey press switches typing off.
    desk.setForeground(editor.window.id);
    GlobalHotkeyPressed();
    EXPECT_FALSE(on());
}

TEST_F(TypingOnOff, StartStopCommand) {
    state.targets.HookingType = 1;
    // In single-application mode the command only shows the message and leaves typing off and the
    // caption empty.
    ToggleGlobalTyping();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              u"If you wish to utilise this facility, then you need to necessarily select the option 'Enable "
              u"typing in all applications'");
    EXPECT_FALSE(on());
    EXPECT_EQ(windows.caption, u"");
    state.targets.HookingType = 2;
    ToggleGlobalTyping();
    EXPECT_TRUE(on());
    EXPECT_EQ(windows.caption, StopCaption);
    ToggleGlobalTyping();
    EXPECT_FALSE(on());
    EXPECT_EQ(windows.caption, StartCaption);
}

TEST_F(TypingOnOff, EngineChosenByLfk) {
    // The legacy-font LFK reads its data file at once and types legacy glyphs.
    ToggleTypingForRow(3, FromOutsideFloater);
    EXPECT_TRUE(state.NuSchemeActive);
    EXPECT_TRUE(IsNuTamilLfk());
    type("ka");
    EXPECT_FALSE(editor.text.empty());
    EXPECT_NE(editor.text, u"\u0B95");
    // The built-in LFK reads no file.
    LfkMapFolder = u"/nonexistent/";
    ToggleTypingForRow(1, FromOutsideFloater);
    EXPECT_FALSE(state.NuSchemeActive);
    editor.setText(u"");
    type("ka");
    EXPECT_EQ(editor.text, u"\u0B95");
    EXPECT_TRUE(boxes.shown.empty());
    LfkMapFolder =
        Text(fromUtf8((kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori/koLFKs-txts-xmls/").string()));
    // A map LFK chosen by a toggle is read once the event loop is back; by StartTypingGlobal at once.
    {
        // While the tasks are held, the Hindi map is not read yet, so the key map has at most one
        // entry. It is filled only once the held tasks run.
        HeldTasks held;
        ToggleTypingForRow(2, FromOutsideFloater);
        EXPECT_LE(engine.lfkMap.MapKeys.size(), 1u);
        held.runAll();
        EXPECT_GT(engine.lfkMap.MapKeys.size(), 1u);
    }
    StopTypingGlobal();
    // Clearing the map shows that StartTypingGlobal reads it again by itself, without any posted
    // task.
    engine.lfkMap = {};
    StartTypingGlobal();
    EXPECT_TRUE(on());
    EXPECT_GT(engine.lfkMap.MapKeys.size(), 1u);
    EXPECT_EQ(windows.indicator, u"imgIndics(1)");
}

TEST_F(TypingOnOff, LegacyFontLfkTests) {
    struct Case {
        const char16_t* lfk;
        bool nu;    // IsNuTamilLfk
        bool start; // the test of StartTypingGlobal
    };
    // The lowercase "TAM" name still counts as legacy font. In the last case the check in
    // StartTypingGlobal turns legacy font on where IsNuTamilLfk says no, so the two tests are
    // checked apart.
    const Case cases[] = {{u"Tamil-TSCII-PhoneticTransliteration", true, true},
                          {u"tamil-TAM-phonetictransliteration", true, true},
                          {u"Tamil-Unicode-KavirelPhonetic", false, false},
                          {u"Tamil-PhoneticTransliteration", false, false},
                          {u"TamilX-Old-PhoneticTransliteration", false, true}};
    for (const Case& c : cases) {
        state.SetCurrentLfk(c.lfk);
        EXPECT_EQ(IsNuTamilLfk(), c.nu) << toUtf8(c.lfk);
        // A folder that does not exist keeps StartTypingGlobal from reading any map file for these
        // LFKs.
        LfkMapFolder = u"/nonexistent/";
        StartTypingGlobal();
        EXPECT_EQ(state.NuSchemeActive, c.start) << toUtf8(c.lfk);
        StopTypingGlobal();
    }
}

TEST_F(TypingOnOff, HookHandlesStayPairedOverAnySequence) {
    SimApplication& other = desk.addApplication(u"Other", u"Other");
    const std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"hotkey", [] { GlobalHotkeyPressed(); }},
        {"row 1", [] { ToggleTypingForRow(1, FromOutsideFloater); }},
        {"row 2", [] { ToggleTypingForRow(2, FromOutsideFloater); }},
        {"floater click", [this] { floater.CellClick(2, 1, 1); }},
        {"hook the window",
         [this] { floater.selection.hookTypingWindow = !floater.selection.hookTypingWindow; }},
        {"start", [] { StartTypingGlobal(); }},
        {"start simple", [] { StartTypingGlobalSimple(); }},
        {"stop", [] { StopTypingGlobal(); }},
        {"command", [] { ToggleGlobalTyping(); }},
        {"single", [this] { state.targets.HookingType = 1; }},
        {"all", [this] { state.targets.HookingType = 2; }},
        {"other in front", [&] { desk.setForeground(other.window.id); }},
        {"editor in front", [this] { desk.setForeground(editor.window.id); }},
    };
    // A fixed seed makes every run replay the same 30 sequences of 40 steps, and `trail` names the
    // steps up to a failure.
    std::mt19937 random(18);
    for (int run = 0; run < 30; ++run) {
        std::string trail;
        for (int step = 0; step < 40; ++step) {
            const auto& [name, op] = ops[random() % ops.size()];
            trail += std::string(name) + ", ";
            op();
            expectInvariants(trail);
            EXPECT_FALSE(state.busy[Busy::Toggle]);
        }
        // Emptied after each run so the record of boxes shown does not grow across runs.
        boxes.shown.clear();
    }
    // With the closing process started, StopTypingGlobal must leave all three hooks removed, the
    // focal hook included.
    windows.closing = true;
    StopTypingGlobal();
    // The three handles OR to zero only when every one of them is zero.
    EXPECT_EQ(state.hooks.TypingHookHandle | state.hooks.MouseHookHandle | state.hooks.FocalHookHandle, 0u);
}

TEST_F(TypingOnOff, HookedAndUnhookedMessages) {
    struct Case {
        long setting, notices;
        bool hooked, unhooked;
    };
    // Settings 17 and 18 get the same value and setting 14 varies. Setting 0 allows neither
    // message and setting 1 allows both. Setting 2 allows the hooked message only with notice
    // setting 1, and the unhooked one with 0 or 2. Setting 5 with notice setting 3 allows only the
    // hooked message.
    const Case cases[] = {{0, 3, false, false}, {1, 0, true, true},  {2, 0, false, true},
                          {2, 1, true, false},  {2, 2, false, true}, {5, 3, true, false}};
    for (const Case& c : cases) {
        settings.values[17] = c.setting;
        settings.values[18] = c.setting;
        settings.values[14] = c.notices;
        EXPECT_EQ(MayShowHookedMessage(), c.hooked) << c.setting << " " << c.notices;
        EXPECT_EQ(MayShowUnhookedMessage(), c.unhooked) << c.setting << " " << c.notices;
    }
}

TEST(IndicatorImage, ByModeAndLanguage) {
    // Mode 2 (all applications) and mode 1 (single) give different image names, and the language
    // number appears inside the name, as for 14 and 3. Language 15 in mode 2 and -1 in mode 1 give
    // the "OL" images.
    EXPECT_EQ(indicatorImage(2, 0), u"imgTamGlobal");
    EXPECT_EQ(indicatorImage(1, 0), u"imgTamSingle");
    EXPECT_EQ(indicatorImage(2, 14), u"imgIndics(14)");
    EXPECT_EQ(indicatorImage(1, 3), u"imgSingles(3)");
    EXPECT_EQ(indicatorImage(2, 15), u"imgOL");
    EXPECT_EQ(indicatorImage(1, -1), u"imgOLSingle");
}

} // namespace
} // namespace kv::typing::test
