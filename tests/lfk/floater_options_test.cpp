// The floater's options: the settings file's ten values, the check handler, hooking and unhooking a
// typing window, and ResetTheScreen, with the typing side and the window as fakes.
#include "core/data_folders.h"
#include "fake_floater_typing.h"
#include "lfk/floater_options.h"
#include "platform/message_box.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kv::lfk {
namespace {

using test::FakeTyping;
namespace opt = floater_option;

const std::string SettingsFile = "Dored Edivuv Edori/Settings - Floater.txt";

// Keeps the last tick and text shown for each option item. hiddenColumns is a set, so hiding a
// column twice still leaves a single entry.
class FakeOptionsWindow : public FloaterOptionsWindow {
  public:
    void showOption(int item, bool ticked, TextView text) override {
        ticks[item] = ticked;
        texts[item] = Text(text);
    }
    void setTopMost(bool on) override { topMost = on; }
    void setColumnHidden(int column, bool hidden) override {
        if (hidden)
            hiddenColumns.insert(column);
        else
            hiddenColumns.erase(column);
    }
    void layOut() override { ++layouts; }
    void showOptionsList(bool shown) override { listShown = shown; }

    std::map<int, bool> ticks;
    std::map<int, Text> texts;
    bool topMost = false;
    std::set<int> hiddenColumns;
    int layouts = 0;
    // Starts true, so a test can see that loading hides the list.
    bool listShown = true;
};

// A settings file of the shipped shape with the given values (fewer values leave keys out).
std::string settingsBytes(const std::vector<const char16_t*>& values) {
    Text t = u"LFKs Floater settings";
    for (std::size_t i = 0; i < values.size(); ++i)
        t += u"\r\n`````Key " + numberText(long(i)) + u"\r\n" + values[i];
    return kv::test::utf16leBytes(t);
}

class FloaterOptionsTest : public ::testing::Test {
  protected:
    // The body runs after every member, folder included, has been constructed.
    FloaterOptionsTest() { SetTypingDataFolders(); }
    void writeSettings(const std::vector<const char16_t*>& values) {
        folder.writeBytes(SettingsFile, settingsBytes(values));
    }
    // The values the file holds now.
    std::vector<Text> saved() const {
        std::vector<Text> values;
        const std::vector<Text> lines =
            splitLines(kv::test::textOfUtf16leBytes(folder.readBytes(SettingsFile)));
        for (std::size_t i = 2; i < lines.size(); i += 2)
            values.push_back(lines[i]);
        return values;
    }
    void fill() { options.FillFloaterOptions(); }

    kv::test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    FakeTyping typing;
    FakeOptionsWindow window;
    // Row n is named "Lfk-n-Layout", the text typing.current holds after a click. Members are
    // built in declaration order, so selection, typing and window exist before options takes them.
    FloaterSelection selection{typing, [](long row) { return u"Lfk-" + numberText(row) + u"-Layout"; }};
    FloaterOptions options{selection, typing, window};
};

TEST_F(FloaterOptionsTest, LoadAppliesTheOptionsWithoutSavingAndOptionSixStartsUnticked) {
    writeSettings({u"1", u"1", u"1", u"0", u"1", u"0", u"1", u"0", u"1", u"0"});
    const std::string before = folder.readBytes(SettingsFile);
    fill();
    // Comparing the raw bytes shows that FillFloaterOptions wrote nothing back to the file.
    EXPECT_EQ(folder.readBytes(SettingsFile), before); // nothing saved while loading
    EXPECT_TRUE(options.ticked(opt::FollowTheTyping));
    EXPECT_TRUE(window.topMost);
    EXPECT_EQ(window.hiddenColumns, (std::set<int>{2, 9, 10}));
    EXPECT_FALSE(options.ticked(opt::HookTheTypingWindow));
    EXPECT_FALSE(selection.hookTypingWindow);
    EXPECT_FALSE(options.ticked(opt::AutoFocusTypingWindow));
    EXPECT_FALSE(selection.autoFocusTypingWindow);
    EXPECT_TRUE(options.ticked(opt::StartWithKorvel));
    EXPECT_FALSE(window.listShown);
    EXPECT_EQ(window.texts[opt::HookTheTypingWindow], u"Hook the Typing Window");
    EXPECT_TRUE(boxes.shown.empty());
    // The next change saves what the user sees: the list still hidden, option 6 as "0".
    options.setOption(opt::HideLanguages, true);
    // The save writes all ten values from the state now held. The fourth value turns to "1" for
    // HideLanguages, the tenth stays "0" because the list is still hidden, and the hook option's
    // "1" from the file becomes "0".
    EXPECT_EQ(saved(), (std::vector<Text>{u"1", u"1", u"1", u"1", u"1", u"0", u"0", u"0", u"1", u"0"}));
}

TEST_F(FloaterOptionsTest, TheTenthValueDecidesWhetherTheListIsShown) {
    // Each case pairs a file with whether the list should be shown after loading it.
    const struct {
        std::vector<const char16_t*> values;
        bool shown;
    } cases[] = {
        {{u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"0", u"0"}, false},
        {{u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"0"}, false},
        {{}, false},
        {{u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"0", u"1"}, true},
        {{u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"0", u"yes"}, true},
    };
    for (const auto& c : cases) {
        writeSettings(c.values);
        // A fresh window and fresh options for each case keep one case's state from reaching the
        // next. The selection and the typing fake are shared.
        FakeOptionsWindow w;
        FloaterOptions o{selection, typing, w};
        o.FillFloaterOptions();
        // Streams the value count, so a failing case can be told apart.
        EXPECT_EQ(w.listShown, c.shown) << c.values.size();
        EXPECT_EQ(o.optionsListShown(), c.shown);
        // Option 7 keeps its default where the file has no value for it.
        EXPECT_TRUE(o.ticked(opt::AutoFocusTypingWindow));
    }
}

TEST_F(FloaterOptionsTest, AMissingFileLeavesTheDefaultsWithTheListHidden) {
    fill();
    // With no file, AutoFocusTypingWindow is the only option ticked.
    for (int i = 0; i < opt::Count; ++i)
        EXPECT_EQ(options.ticked(i), i == opt::AutoFocusTypingWindow) << i;
    EXPECT_FALSE(window.listShown);
}

TEST_F(FloaterOptionsTest, ShowHideSavesTheUsersChoiceAndOptionsSaveTheirTicks) {
    writeSettings({u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"0", u"1"});
    fill();
    // The file's tenth value "1" showed the list, so the first click hides it and saves "0". The
    // second click shows it again and saves "1".
    options.mnuShowHide_Click();
    EXPECT_FALSE(window.listShown);
    EXPECT_EQ(window.layouts, 2);
    EXPECT_EQ(saved().back(), u"0");
    options.mnuShowHide_Click();
    EXPECT_EQ(saved().back(), u"1");
    options.setOption(opt::HideHotkeysInfo, true);
    EXPECT_EQ(window.hiddenColumns, (std::set<int>{9, 10}));
    options.setOption(opt::HideHotkeysInfo, false);
    EXPECT_TRUE(window.hiddenColumns.empty());
    options.setOption(opt::AlwaysOnTop, true);
    options.setOption(opt::AutoFocusTypingWindow, false);
    EXPECT_FALSE(selection.autoFocusTypingWindow);
    // AlwaysOnTop's value is now "1", AutoFocusTypingWindow's has turned to "0", HideHotkeysInfo's
    // is back to "0", and the tenth value is "1" from the second show/hide click.
    EXPECT_EQ(saved(), (std::vector<Text>{u"0", u"1", u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1"}));
    // Quiet changes run nothing.
    options.optionsChangingQuietly = true;
    options.setOption(opt::AlwaysOnTop, false);
    // topMost keeps the true set by the earlier AlwaysOnTop change, so the quiet change did not
    // reach the window.
    EXPECT_TRUE(window.topMost);
}

TEST_F(FloaterOptionsTest, HookingOutsideSingleApplicationModeOrWithoutACandidateIsRefused) {
    writeSettings({u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"0", u"1"});
    fill();
    // All applications, typing on: refused, not saved.
    typing.on = true;
    options.setOption(opt::HookTheTypingWindow, true);
    EXPECT_FALSE(options.ticked(opt::HookTheTypingWindow));
    EXPECT_FALSE(window.ticks[opt::HookTheTypingWindow]);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"This option is to be used only when you have chosen 'Enable typing in "
                                   u"that application alone' in Korvel++'s opening screen.");
    EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::None);
    // Single application, typing off, no window to hook.
    typing.on = false;
    typing.single = true;
    // The candidate is still 0, so no window can be hooked. No row is toggled and the option stays
    // unticked.
    options.setOption(opt::HookTheTypingWindow, true);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, u"Unable to find any suitable window to hook");
    EXPECT_FALSE(options.ticked(opt::HookTheTypingWindow));
    EXPECT_TRUE(typing.toggled.empty());
    // Single application with typing on: saved and the typed-in window brought forward, nothing more.
    typing.on = true;
    // With typing already on, the typed-in window is brought forward, no further box appears and
    // the saved hook value stays "0".
    options.setOption(opt::HookTheTypingWindow, true);
    EXPECT_EQ(typing.targetBroughtToFront, 1);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(saved()[opt::HookTheTypingWindow], u"0");
}

TEST_F(FloaterOptionsTest, HookingAWindowStartsTypingAndUnhookingStopsIt) {
    writeSettings({u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"0", u"1"});
    fill();
    typing.single = true;
    // The first click turns typing on for row 2 and the second, on the same layout, turns it off.
    // Together they use up the two selections that single mode lets through while unhooked.
    selection.CellClick(2, 1, 1); // the start-up selections pass the gate
    selection.CellClick(2, 1, 1);
    EXPECT_FALSE(typing.on);
    typing.candidate = 40;
    // With candidate 40, activateLastWindowGetFocus makes the front window 40 and the typing
    // target 41, as checked below.
    options.setOption(opt::HookTheTypingWindow, true);
    EXPECT_EQ(typing.mainWindowMinimized, 1);
    EXPECT_EQ(typing.front, 40u);
    EXPECT_EQ(typing.target, 41u);
    EXPECT_EQ(window.texts[opt::HookTheTypingWindow], u"Typing Window Hooked");
    EXPECT_TRUE(typing.on);
    // Hooking turned typing on, and the row selected last is painted as chosen.
    EXPECT_EQ(selection.look(2), RowLook::Chosen);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              u"Window having the following title has been hooked for your further focused "
              u"typing: \r\n--\r\nNotes - Editor\r\n--");
    EXPECT_EQ(boxes.shown[0].icon, platform::MsgIcon::Information);
    // The hook option is saved as "0" even while it is ticked.
    EXPECT_EQ(saved()[opt::HookTheTypingWindow], u"0");
    // Hooked, a click chooses another row.
    selection.CellClick(3, 1, 1);
    EXPECT_EQ(selection.currentlySelectedRow, 3);

    // Turning the unhook notice off means unhooking should add no box.
    typing.unhookedNotice = false;
    options.setOption(opt::HookTheTypingWindow, false);
    EXPECT_FALSE(typing.on);
    EXPECT_EQ(selection.look(3), RowLook::SwitchedOff);
    EXPECT_FALSE(selection.hookTypingWindow);
    EXPECT_EQ(window.texts[opt::HookTheTypingWindow], u"Hook the Typing Window");
    EXPECT_EQ(boxes.shown.size(), 1u); // no unhook notice
    // Unhooking leaves the hook candidate as it was.
    EXPECT_EQ(typing.candidate, 40u);
    // Not hooked any more: clicks choose nothing.
    selection.CellClick(4, 1, 1);
    EXPECT_EQ(selection.currentlySelectedRow, 3);
}

TEST_F(FloaterOptionsTest, UnhookNoticeAndResetTheScreen) {
    writeSettings({u"0", u"0", u"0", u"0", u"0", u"0", u"0", u"1", u"0", u"1"});
    fill();
    typing.single = true;
    typing.candidate = 7;
    // Both notices are left on, so hooking and then unhooking each show a box.
    options.setOption(opt::HookTheTypingWindow, true);
    options.setOption(opt::HookTheTypingWindow, false);
    ASSERT_EQ(boxes.shown.size(), 2u); // the hooked notice, then the unhooked one
    EXPECT_EQ(boxes.shown.back().text,
              u"The window in which you were doing focused typing earlier has been unhooked, via the window "
              u"having the following title:\r\n--\r\nNotes - Editor\r\n--");

    typing.hookedNotice = false;
    options.setOption(opt::HookTheTypingWindow, true);
    EXPECT_TRUE(options.ticked(opt::HookTheTypingWindow));
    // ResetTheScreen unticks the hook option, restores its text and clears the typing target back
    // to 0.
    options.ResetTheScreen();
    EXPECT_FALSE(options.ticked(opt::HookTheTypingWindow));
    EXPECT_FALSE(window.ticks[opt::HookTheTypingWindow]);
    EXPECT_EQ(window.texts[opt::HookTheTypingWindow], u"Hook the Typing Window");
    EXPECT_EQ(typing.target, 0u);
}

} // namespace
} // namespace kv::lfk
