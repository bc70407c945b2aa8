// The typing target, the caret and the word processor test on the simulated desktop.
#include "core/word_processes.h"
#include "platform/event_loop.h"
#include "typing/target_windows.h"
#include "typing_desk.h"

namespace kv::typing::test {
namespace {

using platform::sim::SimApplication;
using platform::sim::SimDesktop;

// Saves the recorded word-processor process list and restores it after each test.
class TargetWindows : public TypingDesk {
  protected:
    ~TargetWindows() override { WordProcessIds = savedIds; }
    std::vector<std::int32_t> savedIds = WordProcessIds;
};

// The program's floater and notification windows in front keep the editor's text box as the
// target. Another application's focus replaces it.
TEST_F(TargetWindows, ProgramWindowsInFrontKeepTheTarget) {
    SimApplication& floater = desk.addApplication(u"Floater", u"Lfks Floater");
    SimApplication& notice = desk.addApplication(u"Notice", u"Korvel++ says");
    state.targets.FloaterWindowHandle = floater.window.id;
    state.targets.NotificationWindowHandle = notice.window.id;
    SimApplication& other = desk.addApplication(u"Other", u"Other");
    struct Case {
        const char* name;
        SimApplication* front;
        platform::WindowId expected;
    };
    const Case cases[] = {{"editor", &editor, editor.textBox.id},
                          {"floater", &floater, editor.textBox.id},
                          {"notification", &notice, editor.textBox.id},
                          {"another application", &other, other.textBox.id}};
    for (const Case& c : cases) {
        desk.setForeground(c.front->window.id);
        RememberTypingTarget();
        EXPECT_EQ(state.targets.TypingTarget, c.expected) << c.name;
    }
}

TEST_F(TargetWindows, InvisibleFocusWindow) {
    state.targets.TypingTarget = 77;
    editor.textBox.visible = false;
    // The focus window is hidden, so the plain lookup gives 0, and the target lookup falls back to
    // the stored target 77.
    EXPECT_EQ(GetFocusWindowOf(editor.window.id), 0u);
    EXPECT_EQ(GetTargetFocusWindow(editor.window.id), 77u);
    RememberTypingTarget();
    // An invisible focus does not overwrite the remembered target.
    EXPECT_EQ(state.targets.TypingTarget, 77u);
    editor.textBox.visible = true;
    EXPECT_EQ(GetTargetFocusWindow(editor.window.id), editor.textBox.id);
}

TEST_F(TargetWindows, WordDocumentWindowFocused) {
    SimApplication& word = desk.addWordApplication();
    SimApplication& dialog = desk.addApplication(u"bosa_sdm_msword", u"Find and Replace");
    dialog.process = SimDesktop::WordProcess;
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        SimApplication* front;
        bool expected;
    };
    const std::int32_t wordId = SimDesktop::WordProcess;
    // One matching id in the list is enough. A dialog of the same process is not a document
    // window, and the -1 list records no process.
    const Case cases[] = {{"document focused", {99, wordId}, &word, true},
                          {"another program in front", {wordId}, &editor, false},
                          {"dialog of the Word process", {wordId}, &dialog, false},
                          {"no Word process recorded", {-1}, &word, false}};
    for (const Case& c : cases) {
        WordProcessIds = c.ids;
        desk.setForeground(c.front->window.id);
        // Preset to the opposite value, so each case proves that the check writes the flag.
        state.word.WordActiveFlag = !c.expected;
        EXPECT_EQ(IsMsWordActive(), c.expected) << c.name;
        EXPECT_EQ(state.word.WordActiveFlag, c.expected) << c.name;
    }
}

TEST_F(TargetWindows, CaretAndCandidateWindow) {
    editor.setText(u"abc|");
    const CaretScreenPos pos = GetCaretScreenPos();
    EXPECT_EQ(pos.thread, editor.client);
    EXPECT_GT(pos.x, 0);
    SimApplication& other = desk.addApplication(u"Other", u"Other");
    EXPECT_EQ(GetCaretScreenPosOf(editor.window.id).x, pos.x);
    // Window 0 has no caret, so x stays 0.
    EXPECT_EQ(GetCaretScreenPosOf(0).x, 0); // no caret known: x stays 0
    state.targets.HookCandidateWindow = editor.window.id;
    // Brings the hook candidate to the front and returns its focused text box.
    EXPECT_EQ(ActivateLastWindowGetFocus(), editor.textBox.id);
    EXPECT_EQ(desk.foregroundWindow(), editor.window.id);
    // The toggle now names the other window but keeps the focus it already held.
    state.targets.rememberToggle(other.window.id, state.targets.lastToggleFocus());
    // Between bringing it to the front twice, the window's own events are let through.
    struct CountingLoop : platform::TaskPoster {
        // Runs each posted task at once and only counts event servicing.
        void post(std::function<void()> task) override { task(); }
        void serviceEvents() override { ++serviced; }
        int serviced = 0;
        ScopedService<TaskPoster> installed{platform::setTaskPoster, this};
    } loop;
    RefocusTypingTarget();
    EXPECT_EQ(loop.serviced, 1);
    // Refocusing ends with the remembered toggle window in front and reports nothing.
    EXPECT_EQ(desk.foregroundWindow(), other.window.id);
    EXPECT_EQ(GetWindowClassName(other.window.id), u"Other");
    EXPECT_TRUE(reported().empty());
}

} // namespace
} // namespace kv::typing::test
