/*
 * Exercises the typing main window, BelovedMirel, against a fixture that builds a temporary
 * program folder from the shipped data plus its own settings files, and installs a scripted close
 * prompt, a fake floater, a fresh engine and the typing state as services before the program's
 * links. Each test creates the window through forms::instance, which reads Settings.txt at that
 * moment, so a test rewrites the settings first and then asks for the window. The tests cover
 * reading and writing settings, hotkey registration, the start-up choices, the close and exit
 * paths, timers, tab dragging and grid clicks. TearDown closes the typing windows while every
 * service is still installed.
 */
#include "app/program_links.h"
#include "base/service_slot.h"
#include "core/app_info.h"
#include "core/data_folders.h"
#include "core/unreadable_files.h"
#include "engine/the_engine.h"
#include "lfk/fake_floater_window.h"
#include "lfk/floater_options.h"
#include "lfk/ui/finalizer_window.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/sim/sim_desktop.h"
#include "platform/tray.h"
#include "settings/general_settings.h"
#include "settings/ui/general_settings_window.h"
#include "settings/ui/legacy_settings_window.h"
#include "settings/ui/more_preferences_window.h"
#include "start_window/ui/start_window.h"
#include "support/build_paths.h"
#include "support/caretless_desktop.h"
#include "support/close_typing_windows.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "typing/main_settings.h"
#include "typing/tray_icons.h"
#include "typing/typing_state.h"
#include "typing/ui/exit_prompt_window.h"
#include "typing/ui/notification_window.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/about_window.h"
#include "winkit/font_list_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::typing;

namespace {

// Key lines carry five backticks before the name, and the next line holds the value. Counted from
// 0, the 13 lines put the padded " 0 " of Global Typing at index 4, Extended Mappings' value at 6,
// Alternate Mappings' at 8 and TopTool Fixed at 11 and 12, which are the indexes the settings
// tests check.
const char16_t* const Settings = u"Typing settings\r\n`````Fast Editing\r\n0\r\n`````Global Typing\r\n 0 \r\n"
                                 u"`````Extended Mappings\r\n1\r\n`````Alternate Mappings\r\n0\r\n"
                                 u"`````CopyPaste Editing\r\n0\r\n`````TopTool Fixed\r\n3";

// The close prompt answered by pressing its buttons, without waiting for a user.
struct ScriptedPrompt : ClosePrompt {
    // Presses buttons on the prompt instance; when it is empty the prompt is shown and unloaded
    // unanswered.
    std::function<void(frmGenInfo&)> answer;
    // Counts every show, so tests can tell whether a close asked at all or skipped the prompt.
    int shown = 0;
    // forms::instance creates the prompt if needed, and the final unload runs only if the answer
    // did not already unload it, so each show starts from a fresh prompt.
    void show(QWidget*) override {
        ++shown;
        frmGenInfo& prompt = forms::instance<frmGenInfo>();
        if (answer) answer(prompt);
        if (forms::isLoaded<frmGenInfo>()) forms::unload<frmGenInfo>();
    }
};

// Members are built in declaration order: the folder, boxes, desktop, tray, state and prompt
// services exist before ProgramLinks is constructed, and the floater and engine services are
// installed after it.
class BelovedMirelTest : public ::testing::Test {
  protected:
    // The window is not created here, so each test can still change the files below before its
    // first forms::instance call.
    void SetUp() override {
        // The shipped data folder (LFK lists and maps, settings prompts, ...), then this test's own files.
        std::filesystem::copy(kv::test::sourceDir() / "data/Rizu", folder.rizu(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // Replaces the shipped Settings.txt, which the recursive copy has just overwritten, with
        // the short one above.
        writeSettings(Settings);
        folder.writeBytes("dodirer/inis/ko-settings.ini",
                          "StartKorvelSilently=0\r\nExcludeH=0\r\nTamilNumeralsConversion=1\r\n"
                          "ConsecutiveAgaraUyirmeys=1\r\nClassic=1\r\nUseMyOwnKeyboardLayout=0\r\n");
        folder.writeBytes("Dored Edivuv Edori/Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt",
                          "Xmods\r\n<Maps>\r\n<Mods>\r\n");
        // The option lines that the engine's option queries read in the first test.
        folder.writeBytes("dodirer/inis/ko-setkeys.txt", "------\r\nKeep\r\nOpt 2\r\nOpt 3\r\nOpt 4");
        // The first test expects IsSchemeOptionOn(4) to be 1 and IsSchemeOptionOn(3) to be 0, as
        // these lines set them.
        folder.writeBytes("dodirer/inis/ko-settings-2.ini", "Keep = 1\r\nOpt 4 = 1\r\nOpt 3 = 0");
        desk.addApplication(u"Editor", u"Notes");
        // Records the row and whether SelectingStartingRow was busy at that click; the first test
        // expects two start-up clicks on row 1, each with the flag set.
        floater.onClick = [this](long row) {
            clicks.emplace_back(row, state.busy[Busy::SelectingStartingRow]);
        };
    }
    // Runs before the members are destroyed, so the windows close while the state, prompt, floater
    // and engine services are still in place.
    void TearDown() override { test::closeTypingWindows(); }
    void writeSettings(TextView text) {
        folder.writeBytes("Dored Edivuv Edori/Settings.txt", test::utf16leBytes(Text(text)));
    }
    // The shipped settings file with some values changed, by key.
    void writeShippedSettingsWith(const std::vector<std::pair<Text, Text>>& values) {
        // Always starts from the shipped file in the source tree, not the copy in the temporary
        // folder, so earlier writes never leak into the result.
        std::vector<Text> lines = splitLines(test::textOfUtf16leBytes(test::readFileBytes(
            std::filesystem::path(kv::test::sourceDir() / "data/Rizu") / "Dored Edivuv Edori/Settings.txt")));
        // Each key replaces only the line after its key line; a key the file lacks adds nothing,
        // and a key line that is the file's last line is skipped because it has no following line.
        for (const auto& [key, value] : values)
            for (std::size_t i = 0; i + 1 < lines.size(); ++i)
                if (lines[i] == u"`````" + key) lines[i + 1] = value;
        writeSettings(join(lines, u"\r\n"));
    }
    std::string settingsBytes() const { return folder.readBytes("Dored Edivuv Edori/Settings.txt"); }
    // The file's lines; it must be UTF-16LE with a mark.
    std::vector<Text> settingsLines() const {
        const std::string b = settingsBytes();
        // EXPECT rather than ASSERT, so a file without the FF FE mark is reported but its lines
        // are still returned.
        EXPECT_EQ(b.substr(0, 2), "\xFF\xFE");
        return splitLines(test::textOfUtf16leBytes(b));
    }
    // Returns the value after the first matching key line, or "(missing)" when the key is absent
    // or ends the file.
    Text settingAfter(TextView key) const {
        const std::vector<Text> lines = settingsLines();
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == u"`````" + Text(key)) return lines[i + 1];
        return u"(missing)";
    }
    // Keeps forms::loadedWindows' order, which the first test compares against the expected window
    // order.
    static std::vector<QString> loadedNames() {
        std::vector<QString> names;
        for (QWidget* w : forms::loadedWindows())
            names.push_back(forms::formNameOf(w));
        return names;
    }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    // Records the addresses the program opens; GridClicks checks the help link through it.
    platform::SpyShell shell;
    platform::sim::SimDesktop desk;
    // A desktop with a notification area: the window can hide to its tray icon.
    platform::FakeTray tray;
    TypingState state;
    ScopedService<TypingState> useState{setTypingState, &state};
    ScriptedPrompt prompt;
    ScopedService<ClosePrompt> usePrompt{setClosePrompt, &prompt};
    // The program's links, as its start-up installs them; the floater as a fake in their place.
    ProgramLinks links;
    lfk::test::FakeFloaterWindow floater;
    ScopedService<lfk::FloaterWindow> useFloater{lfk::setFloaterWindow, &floater};
    // The floater's clicks with the start-up selection flag at each.
    std::vector<std::pair<long, bool>> clicks;
    // A fresh engine for each test, so options set by one test never reach the next.
    engine::TransliterationEngine freshEngine;
    ScopedService<engine::TransliterationEngine> useEngine{engine::setTheEngine, &freshEngine};
};

// Setting up an unrelated tool window's icon and caption is enough to load the main window, and
// with it the store windows and the start window.
TEST_F(BelovedMirelTest, ToolWindowSetUpCreatesTheMainWindowWhichBringsUpTheTypingSide) {
    EXPECT_FALSE(forms::isLoaded<BelovedMirel>());
    QWidget tool;
    tool.setWindowTitle(QStringLiteral("Font Viewer"));
    SetUpFormIconCaption(&tool);
    ASSERT_TRUE(forms::isLoaded<BelovedMirel>());
    BelovedMirel& w = forms::instance<BelovedMirel>();
    EXPECT_EQ(tool.windowTitle(), QStringLiteral("Font Viewer | 5.0.0, March 2024"));
    EXPECT_EQ(tool.windowIcon().cacheKey(), w.Icon.cacheKey());
    EXPECT_FALSE(w.closingProcessStarted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.mnuVerDate->text(), QStringLiteral("    V 5.0.0  March 2024"));

    EXPECT_EQ(DodirerFolder, folder.rizuPath("dodirer/"));
    EXPECT_EQ(TypingDataFolder, folder.rizuPath("Dored Edivuv Edori/"));
    EXPECT_EQ(LfkMapFolder, folder.rizuPath("Dored Edivuv Edori/koLFKs-txts-xmls/"));
    EXPECT_EQ(w.baseFolder, TypingDataFolder);
    // The store windows, hidden, in their order; the start window last.
    const std::vector<QString> expected = {"belovedmirel",
                                           "koset",
                                           "koset2",
                                           "koprt",
                                           "kopat",
                                           "kopat2",
                                           "allthefonts",
                                           "koppset",
                                           "koallxmls",
                                           "belovedmirellove",
                                           "belovedmirelcosmic"};
    // Only the expected names are kept, so other loaded windows do not fail the check, while their
    // relative order is still compared.
    std::vector<QString> order;
    for (const QString& name : loadedNames())
        if (std::find(expected.begin(), expected.end(), name) != expected.end()) order.push_back(name);
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(forms::instance<lfk::koAllXmls>().isVisible());
    EXPECT_FALSE(forms::instance<koppset>().isVisible());
    EXPECT_FALSE(forms::instance<koset>().isVisible());
    EXPECT_TRUE(forms::instance<BelovedMirelCosmic>().isVisible());
    // Each unexpected box becomes a failure showing its text, rather than a bare count.
    for (const auto& b : boxes.shown)
        ADD_FAILURE() << kv::toUtf8(b.text);

    // The grid copies the master list; the built-in Tamil LFK has its row.
    const widgets::FlexGrid& lfkRows = *forms::instance<lfk::koAllXmls>().flx1;
    // Row 4 of the finalizer's grid is the master list's Hindi row, and the main grid shows the
    // same text at the same row.
    ASSERT_EQ(lfkRows.TextMatrix(4, lfk::LanguageColumn), u"Hindi");
    EXPECT_EQ(w.flx1->TextMatrix(4, lfk::LanguageColumn), u"Hindi");
    EXPECT_GE(w.flx1->Rows(), MainGridDesignRows);
    EXPECT_TRUE(w.flx1->ColHidden(lfk::TopColumn));
    EXPECT_FALSE(w.flx1->ColHidden(MainGridHelpColumn));
    ASSERT_GT(w.builtInTamilRow, 0);
    EXPECT_EQ(w.flx1->TextMatrix(int(w.builtInTamilRow), lfk::KeyboardLayoutColumn),
              u"PhoneticTransliteration");
    // Grid row 4 maps to LFK index 1; a row past the grid gives 0.
    EXPECT_EQ(w.GetLfkIndex(4), 1);
    EXPECT_EQ(w.GetLfkIndex(99), 0); // no such row
    // The shipped grid state selects its row through the floater without typing.
    const std::vector<std::pair<long, bool>> startUpClicks = {{1, true}, {1, true}};
    EXPECT_EQ(clicks, startUpClicks);
    // At start-up only the focal hook is installed; the typing hook handle stays 0.
    EXPECT_EQ(state.hooks.TypingHookHandle, 0u);
    EXPECT_NE(state.hooks.FocalHookHandle, 0u);

    // The engine reads its options from the store windows.
    EXPECT_EQ(engine::GetTekoOptionValue(0), 0);
    EXPECT_EQ(engine::GetTekoOptionValue(1), 1);
    EXPECT_EQ(engine::IsSchemeOptionOn(4), 1);
    EXPECT_EQ(engine::IsSchemeOptionOn(3), 0);
    // Choosing the built-in Tamil LFK by name is what turns on the engine's built-in flag.
    state.SetCurrentLfk(u"Tamil-Unicode-PhoneticTransliteration");
    EXPECT_TRUE(freshEngine.options.builtInTamilLfk());
    EXPECT_EQ(engine::ExtMapsBox(1), 1);
    EXPECT_EQ(engine::ExtMapsBox(2), 0);
    EXPECT_EQ(engine::CopyPasteBox(), 0);
}

TEST_F(BelovedMirelTest, ToolsMenuSeparatorsAreBareLinesThatTheTopToolListNames) {
    BelovedMirel& w = forms::instance<BelovedMirel>();
    // Menu item i corresponds to combo item i - 1, so separator 3 is combo item 2, 8 is item 7 and
    // 14 is item 13, each listed as "-".
    for (const std::size_t i : {3u, 8u, 14u}) {
        ASSERT_TRUE(w.mniTools[i]->isSeparator());
        // The menu draws a separator's text beside its line.
        EXPECT_TRUE(w.mniTools[i]->text().isEmpty());
        EXPECT_EQ(w.cmbTopTools->itemText(int(i) - 1), QStringLiteral("-"));
    }
    EXPECT_EQ(w.cmbTopTools->itemText(3), QStringLiteral("Neo Transliterator "));
    EXPECT_EQ(w.cmbTopTools->count(), 15);
}

TEST_F(BelovedMirelTest, EnterPressesTheFocusedButtons) {
    BelovedMirel& w = forms::instance<BelovedMirel>();
    for (QPushButton* button : {w.cmdSetHotkey, w.cmdTopTool, w.cmdLfkSettings}) {
        // Return on each focused button must emit pressed exactly once.
        const QSignalSpy presses(button, &QPushButton::pressed);
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(presses.count(), 1) << button->text().toStdString();
    }
}

TEST_F(BelovedMirelTest, MainSettingsAreAppliedQuietlyAndWrittenBack) {
    BelovedMirel& w = forms::instance<BelovedMirel>();
    EXPECT_EQ(checkValue(w.chbEasy), 0);
    EXPECT_FALSE(state.FastEditingInWord);
    // Global Typing 0 selects hooking option 1 and sets HookingType 1; the next test shows that a
    // non-zero value selects option 2.
    EXPECT_TRUE(w.optHookingType[1]->isChecked());
    EXPECT_EQ(state.targets.HookingType, 1);
    // Extended Mappings 1 and Alternate Mappings 0 from the fixture's file tick box 1 and leave
    // box 2 clear.
    EXPECT_EQ(checkValue(w.chbwExtMaps[1]), 1);
    EXPECT_EQ(checkValue(w.chbwExtMaps[2]), 0);
    EXPECT_EQ(checkValue(w.chbCopyPaste), 0);
    // Smart Editing is not in the fixture's file, so its box keeps the design value 1.
    EXPECT_EQ(checkValue(w.chbSmart), 1); // no key: the design state
    EXPECT_TRUE(tagOf(w.chbwExtMaps[1]).isEmpty());
    // Applying "Global Typing" ran its option's click, which stored the value as read.
    std::vector<Text> lines = settingsLines();
    // The padded " 0 " was rewritten as "0", and the file still has its 13 lines.
    EXPECT_EQ(lines[4], u"0");
    EXPECT_EQ(lines.size(), 13u);

    // Unticking either mapping box stores both; the general settings pass through.
    setCheckValue(w.chbwExtMaps[2], 1);
    lines = settingsLines();
    EXPECT_EQ(lines[8], u"1");
    setCheckValue(w.chbwExtMaps[2], 0);
    lines = settingsLines();
    EXPECT_EQ(lines[6], u"1");
    EXPECT_EQ(lines[8], u"0");
    EXPECT_EQ(lines[11], u"`````TopTool Fixed");
    EXPECT_EQ(lines[12], u"3");

    // A quiet change writes nothing; a key the file lacks is not added.
    const std::string before = settingsBytes();
    // A silent change triggers no write, and writing a key that the file lacks leaves the bytes
    // unchanged.
    SetCheckSilently(w.chbwExtMaps[1], 0);
    w.WriteMainSetting(u"Smart Editing");
    EXPECT_EQ(settingsBytes(), before);
}

TEST_F(BelovedMirelTest, HookingTypeAndInstantTyping) {
    // Any non-zero "Global Typing" is all applications.
    for (const char16_t* value : {u"2", u"-1"}) {
        // Unloads the window so that the next instance call reads the file just written.
        forms::unload<BelovedMirel>();
        writeSettings(Text(u"h\r\n`````Global Typing\r\n") + value +
                      u"\r\n`````Instant Typing\r\n0\r\n`````TopTool Fixed\r\n0");
        BelovedMirel& w = forms::instance<BelovedMirel>();
        EXPECT_TRUE(w.optHookingType[2]->isChecked());
        EXPECT_EQ(state.targets.HookingType, 2);
    }
    BelovedMirel& w = forms::instance<BelovedMirel>();
    // Option 1 writes Global Typing as 0, keeps Instant Typing at 0, sets the menu caption to
    // Start and resets the floater.
    w.optHookingType[1]->setChecked(true);
    EXPECT_EQ(state.targets.HookingType, 1);
    EXPECT_EQ(settingAfter(u"Global Typing"), u"0");
    EXPECT_EQ(settingAfter(u"Instant Typing"), u"0");
    EXPECT_EQ(w.StartStopGlobalTyping->text(), QStringLiteral("'Start' Global Typing"));
    EXPECT_GE(floater.resets, 1);

    // Ticking Instant Typing moves the hooking to option 2 and writes both settings as 1.
    setCheckValue(w.chbInstantTyping, 1);
    EXPECT_TRUE(w.optHookingType[2]->isChecked());
    EXPECT_EQ(state.targets.HookingType, 2);
    EXPECT_EQ(settingAfter(u"Global Typing"), u"1");
    EXPECT_EQ(settingAfter(u"Instant Typing"), u"1");

    // Going back to option 1 unticks Instant Typing and stores 0 for it.
    w.optHookingType[1]->setChecked(true);
    EXPECT_EQ(checkValue(w.chbInstantTyping), 0);
    EXPECT_EQ(settingAfter(u"Instant Typing"), u"0");
    EXPECT_TRUE(boxes.shown.empty());
}

// A value that is no number, or a file that ends before a value, keeps that setting's default; the
// others are read, and the file is noted once with what is wrong.
TEST_F(BelovedMirelTest, AValueThatCannotBeReadKeepsItsDefaultAndIsNoted) {
    const struct {
        const char16_t* settings;
        const char16_t* fault;
    } cases[] = {
        {u"h\r\n`````Fast Editing\r\n0\r\n`````Smart Editing\r\nabc\r\n`````CopyPaste Editing\r\n0",
         u"the value of \"Smart Editing\" on line 5 is no number: abc"},
        {u"h\r\n`````Fast Editing\r\n0\r\n`````CopyPaste Editing\r\n0\r\n`````Smart Editing",
         u"it is cut short: \"Smart Editing\" on line 6 has no value"},
        {u"h\r\n`````Fast Editing\r\n0\r\n`````CopyPaste Editing\r\n0\r\n`````Smart Editing\r\n",
         u"it is cut short: \"Smart Editing\" on line 6 has no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.fault));
        // Clears the record of noted files, so each case's file is noted again.
        forgetUnreadableFiles();
        boxes.shown.clear();
        writeSettings(c.settings);
        BelovedMirel& w = forms::instance<BelovedMirel>();
        // The note is checked only after pending events have run.
        QCoreApplication::processEvents();
        EXPECT_EQ(checkValue(w.chbEasy), 0);
        EXPECT_EQ(checkValue(w.chbCopyPaste), 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The note holds the settings path, a line break, then the fault in parentheses.
        EXPECT_NE(boxes.shown[0].text.find(typingSettingsPath() + u"\r\n(" + c.fault + u")"), Text::npos)
            << toUtf8(boxes.shown[0].text);
        // Unloaded so that the next case's file is read by a new window.
        forms::unload<BelovedMirel>();
    }
}

TEST_F(BelovedMirelTest, ADamagedLineCostsOnlyItsOwnSettingTheHotkeyStaysToTheExit) {
    // A NUL in one value line (a disk's damage, a careless editor): that setting keeps its default,
    // every other one, the hotkey and the general settings included, is the user's to the exit.
    writeShippedSettingsWith({{u"Present Hotkey", u"Ctrl+Q"},
                              {u"Smart Editing", u"0"},
                              {u"Tray DoubleClick", u"1"},
                              {u"CopyPaste Editing", Text(u"0") + char16_t(0)}});
    BelovedMirel& w = forms::instance<BelovedMirel>();
    QCoreApplication::processEvents();
    // The hotkey and Smart Editing come from the user's values, although a later line is damaged.
    EXPECT_EQ(w.hotkey.presentHotkeyStr, u"Ctrl+Q");
    EXPECT_EQ(checkValue(w.chbSmart), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(typingSettingsPath() + u"\r\n(it holds a NUL character on line 19)"),
              Text::npos)
        << toUtf8(boxes.shown[0].text);
    // A tray exit closes without the prompt, so the settings written on exit are the ones checked
    // below.
    w.exitCalledFromTray = true;
    w.close();
    ASSERT_TRUE(w.closingProcessStarted);
    EXPECT_EQ(settingAfter(u"Present Hotkey"), u"Ctrl+Q");
    EXPECT_EQ(settingAfter(u"Smart Editing"), u"0");
    EXPECT_EQ(settingAfter(u"Tray DoubleClick"), u"1");
}

TEST_F(BelovedMirelTest, DataFilesFarTooLargeAreRefusedUnreadAndNamedWithTheWindowsShown) {
    // Sparse: two gigabytes that take no room on the disk, and would take minutes to read.
    SetTypingDataFolders();
    const Text xmods = TypingDataFolder + u"Tamil/xmods-Tamil-Unicode-PhoneticTransliteration.txt";
    const Text langNames = TypingDataFolder + u"inps/LangNames.txt";
    for (const Text& path : {xmods, langNames})
        std::filesystem::resize_file(toUtf8(path), std::uintmax_t{2} << 30);
    forms::instance<BelovedMirel>();
    QCoreApplication::processEvents();
    // The start window still shows, and a single box names both files.
    EXPECT_TRUE(forms::instance<BelovedMirelCosmic>().isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    for (const Text& path : {xmods, langNames})
        EXPECT_NE(boxes.shown[0].text.find(
                      path + u"\r\n(it is far larger than such a file can be (2147483648 bytes))"),
                  Text::npos)
            << toUtf8(boxes.shown[0].text);
}

TEST_F(BelovedMirelTest, GeneralSettingsLinesStayByteForByte) {
    writeShippedSettingsWith({});
    const std::vector<Text> before = settingsLines();
    BelovedMirel& w = forms::instance<BelovedMirel>();
    setCheckValue(w.chbSmart, 0);
    const std::vector<Text> after = settingsLines();
    ASSERT_EQ(after.size(), before.size());
    std::size_t general = 0;
    // Finds the first general-settings line; every line from there to the end must come back
    // unchanged.
    while (before[general] != u"`````TopTool Fixed")
        ++general;
    for (std::size_t i = general; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(settingAfter(u"Smart Editing"), u"0");
    EXPECT_EQ(settingAfter(u"Present Hotkey"), u"Ctrl+Alt+K");
    EXPECT_NE(w.rtbPresentHotkey->toPlainText().indexOf(QStringLiteral("Ctrl+Alt+K")), -1);
}

TEST_F(BelovedMirelTest, StoredHotkeyTakenElsewhereIsForgottenWithoutAMessage) {
    writeShippedSettingsWith({});
    // Ctrl+Alt+K, the shipped hotkey, is registered by another program before the window loads.
    desk.takeHotkeyElsewhere(platform::hotkey_modifier::Control | platform::hotkey_modifier::Alt, 'K');
    BelovedMirel& w = forms::instance<BelovedMirel>();
    EXPECT_TRUE(boxes.shown.empty());
    // The hotkey becomes None without any box: the key combo returns to index 0, all four modifier
    // boxes are cleared, and None is stored.
    EXPECT_EQ(w.hotkey.presentHotkeyStr, u"None");
    EXPECT_EQ(w.cmbHotkeys->currentIndex(), 0);
    for (int b = 1; b <= 4; ++b)
        EXPECT_EQ(checkValue(w.chbHotkey[std::size_t(b)]), 0);
    EXPECT_EQ(settingAfter(u"Present Hotkey"), u"None");

    // A free one set with the button is registered and stored.
    w.chbHotkey[1]->setChecked(true);
    w.cmbHotkeys->setCurrentIndex(w.cmbHotkeys->findText(QStringLiteral("Q")));
    w.cmdSetHotkey->click();
    EXPECT_EQ(settingAfter(u"Present Hotkey"), u"Ctrl+Q");
    EXPECT_EQ(w.hotkey.registeredHotkeyCount, 1);
}

TEST_F(BelovedMirelTest, FirstActivationAppliesTheStartUpChoicesOnce) {
    // The test expects StartUp Action 4 to hide the window on first activation, TopTool Fixed 9 to
    // trigger menu item 9 once, and the floater's StartWithKorvel option to show it once.
    writeShippedSettingsWith(
        {{u"StartUp Action", u"4"}, {u"TopTool Fixed", u"9"}, {u"LfkSelectKey CapsLock", u"1"}});
    floater.ticked = {lfk::floater_option::StartWithKorvel};
    BelovedMirel& w = forms::instance<BelovedMirel>();
    int opened = 0;
    QObject::connect(w.mniTools[9], &QAction::triggered, [&] { ++opened; });
    // Row 12's choice beginning with a digit it does not know.
    forms::instance<koppset>().flx1->setTextMatrix(12, 2, u"9 - ?");
    w.show();
    w.Form_Activate();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(floater.shown, 1);
    EXPECT_EQ(lfkSelectKey(1), 44);
    EXPECT_EQ(lfkSelectKey(2), 20);
    EXPECT_EQ(lfkSelectKey(3), 0);
    EXPECT_EQ(w.flx1->RowHeightMin(), 300);
    // A second activation applies nothing again: the window stays visible and both counts stay at
    // 1.
    w.show();
    w.Form_Activate();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(floater.shown, 1);
}

TEST_F(BelovedMirelTest, CloseButtonHidesToTheTrayAndKeepsTyping) {
    // CloseButton Click 1 makes the close button hide the window without asking, keeping the hooks
    // and the hotkey.
    writeShippedSettingsWith({{u"CloseButton Click", u"1"}, {u"Minimized Notice", u"0"}});
    BelovedMirel& w = forms::instance<BelovedMirel>();
    w.show();
    const auto focal = state.hooks.FocalHookHandle;
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(forms::isLoaded<BelovedMirel>());
    EXPECT_FALSE(w.closingProcessStarted);
    EXPECT_EQ(state.hooks.FocalHookHandle, focal);
    EXPECT_EQ(w.hotkey.registeredHotkeyCount, 1);
    EXPECT_EQ(prompt.shown, 0);
}

TEST_F(BelovedMirelTest, WithoutATrayIconMinimizeToTrayAndTheStartUpChoicesMinimizeAndSaySo) {
    // A desktop with no notification area: no tray icon can be added.
    ScopedService<platform::TrayService> noTray{platform::setTrayService, nullptr};
    writeShippedSettingsWith(
        {{u"StartUp Action", u"0"}, {u"CloseButton Click", u"2"}, {u"Minimized Notice", u"1"}});
    BelovedMirel& w = forms::instance<BelovedMirel>();
    ASSERT_FALSE(trayIcons().hasAppIcon());
    w.show();
    w.Form_Activate();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());

    w.showNormal();
    // Button 1 is "Minimize to Tray": without a tray the window only minimizes, and the notice
    // says so.
    prompt.answer = [](frmGenInfo& p) { p.cmdAction_Click(1); }; // "Minimize to Tray"
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
    EXPECT_FALSE(w.closingProcessStarted);
    const QString notice = forms::instance<BelovedMirelSays>().rtbNote->toPlainText();
    EXPECT_TRUE(notice.contains(QStringLiteral("no tray"))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("clicking it's tray icon")));
}

// "Always minimize to tray" chosen where no tray is: the close button still asks, and its Exit ends
// the program.
TEST_F(BelovedMirelTest, WithoutATrayTheCloseButtonAsksEvenWhereAlwaysMinimizeWasChosen) {
    ScopedService<platform::TrayService> noTray{platform::setTrayService, nullptr};
    writeShippedSettingsWith({{u"CloseButton Click", u"1"}, {u"Minimized Notice", u"0"}});
    BelovedMirel& w = forms::instance<BelovedMirel>();
    ASSERT_FALSE(trayIcons().hasAppIcon());
    w.show();
    prompt.answer = [](frmGenInfo& p) { p.cmdAction_Click(1); }; // "Minimize to Tray"
    // Even with CloseButton Click 1 the close asks, because no tray icon exists; the second close
    // answers Exit.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isMinimized());
    EXPECT_FALSE(w.closingProcessStarted);
    prompt.answer = [](frmGenInfo& p) { p.cmdAction_Click(0); }; // "Exit"
    w.close();
    EXPECT_EQ(prompt.shown, 2);
    EXPECT_TRUE(w.closingProcessStarted);
}

TEST_F(BelovedMirelTest, ExitSavesTheGridStateFirstAndUnloadsEveryOtherWindow) {
    // CloseButton Click 2 asks on every close; the answers are 0 for Exit, 1 for Minimize to Tray
    // and 2 for Cancel.
    writeShippedSettingsWith({{u"CloseButton Click", u"2"}});
    BelovedMirel& w = forms::instance<BelovedMirel>();
    w.show();
    w.flx1->setRow(3);
    w.Rovash1->setCurrentIndex(2);
    w.cmbThemes->setCurrentIndex(1);
    std::string stateWhenFinalizerWent;
    // Reads the general file when the finalizer is destroyed, proving the grid state was written
    // before the other windows were unloaded.
    QObject::connect(&forms::instance<lfk::koAllXmls>(), &QObject::destroyed, [&] {
        stateWhenFinalizerWent = folder.readBytes("Dored Edivuv Edori/Settings - General.txt");
    });

    // Cancel keeps everything; Minimize to Tray hides.
    prompt.answer = [](frmGenInfo& p) { p.cmdAction_Click(2); };
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    prompt.answer = [](frmGenInfo& p) { p.cmdAction_Click(1); };
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.closingProcessStarted);

    prompt.answer = [](frmGenInfo& p) { p.cmdAction_Click(0); };
    w.close();
    EXPECT_EQ(prompt.shown, 3);
    EXPECT_TRUE(w.closingProcessStarted);
    EXPECT_EQ(loadedNames(), std::vector<QString>{"belovedmirel"});
    // Row 3, tab 2 and theme 1 are what the test set above; 300 is the grid row height.
    EXPECT_EQ(stateWhenFinalizerWent,
              test::utf16leBytes(
                  u"Typing main window: the LFK grid's state\r\n`````Last LFK Row\r\n3\r\n`````Selected "
                  u"Tab\r\n2\r\n`````Tabs Theme\r\n1\r\n`````Grid Row Height\r\n300"));
    EXPECT_EQ(w.hotkey.registeredHotkeyCount, 0);
    EXPECT_EQ(state.hooks.FocalHookHandle, 0u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(BelovedMirelTest, TrayExitNeverAsks) {
    // Even with CloseButton Click 2, a close started from the tray skips the prompt.
    writeShippedSettingsWith({{u"CloseButton Click", u"2"}});
    BelovedMirel& w = forms::instance<BelovedMirel>();
    w.exitCalledFromTray = true;
    w.close();
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_TRUE(w.closingProcessStarted);
}

TEST_F(BelovedMirelTest, TimersRunUntilTheShutdownAndAlternateTheCaptions) {
    BelovedMirel& w = forms::instance<BelovedMirel>();
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 100);
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(w.Timer2->interval(), 10000);
    const QString version = w.mnuVerDate->text();
    // Each Timer2 tick swaps the captions, motto labels and pictures; the first tick from load
    // shows "Love is God", and the next restores the version text.
    for (bool loveIsGod : {true, false, true}) {
        w.Timer2_Timer();
        EXPECT_EQ(w.mnuVerDate->text(), loveIsGod ? QStringLiteral("      Love is God") : version);
        EXPECT_EQ(w.lblwAnbeSivam[1]->text(),
                  QString::fromStdU16String(loveIsGod ? TamilMotto(1) : Text(EnglishMotto1)));
        EXPECT_EQ(w.lblwAnbeSivam[2]->text(),
                  QString::fromStdU16String(loveIsGod ? TamilMotto(2) : Text(EnglishMotto2)));
        // The maker's picture and the direct typer's take turns in one spot.
        EXPECT_EQ(w.picKorvel->isHidden(), !loveIsGod);
        EXPECT_EQ(w.picHide->isHidden(), !loveIsGod);
        EXPECT_EQ(w.imgDirectTyper[1]->isHidden(), loveIsGod);
    }
    // A tick through the program's links: with fast editing off there is no word processor context.
    state.word.read(u"x");
    w.timers.Timer1_Timer();
    EXPECT_FALSE(state.word.known());
    w.exitCalledFromTray = true;
    w.close();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(boxes.shown.empty());
}

// The simulated desktop as X11 serves it: it counts its changes and tells the one listening.
class TellingDesktop : public kv::test::CaretlessDesktop {
  public:
    using CaretlessDesktop::CaretlessDesktop;
    // Returning a count, not an empty optional, tells the window that the desktop reports its
    // changes.
    std::optional<std::uint64_t> changeCount() const override { return changes; }
    void setChangeListener(std::function<void()> l) override { listener = std::move(l); }

    // Something changed on the desktop, which tells so.
    void change() {
        ++changes;
        // Calls the window's listener, if one is set, after every counted change.
        if (listener) listener();
    }

    std::uint64_t changes = 0;
    std::function<void()> listener;
};

TEST_F(BelovedMirelTest, Timer1RestsWhileTheDesktopTellsOfNoChangeAndWakesWithOne) {
    // The window installs its listener on creation, which the assert below checks.
    TellingDesktop telling(desk);
    BelovedMirel& w = forms::instance<BelovedMirel>();
    ASSERT_TRUE(telling.listener);
    state.targets.HookingType = 2; // the ticks follow the focused window of any application
    EXPECT_TRUE(w.Timer1->isActive());
    // With nothing reported, Timer1 stops by itself within the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Timer1->isActive(); }, 5000));

    // A window change wakes it, and its ticks follow the change.
    platform::sim::SimApplication& other = desk.addApplication(u"Other", u"Other");
    desk.setForeground(other.window.id);
    // The reported change restarts Timer1; its ticks then follow the foreground window's text box,
    // and it stops again.
    telling.change();
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.targets.TypingTarget == other.textBox.id; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Timer1->isActive(); }, 5000));
    // What the desktop did not tell, Timer2's tick catches.
    platform::sim::SimApplication& third = desk.addApplication(u"Third", u"Third");
    desk.setForeground(third.window.id);
    // A change the desktop did not report is caught by a Timer2 tick, without restarting Timer1.
    w.Timer2_Timer();
    EXPECT_EQ(state.targets.TypingTarget, third.textBox.id);
    EXPECT_FALSE(w.Timer1->isActive());

    // The shutdown stops it for good.
    w.exitCalledFromTray = true;
    w.close();
    // Closing clears the listener, so a later change cannot restart Timer1.
    EXPECT_FALSE(telling.listener);
    telling.change();
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(BelovedMirelTest, ClosePromptRemembersTheChoice) {
    writeShippedSettingsWith({{u"CloseButton Click", u"2"}});
    BelovedMirel& w = forms::instance<BelovedMirel>();
    w.show();
    // "Always 'Exit'" then Cancel: the window stays now, the next close exits without asking.
    prompt.answer = [](frmGenInfo& p) {
        // "Always 'Exit'" with Cancel stores CloseButton Click 0 at once, and general setting 6
        // reads 0.
        p.optAlways[0]->click();
        p.cmdAction_Click(2);
    };
    EXPECT_FALSE(w.close());
    EXPECT_EQ(settingAfter(u"CloseButton Click"), u"0");
    EXPECT_EQ(GetGeneralSetting(6), 0);
    // "Always 'Minimize to Tray'" then Exit: exits now.
    forms::instance<koppset>().WriteSettingsGeneralDirect(u"CloseButton Click", u"2");
    forms::instance<koppset>().LoadSettingsGeneral();
    prompt.answer = [](frmGenInfo& p) {
        p.optAlways[1]->click();
        p.cmdAction_Click(0);
    };
    w.close();
    EXPECT_TRUE(w.closingProcessStarted);
    EXPECT_EQ(settingAfter(u"CloseButton Click"), u"1");
    EXPECT_EQ(prompt.shown, 2);
}

TEST_F(BelovedMirelTest, ClosePromptEnterMinimizesAndItsCloseBoxExits) {
    BelovedMirel& w = forms::instance<BelovedMirel>();
    frmGenInfo& p = forms::instance<frmGenInfo>();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Exit"));
    EXPECT_FALSE(p.optAlways[0]->isChecked() || p.optAlways[1]->isChecked());
    // genInfo is reset first, so the value after the keypress can only have come from this prompt.
    w.genInfo = 0;
    p.show();
    // Return chooses 1, Minimize, and the prompt deletes itself once the posted deletion runs.
    QTest::keyClick(&p, Qt::Key_Return);
    EXPECT_EQ(w.genInfo, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::isLoaded<frmGenInfo>());

    w.genInfo = 0;
    frmGenInfo& again = forms::instance<frmGenInfo>();
    again.show();
    // Closing the prompt by its close box leaves genInfo at 0, the Exit choice.
    again.close();
    EXPECT_EQ(w.genInfo, 0);
}

TEST_F(BelovedMirelTest, EscapeInTheClosePromptBacksOutAndTheProgramRunsOn) {
    writeShippedSettingsWith({{u"CloseButton Click", u"2"}});
    BelovedMirel& w = forms::instance<BelovedMirel>();
    w.show();
    const auto focal = state.hooks.FocalHookHandle;
    prompt.answer = [](frmGenInfo& shown) {
        shown.show();
        // Escape sets genInfo to 2, Cancel, so the window, hooks and hotkey all stay.
        QTest::keyClick(&shown, Qt::Key_Escape);
    };
    EXPECT_FALSE(w.close());
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_EQ(w.genInfo, 2);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.closingProcessStarted);
    EXPECT_EQ(state.hooks.FocalHookHandle, focal);
    EXPECT_EQ(w.hotkey.registeredHotkeyCount, 1);
}

TEST_F(BelovedMirelTest, TheUserDragsATabToAnotherPlace) {
    BelovedMirel& w = forms::instance<BelovedMirel>();
    w.show();
    QTabBar* bar = w.Rovash1->tabBar();
    const QString first = w.Rovash1->tabText(0), second = w.Rovash1->tabText(1);
    QWidget* firstPage = w.Rovash1->widget(0);
    const QPoint from = bar->tabRect(0).center(), to = bar->tabRect(1).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    // Ten intermediate moves with the button held let the tab bar see a drag, not a click.
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = from + (to - from) * step / 10;
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(bar, &move);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    // The wait gives the tab's slide time to finish before the order is read.
    QTest::qWait(300); // the tab slides into its place
    EXPECT_EQ(w.Rovash1->tabText(0), second);
    EXPECT_EQ(w.Rovash1->tabText(1), first);
    // The page widget moves with its tab, not only the text.
    EXPECT_EQ(w.Rovash1->widget(1), firstPage);
}

TEST_F(BelovedMirelTest, GridClicks) {
    BelovedMirel& w = forms::instance<BelovedMirel>();
    floater.clicks.clear();
    // The help column opens the help address through the shell and sends no click to the floater.
    w.flx1_CellClick(3, MainGridHelpColumn, 1);
    ASSERT_EQ(shell.addresses.size(), 1u);
    EXPECT_EQ(shell.addresses[0], Text(SiteAddress) + u"kopp.php#lister");
    EXPECT_TRUE(floater.clicks.empty());

    // Single-application mode (the test's settings) without the floater's "Hook the Typing Window".
    w.flx1_CellClick(3, 2, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, GridInSingleApplicationMessage);
    EXPECT_TRUE(floater.clicks.empty());
    floater.ticked = {lfk::floater_option::HookTheTypingWindow};
    w.flx1_CellClick(3, 2, 1);
    EXPECT_EQ(floater.clicks.size(), 1u);
}

} // namespace
