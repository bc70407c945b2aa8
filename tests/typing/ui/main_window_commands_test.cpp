/*
 * Runs the main window's commands against spies for the tool windows, the shell and message boxes.
 * It covers opening tools from the menu and the top-tool list, the help tabs and their links, the
 * clickable pictures and labels, and the Start/Stop command in single-application mode. Each test
 * copies the shipped data into a temporary program folder and closes the typing windows
 * afterwards.
 */
#include "support/close_typing_windows.h"
#include "typing/ui/main_window_commands.h"

#include "app/program_links.h"
#include "lfk/ui/floater_window.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "support/build_paths.h"
#include "support/fresh_tamil_engine.h"
#include "support/temp_program_folder.h"
#include "typing/tool_launcher.h"
#include "typing/typing_on_off.h"
#include "typing/typing_state.h"
#include "typing/ui/notifier_fixture.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

#include <filesystem>
#include <set>

namespace kv::typing {
namespace {

// Records each tool asked for by number and always reports it as shown. The Windows-1252 table is
// recorded as -1252.
class SpyTools : public ToolWindows {
  public:
    bool showTool(long n) override {
        opened.push_back(n);
        return true;
    }
    void showWin1252Table() override { opened.push_back(-1252); }
    std::vector<long> opened;

  private:
    ScopedService<ToolWindows> installed_{setToolWindows, this};
};

class MainWindowCommands : public ::testing::Test, protected test::FreshTamilEngine {
  protected:
    // Copies the shipped data into the temporary folder before any window is built, so the help
    // tabs can load their rich-text files.
    void SetUp() override {
        std::filesystem::copy(kv::test::sourceDir() / "data/Rizu", folder.rizu(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override { test::closeTypingWindows(); }
    // The main window; forms::instance creates it on first use.
    BelovedMirel& main() { return forms::instance<BelovedMirel>(); }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes messages;
    platform::SpyShell shell;
    ProgramLinks links;
    test::MemoryGeneralSettings settings; // after the links: these settings are the ones read
    SpyTools tools;
};

TEST_F(MainWindowCommands, ToolsOpenByNumberAndBecomeTheSelectedTopTool) {
    BelovedMirel& w = main();
    w.mniTools[9]->trigger();
    EXPECT_EQ(tools.opened, (std::vector<long>{9}));
    // Tool 9 sits at list index 8 and becomes the selected top tool, with its name as the button's
    // tooltip.
    EXPECT_EQ(w.cmbTopTools->currentIndex(), 8);
    EXPECT_EQ(w.cmdTopTool->toolTip(), "Fonts Viewer");

    // The separator after the colorizer stands for the tool after it, which opens once.
    w.cmbTopTools->setCurrentIndex(2);
    // Choosing index 2, the separator after the colorizer, opens tool 4, the entry after it, and
    // moves the selection to index 3.
    emit w.cmbTopTools->activated(2);
    EXPECT_EQ(tools.opened, (std::vector<long>{9, 4}));
    EXPECT_EQ(w.cmbTopTools->currentIndex(), 3);
    EXPECT_EQ(w.labwTopTool->text(), "Neo Transliterator ");

    // A fixed top tool (setting 1 = 9) wins whatever the list shows.
    settings.values[1] = 9;
    w.cmdTopTool->click();
    EXPECT_EQ(tools.opened.back(), 9);
    EXPECT_EQ(w.cmdTopTool->toolTip(), "Fonts Viewer");
}

TEST_F(MainWindowCommands, SettingFourTwoHidesTheMainWindowAndClosesTheOthers) {
    BelovedMirel& w = main();
    w.show();
    QWidget other;
    other.show();
    // With setting 4 at 2, opening a tool also hides the main window and any other shown window;
    // the tool itself still opens.
    settings.values[4] = 2;
    mniTools_Click(w.commandControls(), 13);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(tools.opened, (std::vector<long>{13}));
}

TEST_F(MainWindowCommands, TabPagesLoadTheirHelpFilesAndLinksOpenWebAddressesOnly) {
    BelovedMirel& w = main();
    for (int i = 0; i < w.Rovash1->count(); ++i)
        if (w.Rovash1->tabText(i) == "Help") w.Rovash1->setCurrentIndex(i);
    QTextEdit* help = w.rtbEditorHelpEtc[3];
    const QString text = help->toPlainText();
    ASSERT_TRUE(text.contains("towards it."));
    EXPECT_EQ(help->textCursor().position(), text.indexOf("towards it") + 13);

    const int at = int(text.indexOf("https://kavirel.example/kopp.php"));
    // The first call is not the button's release, so only the second one opens the address under
    // the link.
    rtbEditorHelpEtc_LinkEvent(514, help, at, at + 32);
    rtbEditorHelpEtc_LinkEvent(513, help, at, at + 32); // only the button's release counts
    EXPECT_EQ(shell.addresses, (std::vector<Text>{u"https://kavirel.example/kopp.php"}));

    for (int i = 0; i < w.Rovash1->count(); ++i)
        if (w.Rovash1->tabText(i) == "Tools") w.Rovash1->setCurrentIndex(i);
    EXPECT_TRUE(w.rtbEditorHelpEtc[2]->toPlainText().startsWith("Tools of Korvel++"));
}

TEST_F(MainWindowCommands, PicturesAndMottosOpenTheSitesPages) {
    BelovedMirel& w = main();
    // Each picture or label opens one page. Both the logo and the motto label open the motto page,
    // so it appears twice.
    for (widgets::ClickLabel* control : {w.imgDirectTyper[1], w.imgHelp[1], w.picKorvel, w.lblwAnbeSivam[2]})
        emit control->clicked();
    EXPECT_EQ(shell.addresses,
              (std::vector<Text>{u"https://kavirel.example/kopp-direct-typer.php",
                                 u"https://kavirel.example/kopp.php", u"https://kavirel.example/motto",
                                 u"https://kavirel.example/motto"}));
    EXPECT_EQ(w.imgHelp[1]->toolTip(), QStringLiteral("Comprehensive Help"));
}

TEST_F(MainWindowCommands, ClickableLabelsAreTabStopsThatSpaceAndEnterPress) {
    BelovedMirel& w = main();
    w.show();
    w.Rovash1->setCurrentIndex(w.Rovash1->indexOf(w.cmdLfkSettings->parentWidget()));
    // A round of Tab passes each of them.
    std::set<QWidget*> reached;
    w.cmdLfkSettings->setFocus();
    // Capped at 80 Tab presses so the test ends even if focus never comes back round; each widget
    // that takes focus is recorded.
    for (int i = 0; i < 80 && w.focusWidget(); ++i) {
        reached.insert(w.focusWidget());
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* stop : reached)
        EXPECT_FALSE(stop->parentWidget() == w.Rovash1->tabBar() && qobject_cast<QToolButton*>(stop))
            << "the tab strip's scroll arrow";
    for (QWidget* control :
         std::initializer_list<QWidget*>{w.labwLfksShifter, w.imgHelp[1], w.imgDirectTyper[1]})
        EXPECT_TRUE(reached.count(control)) << control->objectName().toStdString();

    w.labwLfksShifter->setFocus();
    // Space on the LFK shifter opens the LFK window.
    QTest::keyClick(w.labwLfksShifter, Qt::Key_Space);
    ASSERT_TRUE(forms::isLoaded<lfk::BelovedMirelGrace>());
    EXPECT_TRUE(forms::instance<lfk::BelovedMirelGrace>().isVisible());
    QTest::keyClick(w.imgHelp[1], Qt::Key_Return);
    // Return and keypad Enter each open one page; the key A on the other picture opens nothing, so
    // two addresses are recorded in all.
    QTest::keyClick(w.labwForTabs[1], Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(w.imgDirectTyper[1], Qt::Key_A); // any other key does nothing
    ASSERT_EQ(shell.addresses.size(), 2u);
    EXPECT_EQ(shell.addresses[0], u"https://kavirel.example/kopp.php");
    EXPECT_TRUE(w.labwForTabs[1]->focusPolicy() & Qt::TabFocus);
}

TEST_F(MainWindowCommands, StartStopInSingleApplicationModeOnlySaysWhy) {
    BelovedMirel& w = main();
    typingState().targets.HookingType = 1;
    w.StartStopGlobalTyping->trigger();
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text, SingleApplicationToggleMessage);
    EXPECT_EQ(typingState().hooks.TypingHookHandle, 0u);
    // Set back to all-applications mode so this test's mode does not stay in the shared typing
    // state.
    typingState().targets.HookingType = 2;
}

} // namespace
} // namespace kv::typing
