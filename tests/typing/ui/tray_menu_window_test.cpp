/*
 * Tests the tray icon's menu window (frmTm) and its click handling against MainStandIn, which
 * implements TrayMainWindow with a real QMainWindow and records each command as text. The fixture
 * sets hooking type 2, adds the app icon with its menu to a FakeTray, and shows the main window.
 * TearDown removes the icon and unloads frmTm. Settings chosen in the tests: choice 9 sets what
 * left and middle clicks do. Value 5 sets the double-click action, value 1 a fixed tool number,
 * and value 8 whether Exit asks first.
 */
#include "typing/ui/tray_menu_window.h"

#include "platform/message_box.h"
#include "typing/tool_launcher.h"
#include "typing/tray_icons.h"
#include "typing/typing_on_off.h"
#include "typing/typing_state.h"
#include "typing/ui/notifier_fixture.h"
#include "winkit/forms.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>

namespace kv::typing {
namespace {

// The typing main window as the tray sees it: a plain window and a record of what was asked.
class MainStandIn : public TrayMainWindow {
  public:
    QWidget* window() override { return &main; }
    bool closePromptVisible() override { return promptOpen; }
    // Records "tool n", so tests compare which tool number the tray asked for.
    void openTool(long n) override { calls.push_back(u"tool " + numberText(n)); }
    long topToolIndex() override { return topIndex; }
    bool exitFromTray() override {
        calls.push_back(u"exit");
        return true;
    }
    void showAbout() override { calls.push_back(u"about"); }
    void showSettings() override { calls.push_back(u"settings"); }

    QMainWindow main;
    bool promptOpen = false;
    long topIndex = 0;
    std::vector<Text> calls;

  private:
    // Installed as the tray's main window only while this object lives.
    ScopedService<TrayMainWindow> installed_{setTrayMainWindow, this};
};

class TrayMenuWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        typingState().targets.HookingType = 2;
        AddAppTrayIconWithMenu();
        icon = tray.icons.begin()->first;
        main.main.show();
    }
    void TearDown() override {
        trayIcons().RemoveAppTrayIcon();
        forms::unload<frmTm>();
    }
    platform::FakeTray tray;
    platform::ScriptedMessageBoxes boxes;
    test::MemoryGeneralSettings settings;
    MainStandIn main;
    platform::TrayIconId icon = 0;
};

TEST_F(TrayMenuWindow, SettingNineChoosesWhatTheLeftAndMiddleClicksDo) {
    // Only the leading digit matters; the words after it are not read.
    settings.choices[9] = u"1 - left click starts or stops";
    typingState().targets.HookingType = 1; // typing in one application: Start/Stop only says why not
    tray.leftClick(icon);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Under hooking type 1, Start/Stop shows this message and installs no hook, so the hook handle
    // stays 0.
    EXPECT_EQ(boxes.shown[0].text, SingleApplicationToggleMessage);
    EXPECT_EQ(typingState().hooks.TypingHookHandle, 0u);
    EXPECT_TRUE(main.main.isVisible());
    tray.middleClick(icon); // with "1" the middle click hides or shows
    EXPECT_FALSE(main.main.isVisible());

    settings.choices[9] = u"0";
    tray.leftClick(icon);
    // With "0", the left click hides or shows, so the window hidden by the middle click is shown
    // again.
    EXPECT_TRUE(main.main.isVisible());
    tray.middleClick(icon);
    // With "0", the middle click does Start/Stop, so a second message appears.
    EXPECT_EQ(boxes.shown.size(), 2u);

    settings.choices[9] = u"2";
    tray.leftClick(icon);
    tray.middleClick(icon);
    // Two toggles leave the window visible; neither click shows a message.
    EXPECT_TRUE(main.main.isVisible()); // both clicks hide or show
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(TrayMenuWindow, ADoubleClickRunsTheLeftClickTwiceThenTheDoubleClick) {
    settings.choices[9] = u"0";
    settings.values[5] = 1;
    settings.values[1] = 9;
    std::vector<bool> shown;
    // Wraps the registered handler so the window's visibility is recorded after each message of
    // the double click.
    tray.icons[icon].handler = [&, inner = tray.icons[icon].handler](long m) {
        inner(m);
        shown.push_back(main.main.isVisible());
    };
    tray.doubleClick(icon);
    // The two left-click messages hide and then show the window. The double-click message then
    // opens fixed tool 9, since setting 5 is 1.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true})); // hidden, shown again
    EXPECT_EQ(main.calls, (std::vector<Text>{u"tool 9"}));

    settings.values[5] = 2;
    main.topIndex = 4;
    // Setting 5 = 2 opens the top tool: topIndex 4 gives "tool 5", one above the index.
    tray.doubleClick(icon);
    settings.values[5] = 1;
    settings.values[1] = 0; // no fixed top tool: nothing opens
    tray.doubleClick(icon);
    settings.values[5] = 0;
    tray.doubleClick(icon);
    // Value 1 = 0 with setting 5 = 1, and setting 5 = 0, open nothing.
    EXPECT_EQ(main.calls, (std::vector<Text>{u"tool 9", u"tool 5"}));
}

TEST_F(TrayMenuWindow, WhileThePromptIsOpenEverythingIsIgnored) {
    main.promptOpen = true;
    settings.values[5] = 1;
    settings.values[1] = 9;
    tray.leftClick(icon);
    tray.doubleClick(icon);
    tray.middleClick(icon);
    // Exit from the menu is blocked as well while the close prompt is open.
    forms::instance<frmTm>().mniExit_Click();
    EXPECT_TRUE(main.main.isVisible());
    EXPECT_TRUE(main.calls.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TrayMenuWindow, ExitAsksWhenSettingEightSaysSo) {
    settings.values[8] = 1;
    boxes.answer(platform::MsgResult::No);
    boxes.answer(platform::MsgResult::Cancel);
    // Both No and Cancel stop the exit.
    forms::instance<frmTm>().mniExit_Click();
    forms::instance<frmTm>().mniExit_Click();
    EXPECT_TRUE(main.calls.empty());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, ExitQuestion);
    EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::YesNoCancel);

    settings.values[8] = 0;
    forms::instance<frmTm>().mniExit_Click();
    EXPECT_EQ(main.calls, (std::vector<Text>{u"exit"}));
    // The menu window unloads after exit, though not always at once, so the test waits up to a
    // second.
    EXPECT_TRUE(QTest::qWaitFor([] { return !forms::isLoaded<frmTm>(); }, 1000));
}

TEST_F(TrayMenuWindow, HideShowRestoresAMinimizedWindowAndKeepsAMaximizedOne) {
    frmTm& tm = forms::instance<frmTm>();
    main.main.showMinimized();
    // A minimized window still counts as visible, so Hide hides it.
    tm.mniTrayHide_Click(); // visible (though minimized): hidden
    EXPECT_FALSE(main.main.isVisible());
    tm.mniTrayHide_Click();
    EXPECT_TRUE(main.main.isVisible());
    // Showing again restores a minimized window to normal size.
    EXPECT_FALSE(main.main.isMinimized());

    main.main.showMaximized();
    tm.mniTrayHide_Click();
    tm.mniTrayHide_Click();
    EXPECT_TRUE(main.main.isMaximized());
}

TEST_F(TrayMenuWindow, TheMenuHoldsTheToolsAndItsCommands) {
    frmTm& tm = forms::instance<frmTm>();
    EXPECT_EQ(tm.mniTools[4]->text(), "Neo Transliterator ");
    // Separators sit at indexes 3, 8 and 14 of the tool items.
    for (int sep : {3, 8, 14})
        EXPECT_TRUE(tm.mniTools[std::size_t(sep)]->isSeparator());
    EXPECT_FALSE(tm.mnuTechnical->isVisible());
    // The item's index is passed straight through as the tool number.
    tm.mniTools[15]->trigger();
    tm.mniAbout->trigger();
    tm.mniSettings->trigger();
    tm.mniCloseMenu->trigger(); // only closes the menu
    EXPECT_EQ(main.calls, (std::vector<Text>{u"tool 15", u"about", u"settings"}));
    EXPECT_TRUE(main.main.isVisible());
}

} // namespace
} // namespace kv::typing
