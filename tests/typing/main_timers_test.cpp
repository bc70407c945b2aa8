// The typing main window's timers on the simulated desktop: the busy flags, the word processor's
// context around the caret, the outside words window, the floater at the caret, single-application
// suspend and resume, and the second timer's alternation.
#include "core/data_folders.h"
#include "core/twips_cache.h"
#include "core/unreadable_files.h"
#include "core/word_processes.h"
#include "lfk/fake_floater_window.h"
#include "lfk/floater_options.h"
#include "platform/process_list.h"
#include "support/caretless_desktop.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "typing/main_timers.h"
#include "typing_desk.h"
#include "word/docx/docx_fixture.h"
#include "word/hosted_word.h"

namespace kv::typing::test {
namespace {

using kv::test::CaretlessDesktop;

using platform::sim::SimApplication;
using platform::sim::SimDesktop;

// The four UTF-16 units that the document in ContextAroundTheCaret ends with, spelled there in
// UTF-8; tests expect it as the text sent to the words window and as the end of the word's tail.
const Text Kadal = u"\u0B95\u0B9F\u0BB2\u0BCD"; // a Tamil word ending in a consonant with virama

// One recorded placeWindow call. Calls are kept in order so a test can check the first placement's
// position, size and top-most flag.
struct Placement {
    WindowHandle window;
    int x, y, width, height;
    bool topMost;
};

// The main window as the ticks reach it.
class FakeTimerWindows : public TimerWindows {
  public:
    bool mainWindowLoaded() override { return loaded; }
    WindowHandle mainWindow() override { return main; }
    // While failTab is set, this throws the invalid-call failure so that the tick's failure
    // reporting can be driven. Otherwise it returns tab, which tests set to LfksTab or EditorTab.
    int mainTab() override {
        if (failTab) throw FailureError(failure_no::InvalidCall, u"Invalid procedure call or argument");
        return tab;
    }

    // In the failure test, ticks made while this is false add no report.
    bool loaded = true;
    // Starts at 0, which matches no simulated window, until a test points it at an application's
    // window.
    WindowHandle main = 0;
    int tab = 1;
    bool failTab = false;

  private:
    // Installs this fake as the TimerWindows service for as long as the fake lives.
    ScopedService<TimerWindows> installed_{setTimerWindows, this};
};

class FakeOutsideWindows : public OutsideWindows {
  public:
    // Only handles with a title entry count as windows, and handle 0 never does.
    bool isWindow(WindowHandle window) override { return window != 0 && titles.count(window) > 0; }
    // Searches titles in map order, so the lowest handle wins. It returns the first handle whose
    // title matches exactly, or 0 when none does.
    WindowHandle findTopLevelWindow(TextView title) override {
        for (const auto& [window, t] : titles)
            if (t == title) return window;
        return 0;
    }
    void placeWindow(WindowHandle window, int x, int y, int width, int height, bool topMost) override {
        placed.push_back({window, x, y, width, height, topMost});
    }
    // Records only the flag. A test can then tell a top-most change that leaves the window in
    // place apart from a full placement.
    void setTopMost(WindowHandle, bool topMost) override { topMostOnly.push_back(topMost); }
    // Copies the view into a Text so the record outlives the caller's buffer.
    void setWindowText(WindowHandle window, TextView text) override { sent.emplace_back(window, Text(text)); }

    // Seeds which handles exist and what their titles are.
    std::map<WindowHandle, Text> titles;
    std::vector<Placement> placed;
    std::vector<bool> topMostOnly;
    std::vector<std::pair<WindowHandle, Text>> sent;

  private:
    ScopedService<OutsideWindows> installed_{setOutsideWindows, this};
};

// Points the data folder at a temporary program folder and fixes twips per pixel at 15 each way.
// Records the simulated word processor's process as the only one and starts with the editor in
// front. The destructor puts each global back.
class MainTimersTest : public TypingDesk {
  protected:
    MainTimersTest() {
        TypingDataFolder = folder.rizuPath("Dored Edivuv Edori/");
        // With 15 twips per pixel, the data file's 3000 and 1500 twips become the words window's
        // 200 by 100 pixels.
        TwipsPerPixel() = {15, 15};
        WordProcessIds = {std::int32_t(SimDesktop::WordProcess)};
        // Ties the hosted word processor to the simulated application's window.
        word.setWindowId((long long)(wordApp.window.id));
        desk.setForeground(editor.window.id);
        // The floater's independent click switches typing as the floater does, its busy flag
        // raised meanwhile.
        floaterWindow.onIndependentClick = [this] {
            // The flag is raised only around the switch. This mirrors the other busy flags that
            // keep a tick out.
            state.busy.set(Busy::FloaterIndependentClick, true);
            // Flips typing between on (1) and off (0). Two independent clicks therefore leave
            // typing as it was.
            state.hooks.TypingHookHandle = state.hooks.TypingHookHandle != 0 ? 0 : 1;
            state.busy.set(Busy::FloaterIndependentClick, false);
        };
    }
    ~MainTimersTest() override {
        // Runs before the members are destroyed, so the running word processor never points at the
        // destroyed word.
        setRunningWord(previousWord);
        WordProcessIds = savedIds;
        TypingDataFolder = savedFolder;
        TwipsPerPixel() = savedTwips;
    }

    // The word processor's document holds text with the caret at its end (or at caret).
    void document(const std::string& utf8, std::size_t caret = Text::npos) {
        word.adopt(word::DocxDocument::fromBytes(
            word::test::docxWithBody("<w:p>" + word::test::run(utf8) + "</w:p>")));
        const Text text = fromUtf8(utf8);
        // The default caret is the end: "abc" gives 3. The text is converted from UTF-8 first, so
        // the caret counts units and not bytes.
        const std::size_t at = caret == Text::npos ? text.size() : caret;
        word.select(at, at);
        wordApp.caret = at;
        desk.setForeground(wordApp.window.id);
    }
    void writeDataFile(const std::string& name, TextView text) {
        folder.writeBytes("Dored Edivuv Edori/" + name, kv::test::utf16leBytes(Text(text)));
    }
    // Drives the first timer's handler directly, once per call.
    void tick(int times = 1) {
        for (int i = 0; i < times; ++i)
            timers.Timer1_Timer();
    }

    kv::test::TempProgramFolder folder;
    // Member initializers run before the constructor body, so these capture the globals before the
    // body overwrites them.
    Text savedFolder = TypingDataFolder;
    TwipsPerPixelPair savedTwips = TwipsPerPixel();
    std::vector<std::int32_t> savedIds = WordProcessIds;
    SimApplication& wordApp = desk.addWordApplication();
    word::HostedWord word;
    // setRunningWord returns the one it replaces, which the destructor restores. word is declared
    // earlier, so its address is valid here.
    word::HostedWord* previousWord = word::setRunningWord(&word);
    FakeTimerWindows windows;
    lfk::test::FakeFloaterWindow floaterWindow;
    ScopedService<lfk::FloaterWindow> useFloater{lfk::setFloaterWindow, &floaterWindow};
    // Declared last, so it is constructed after every fake above is installed and destroyed before
    // any of them.
    MainTimers timers;
};

TEST_F(MainTimersTest, AnyBusyFlagKeepsTheTickOut) {
    // All four flags are tried one at a time. Each one alone must keep the tick from touching the
    // word context and the floater.
    const Busy flags[] = {Busy::FloaterClick, Busy::FloaterIndependentClick, Busy::Toggle,
                          Busy::KeyProcessing};
    floaterWindow.visible = true;
    floaterWindow.ticked = {lfk::floater_option::FollowTheTyping};
    typingOn();
    for (auto flag : flags) {
        // Reloads a stale "x" before each flag, so a tick that got through would have cleared it.
        state.word.read(u"x");
        {
            const BusyFlags::Scope busy(state.busy, flag);
            tick();
        }
        EXPECT_EQ(state.word.before(), u"x");
        EXPECT_TRUE(floaterWindow.placed.empty());
    }
    // With no flag raised, the same tick clears the stale context, because the editor and not the
    // word processor is in front. It also moves the floater once.
    tick();
    EXPECT_FALSE(state.word.known());
    EXPECT_EQ(floaterWindow.placed.size(), 1u);
}

TEST_F(MainTimersTest, NoWordContextUnlessFastEditingTypingAndTheWordProcessor) {
    document("abc");
    struct Case {
        const char* name;
        bool fastEditing;
        bool typing;
        SimApplication* front;
    };
    // Each case drops exactly one of fast editing, typing, or the word processor in front; the
    // first three drop fast editing. A preloaded "c" must be cleared every time.
    const Case cases[] = {{"fast editing off, Word in front", false, true, &wordApp},
                          {"fast editing off, another application", false, true, &editor},
                          {"fast editing off, typing off", false, false, &wordApp},
                          {"typing off", true, false, &wordApp},
                          {"Word not in front", true, true, &editor}};
    for (const Case& c : cases) {
        state.FastEditingInWord = c.fastEditing;
        state.hooks.TypingHookHandle = c.typing ? 1 : 0;
        desk.setForeground(c.front->window.id);
        state.word.read(u"c");
        tick();
        EXPECT_FALSE(state.word.known()) << c.name;
        EXPECT_EQ(state.word.before(), u"") << c.name;
    }
    // Leaves typing off for the fixture's teardown.
    state.hooks.TypingHookHandle = 0;
}

TEST_F(MainTimersTest, ContextAroundTheCaret) {
    state.FastEditingInWord = true;
    state.hooks.TypingHookHandle = 1;
    document("abc \xE0\xAE\x95\xE0\xAE\x9F\xE0\xAE\xB2\xE0\xAF\x8D");
    tick();
    // The caret is after the last letter, so the letter and its virama, two units, come before it.
    // code holds the consonant alone.
    EXPECT_EQ(state.word.before(), u"\u0BB2\u0BCD"); // the consonant with its virama
    EXPECT_EQ(state.word.code(), 0x0BB2);
    // The tail is six units: the whole Tamil word plus the space and the "c" before it.
    EXPECT_EQ(state.word.tail(), u"c " + Kadal);

    // At the start of the document there is nothing before the caret, and the engine's word ends.
    engine.SetPhoneticBuffer(u"\u0B95");
    ASSERT_FALSE(engine.GetPhoneticBuffer().empty());
    word.select(0, 0);
    // Twice, so the empty context also holds on a tick that follows one that already found it.
    for (int i = 0; i < 2; ++i) {
        tick();
        EXPECT_TRUE(state.word.known());
        EXPECT_EQ(state.word.before(), u"");
        EXPECT_EQ(state.word.tail(), u"");
        EXPECT_EQ(state.word.code(), 0);
        EXPECT_TRUE(engine.GetPhoneticBuffer().empty());
    }
    state.hooks.TypingHookHandle = 0;
}

TEST_F(MainTimersTest, WordsWindowGetsEachTamilWordOnceAtTheCaret) {
    FakeOutsideWindows outside;
    // Handle 4242 is the window found by title. The data file names 4343 as the handle that gets
    // the text.
    outside.titles = {{4242, u"Words"}};
    writeDataFile("inps/!!Love-IS-God.txt", u"x, 4242, 3000, 1500, 4343, Words");
    // Both settings are on: follow the caret, and keep the window top-most.
    writeDataFile("Settings - Words.txt", u"Words\r\n`````At the caret\r\n1\r\n`````Topmost\r\n1\r\n");
    state.FastEditingInWord = true;
    state.hooks.TypingHookHandle = 1;
    document("abc \xE0\xAE\x95\xE0\xAE\x9F\xE0\xAE\xB2\xE0\xAF\x8D");
    // Three ticks send the word only once, because an unchanged word is not sent again. Each tick
    // still places the window, hence three placements.
    tick(3);
    EXPECT_EQ(timers.wordsWindowFound, 1);
    ASSERT_EQ(outside.sent.size(), 1u);
    EXPECT_EQ(outside.sent[0], std::make_pair(WindowHandle(4343), Kadal));
    ASSERT_EQ(outside.placed.size(), 3u);
    const auto caret = desk.caretOf(wordApp.window.id);
    EXPECT_EQ(outside.placed[0].x, caret->x);
    // The window sits 50 pixels below the caret, the same offset the floater uses.
    EXPECT_EQ(outside.placed[0].y, caret->y + 50);
    EXPECT_EQ(outside.placed[0].width, 200);
    EXPECT_EQ(outside.placed[0].height, 100);
    EXPECT_TRUE(outside.placed[0].topMost);

    // A Latin word is never suggested for; a word after a space is empty.
    for (const char* text : {"x abc", "abc ", "1\xE0\xAE\x95"}) {
        document(text);
        tick(3);
    }
    EXPECT_EQ(outside.sent.size(), 1u);
    state.hooks.TypingHookHandle = 0;
}

TEST_F(MainTimersTest, WordsSettingsMissingCountAsOn) {
    // With no settings file yet, the helper counts as on.
    EXPECT_TRUE(IsWordsHelperOn());
    writeDataFile("Settings - Words.txt", u"Words\r\n`````At the caret\r\n0\r\n`````Topmost\r\n0\r\n");
    EXPECT_FALSE(IsWordsHelperOn());
    // Topmost at 1 is enough to keep the helper on even with At the caret at 0.
    writeDataFile("Settings - Words.txt", u"Words\r\n`````At the caret\r\n0\r\n`````Topmost\r\n1\r\n");
    EXPECT_TRUE(IsWordsHelperOn());
    // Cut short at a line break: on, and the file is named.
    forgetUnreadableFiles();
    // The file stops after its first setting, at a line break.
    writeDataFile("Settings - Words.txt", u"Words\r\n`````At the caret\r\n0\r\n");
    EXPECT_TRUE(IsWordsHelperOn());
    const std::vector<Text> noted = takeUnreadableFiles();
    ASSERT_EQ(noted.size(), 1u);
    EXPECT_NE(unreadableFilesMessage(noted).find(u"(it is cut short: it holds 1 of its 2 settings)"),
              Text::npos);
}

TEST_F(MainTimersTest, FloaterFollowsTheCaret) {
    floaterWindow.visible = true;
    editor.setText(u"abcd|");
    typingOn();
    tick();
    // Without FollowTheTyping the floater is not moved. With AlwaysOnTop unticked, the tick still
    // sets top-most off once.
    EXPECT_TRUE(floaterWindow.placed.empty());
    EXPECT_EQ(floaterWindow.topMostOnly, std::vector<bool>{false});

    floaterWindow.ticked = {lfk::floater_option::FollowTheTyping, lfk::floater_option::AlwaysOnTop};
    tick();
    const auto caret = desk.caretOf(editor.window.id);
    ASSERT_EQ(floaterWindow.placed.size(), 1u);
    EXPECT_EQ(floaterWindow.placed[0].x, caret->x);
    // Placed at the caret's x and 50 pixels below its y.
    EXPECT_EQ(floaterWindow.placed[0].y, caret->y + 50);
    EXPECT_TRUE(floaterWindow.placed[0].topMost);

    // Typing off, or the floater hidden: the floater stays.
    floaterWindow.visible = false;
    tick();
    floaterWindow.visible = true;
    // Unhooking on the desktop and zeroing the handle together turn typing off.
    desk.unhook(state.hooks.TypingHookHandle);
    state.hooks.TypingHookHandle = 0;
    tick();
    EXPECT_EQ(floaterWindow.placed.size(), 1u);
}

TEST_F(MainTimersTest, FloaterStaysWhereTheCaretIsUnknown) {
    CaretlessDesktop caretless(desk);
    floaterWindow.visible = true;
    floaterWindow.ticked = {lfk::floater_option::FollowTheTyping};
    editor.setText(u"abcd|");
    typingOn();
    tick();
    EXPECT_TRUE(floaterWindow.placed.empty());
    // With no caret known, the tick neither places the floater nor changes its top-most state. The
    // caret test above did change top-most.
    EXPECT_TRUE(floaterWindow.topMostOnly.empty());
}

// Typing is hooked to one application. The program's main window, floater and notification window,
// the taskbar and an unrelated application are all on the desktop. The editor's text box is the
// target, and typing is on.
class SingleApplication : public MainTimersTest {
  protected:
    SingleApplication() {
        state.targets.HookingType = 1;
        windows.main = mainApp.window.id;
        floaterWindow.ticked = {lfk::floater_option::HookTheTypingWindow};
        state.targets.FloaterWindowHandle = floater.window.id;
        state.targets.NotificationWindowHandle = notice.window.id;
        desk.setForeground(editor.window.id);
        state.targets.TypingTarget = editor.textBox.id;
        state.hooks.TypingHookHandle = 1;
    }
    ~SingleApplication() override { state.hooks.TypingHookHandle = 0; }
    // Brings the application to the front and runs exactly one tick.
    void front(SimApplication& app) {
        desk.setForeground(app.window.id);
        tick();
    }

    SimApplication& mainApp = desk.addApplication(u"ThunderRT6FormDC", u"Korvel++");
    SimApplication& floater = desk.addApplication(u"ThunderRT6FormDC", u"Lfks Floater");
    SimApplication& notice = desk.addApplication(u"ThunderRT6FormDC", u"Korvel++ says");
    SimApplication& taskbar = desk.addApplication(platform::TaskbarWindowClass, u"");
    SimApplication& other = desk.addApplication(u"Other", u"Other");
};

TEST_F(SingleApplication, LeavingTheTargetSuspendsAndComingBackResumes) {
    // On LfksTab the main window counts as one of the program's own windows, so bringing it
    // forward keeps typing on.
    windows.tab = LfksTab;
    for (SimApplication* app : {&floater, &mainApp, &notice, &taskbar, &editor}) {
        front(*app);
        EXPECT_EQ(state.hooks.TypingHookHandle, 1u) << toUtf8(app->window.title);
        EXPECT_FALSE(state.targets.suspended());
    }
    // Only the unrelated application suspends. The toggle remembers it and its focus, the target
    // stays the editor's text box, and it becomes the hook candidate.
    front(other);
    EXPECT_EQ(state.hooks.TypingHookHandle, 0u);
    EXPECT_TRUE(state.targets.suspended());
    EXPECT_EQ(state.targets.lastToggleWindow(), other.window.id);
    EXPECT_EQ(state.targets.lastToggleFocus(), other.textBox.id);
    EXPECT_EQ(state.targets.TypingTarget, editor.textBox.id);
    EXPECT_EQ(state.targets.HookCandidateWindow, other.window.id);

    // Other windows while suspended change nothing; any window of the target's application resumes.
    for (SimApplication* app : {&floater, &notice, &other}) {
        front(*app);
        EXPECT_EQ(state.hooks.TypingHookHandle, 0u);
        EXPECT_TRUE(state.targets.suspended());
    }
    front(editor);
    EXPECT_EQ(state.hooks.TypingHookHandle, 1u);
    EXPECT_FALSE(state.targets.suspended());
    // The fixture's click handler toggles typing, so two independent clicks account for the
    // suspend and the resume.
    EXPECT_EQ(floaterWindow.independentClicks, 2);
    EXPECT_EQ(state.targets.HookCandidateWindow, editor.window.id);
}

TEST_F(SingleApplication, MainWindowOnAnotherTabSuspends) {
    // On EditorTab the main window is not treated as a program window, so bringing it forward
    // suspends.
    windows.tab = EditorTab;
    front(mainApp);
    EXPECT_TRUE(state.targets.suspended());
}

TEST_F(SingleApplication, VanishedTargetStopsTypingForGood) {
    // The target's text box disappears. One tick turns typing off, suspends, and forgets the
    // target.
    editor.textBox.visible = false;
    tick();
    EXPECT_EQ(state.hooks.TypingHookHandle, 0u);
    EXPECT_TRUE(state.targets.suspended());
    EXPECT_EQ(state.targets.TypingTarget, 0u);
    editor.textBox.visible = true;
    // The editor coming back does not resume, because no target is left. The click count shows
    // only the suspend.
    front(editor);
    EXPECT_EQ(state.hooks.TypingHookHandle, 0u);
    EXPECT_EQ(floaterWindow.independentClicks, 1);
}

// Without the single-application setup, the program's own windows keep the current target. Only on
// EditorTab does the main window's text box become the target.
TEST_F(MainTimersTest, AllApplicationsFollowTheFocusedWindow) {
    SimApplication& floater = desk.addApplication(u"ThunderRT6FormDC", u"Lfks Floater");
    SimApplication& mainApp = desk.addApplication(u"ThunderRT6FormDC", u"Korvel++");
    state.targets.FloaterWindowHandle = floater.window.id;
    windows.main = mainApp.window.id;
    desk.setForeground(editor.window.id);
    tick();
    EXPECT_EQ(state.targets.TypingTarget, editor.textBox.id);
    desk.setForeground(floater.window.id);
    tick();
    desk.setForeground(mainApp.window.id);
    tick();
    EXPECT_EQ(state.targets.TypingTarget, editor.textBox.id);
    windows.tab = EditorTab;
    tick();
    EXPECT_EQ(state.targets.TypingTarget, mainApp.textBox.id);
}

// The simulated desktop as X11 serves it: it counts its changes, and the ticks' questions.
class CountingDesktop : public CaretlessDesktop {
  public:
    using CaretlessDesktop::CaretlessDesktop;
    // Counts each question about the foreground window. asked is mutable because the override is
    // const.
    platform::WindowId foregroundWindow() const override {
        ++asked;
        return CaretlessDesktop::foregroundWindow();
    }
    // The tests bump changes to stand for a desktop change notice.
    std::optional<std::uint64_t> changeCount() const override { return changes; }

    mutable int asked = 0;
    std::uint64_t changes = 0;
};

TEST_F(MainTimersTest, TicksAskTheDesktopNothingWhileNothingChanges) {
    CountingDesktop counting(desk);
    SimApplication& mainApp = desk.addApplication(u"ThunderRT6FormDC", u"Korvel++");
    windows.main = mainApp.window.id;
    desk.setForeground(editor.window.id);
    tick();
    EXPECT_EQ(state.targets.TypingTarget, editor.textBox.id);
    // The second tick is part of settling. Counting starts only after it.
    tick(); // what the first tick changed is read once more
    counting.asked = 0;
    tick(20);
    EXPECT_EQ(counting.asked, 0);

    // A window change on the desktop: the next tick follows it.
    desk.setForeground(mainApp.window.id);
    // Both a foreground change and a change count bump. The tab switch lets the main window's text
    // box become the target.
    ++counting.changes;
    windows.tab = EditorTab;
    tick();
    EXPECT_EQ(state.targets.TypingTarget, mainApp.textBox.id);
    // A change in the program alone (another tab) is followed too.
    tick(3);
    // No desktop change is counted here. The tab switch and the reset target alone make the next
    // tick ask.
    windows.tab = LfksTab;
    state.targets.TypingTarget = editor.textBox.id;
    counting.asked = 0;
    tick();
    EXPECT_GT(counting.asked, 0);
    // Typing on with fast editing rests too while the word processor is not in front; with it in
    // front every tick reads its text, which moves without the desktop telling.
    state.FastEditingInWord = true;
    // The editor is in front, so even with typing and fast editing on, the ticks rest after
    // settling.
    typingOn();
    tick(2);
    counting.asked = 0;
    tick(20);
    EXPECT_EQ(counting.asked, 0);
    document("abc");
    ++counting.changes;
    // The word processor comes to the front with a counted change, and the tick marks it active.
    tick();
    ASSERT_TRUE(state.word.WordActiveFlag);
    counting.asked = 0;
    tick(3);
    // From now on each tick asks at least once, so three ticks ask three or more times.
    EXPECT_GE(counting.asked, 3);
    // The caret moves with no counted change, yet the next tick reads the new context.
    word.select(1, 1);
    tick();
    EXPECT_EQ(state.word.before(), u"a");
    // Back in another application: the ticks rest again.
    desk.setForeground(editor.window.id);
    ++counting.changes;
    tick(2);
    counting.asked = 0;
    tick(20);
    EXPECT_EQ(counting.asked, 0);
}

// The second timer walks over every process for the word processor's only when the desktop told
// of a change since its last walk (a new process shows a window).
TEST_F(MainTimersTest, SecondTimerWalksTheProcessesOnlyAfterADesktopChange) {
    CountingDesktop counting(desk);
    // The process list starts with a single process.
    platform::SnapshotProcessList processes{{{4, u"init"}}};
    WordProcessIds = {-1};
    timers.Timer2_Timer();
    processes.entries.push_back({40, u"WINWORD.EXE"});
    // The new process is not found, because no desktop change was counted since the last call.
    timers.Timer2_Timer();
    EXPECT_EQ(WordProcessIds, std::vector<std::int32_t>{-1});
    ++counting.changes;
    // After a counted change, the walk finds process 40 and records it as the only one.
    timers.Timer2_Timer();
    EXPECT_EQ(WordProcessIds, std::vector<std::int32_t>{40});
    // A desktop that cannot tell its changes is walked every time.
    CaretlessDesktop untold(desk);
    processes.entries.pop_back();
    timers.Timer2_Timer();
    EXPECT_EQ(WordProcessIds, std::vector<std::int32_t>{-1});
}

TEST_F(MainTimersTest, LastingFailureReportedOncePerTagUntilATickGoesThrough) {
    SimApplication& mainApp = desk.addApplication(u"ThunderRT6FormDC", u"Korvel++");
    windows.main = mainApp.window.id;
    windows.failTab = true;
    // Three failing ticks in a row give a single report.
    tick(3);
    EXPECT_EQ(reported(), std::vector<Text>{u"DT-tmr1 0 6"});
    windows.failTab = false;
    // One tick that gets through lets the next failure be reported again.
    tick();
    windows.failTab = true;
    tick(2);
    EXPECT_EQ(reported(), (std::vector<Text>{u"DT-tmr1 0 6", u"DT-tmr1 0 6"}));
    // With the main window not loaded, neither of these ticks adds a report.
    windows.loaded = false;
    windows.failTab = false;
    tick();
    windows.failTab = true;
    tick();
    EXPECT_EQ(reported().size(), 2u);
}

TEST_F(MainTimersTest, SecondTimerAlternatesFromTheLoveIsGodSide) {
    timers.verDateCaption = u"    V 1.0.0  March 2024";
    // The first call returns the loveIsGod side and replaces the caption with "A". Later calls
    // alternate, so the caption becomes "V" and the side flips back.
    EXPECT_TRUE(timers.Timer2_Timer().loveIsGod);
    EXPECT_EQ(timers.verDateCaption, u"A");
    EXPECT_FALSE(timers.Timer2_Timer().loveIsGod);
    EXPECT_EQ(timers.verDateCaption, u"V");
    EXPECT_TRUE(timers.Timer2_Timer().loveIsGod);
}

} // namespace
} // namespace kv::typing::test
