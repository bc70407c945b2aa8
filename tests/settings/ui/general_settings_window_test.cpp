/*
 * Drives the general settings window (koppset) through its grid, using copies of the shipped
 * settings text files in a temporary program folder. Before each test the fixture copies five
 * files, installs a fixed startup folder and a typing side that records each call, and scripts the
 * message boxes. After each test it unloads the window, so every test builds a fresh one from the
 * copied files. Tests pick choices through the grid's list editor, then read Settings.txt back to
 * check that the value reached the file and that no box was shown.
 */
#include "base/text_file.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "settings/general_settings.h"
#include "settings/ui/general_settings_window.h"
#include "support/build_paths.h"
#include "support/temp_program_folder.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

using namespace kv;
using widgets::FlexGrid;

namespace {

// The expected row count, prompts and choice texts in the tests come from the content of these
// files.
const std::filesystem::path ShippedFolder = kv::test::sourceDir() / "data" / "Rizu" / "Dored Edivuv Edori";

// The typing side as the settings window sees it: records what it was asked.
class TypingSide : public SettingsWindowTypingAccess {
  public:
    // Calls are appended in order, so a test can compare the whole sequence at once.
    void setLfkSelectKey(long slot, long key) override { selectKeys.emplace_back(slot, key); }
    bool closingProcessStarted() override { return closing; }
    void setMainGridRowSizingMode(int mode) override { rowSizingModes.push_back(mode); }

    std::vector<std::pair<long, long>> selectKeys;
    std::vector<int> rowSizingModes;
    // Set to true, it makes a close unload the window instead of only hiding it, as the last test
    // shows.
    bool closing = false;
};

class KoppsetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The files are copied byte for byte, so the window reads them in the encoding they ship
        // in.
        for (const char* name : {"Settings.txt", "Settings-Prompts.txt", "Settings-Headers.txt",
                                 "Settings-Choices.txt", "Tools.txt"})
            folder.writeBytes(std::string("Dored Edivuv Edori/") + name,
                              test::readFileBytes(ShippedFolder / name));
    }
    // Without this unload, a later test would find a window still loaded, and the load check at
    // the start of the first test would fail.
    void TearDown() override { forms::unload<koppset>(); }
    koppset& window() { return forms::instance<koppset>(); }
    std::string settingsBytes() { return folder.readBytes("Dored Edivuv Edori/Settings.txt"); }
    // A key line is five backticks followed by the key, with the value on the next line. The bound
    // i + 1 < size keeps lines[i + 1] in range, and "?" means the key was not found.
    Text settingValueInFile(TextView key) {
        const std::vector<Text> lines =
            splitLines(readTextFile(folder.rizuPath("Dored Edivuv Edori/Settings.txt")));
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            if (lines[i] == u"`````" + Text(key)) return lines[i + 1];
        return u"?";
    }
    // Opens row's list and picks choice k, as the user does.
    void pick(int row, int k) {
        FlexGrid& g = *window().flx1;
        ASSERT_TRUE(g.EditCell(row, 1));
        auto* box = qobject_cast<QComboBox*>(g.activeEditor());
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(k);
        emit box->activated(k);
        ASSERT_EQ(g.activeEditor(), nullptr);
    }

    test::TempProgramFolder folder;
    std::filesystem::path startupDir = folder.root() / "autostart";
    // The trailing slash makes the startup link land directly inside startupDir, where the
    // startup-link test looks for it.
    FixedStartupFolder startup{fromUtf8(startupDir.string()) + u"/"};
    platform::ScriptedMessageBoxes boxes;
    TypingSide typing;
    // Declared after typing, so the recorder already exists when it is installed.
    ScopedService<SettingsWindowTypingAccess> typingInstalled{setSettingsWindowTypingAccess, &typing};
};

TEST_F(KoppsetTest, LoadBuildsTheGridAsTheLiveStore) {
    GeneralSettingsWindow settingsWindow;
    const ScopedService<GeneralSettingsAccess> installed(setGeneralSettingsAccess, &settingsWindow);
    EXPECT_FALSE(forms::isLoaded<koppset>());
    EXPECT_EQ(GetGeneralSetting(6), 2); // reading a setting creates the window, hidden
    ASSERT_TRUE(forms::isLoaded<koppset>());
    koppset& w = window();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Settings | 5.0.0, ")));
    FlexGrid& g = *w.flx1;
    // One header row plus settings 1 to 22, which is why row 22 is labelled "22".
    ASSERT_EQ(g.Rows(), 23);
    EXPECT_EQ(g.TextMatrix(0, 0), u"No.");
    EXPECT_EQ(g.TextMatrix(0, 1), u"Setting choices");
    EXPECT_EQ(g.TextMatrix(0, 2), u"Your choice");
    EXPECT_EQ(g.TextMatrix(22, 0), u"22");
    EXPECT_EQ(g.TextMatrix(6, 2), u"2 - Ask every time");
    EXPECT_EQ(g.CellComboCueAt(5, 1), 1);
    EXPECT_TRUE(g.CellFontBoldAt(5, 2));
    EXPECT_EQ(g.CellBackColorAt(5, 2), FlexGrid::fromBgr(0xEFEFFF));
    EXPECT_EQ(g.CellBackColorAt(6, 1), FlexGrid::fromBgr(0xE0FFFF));
    EXPECT_EQ(generalSettingChoiceText(9).substr(0, 1), u"1");
    // Setting 23 has no row, and reading it gives 0.
    EXPECT_EQ(GetGeneralSetting(23), 0);
    // Every row fits without scrolling.
    EXPECT_GE(g.Height(), 23 * g.RowHeight(1));
    // The window height, converted to the grid's units, reaches the grid's bottom edge.
    EXPECT_GE(w.height() * g.twipsPerPixel(), g.Top() + g.Height());
    EXPECT_TRUE(boxes.shown.empty());
    // Saves a screenshot only when the environment variable is set, and otherwise does nothing.
    if (const char* shot = std::getenv("KV_KOPPSET_SHOT")) w.grab().save(QString::fromUtf8(shot));
}

TEST_F(KoppsetTest, OnlyTheChoicesColumnEditsAndClosingTheListWritesNothing) {
    FlexGrid& g = *window().flx1;
    const std::string before = settingsBytes();
    // Columns 0 and 2 refuse to open an editor; only column 1 opens the list.
    EXPECT_FALSE(g.EditCell(3, 2));
    EXPECT_FALSE(g.EditCell(3, 0));
    ASSERT_TRUE(g.EditCell(3, 1));
    // false closes without committing, so the file bytes must stay the same.
    g.endEdit(false);
    EXPECT_EQ(g.TextMatrix(3, 1), u"When Korvel++ starts");
    EXPECT_EQ(g.TextMatrix(3, 2), u"1 - Show the main window");
    EXPECT_EQ(settingsBytes(), before);

    pick(3, 4);
    EXPECT_EQ(g.TextMatrix(3, 1), u"When Korvel++ starts"); // the prompt comes back
    EXPECT_EQ(g.TextMatrix(3, 2), u"4 - Hide, and open the fixed top tool");
    EXPECT_EQ(window().GetSettingValueAt(3), 4);
    EXPECT_EQ(settingValueInFile(u"StartUp Action"), u"4");
    // The rewritten file starts with the UTF-16LE byte-order mark.
    EXPECT_EQ(settingsBytes().substr(0, 2), "\xFF\xFE");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KoppsetTest, EnterF4AndAltDownOpenTheListOnThePresentChoice) {
    koppset& w = window();
    w.show();
    FlexGrid& g = *w.flx1;
    g.setFocus();
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Each key must open row 6's list with its present choice selected. Processing events after
    // opening lets the list settle before it is read. Processing them after endEdit closes the
    // editor before the next key is pressed.
    for (Press p : {Press{Qt::Key_Return, Qt::NoModifier}, Press{Qt::Key_F4, Qt::NoModifier},
                    Press{Qt::Key_Down, Qt::AltModifier}, Press{Qt::Key_Space, Qt::NoModifier}}) {
        g.setRow(6);
        g.setCol(1);
        QTest::keyClick(&g, p.key, p.modifiers);
        auto* box = qobject_cast<QComboBox*>(g.activeEditor());
        // Streaming the key labels which iteration failed.
        ASSERT_NE(box, nullptr) << p.key;
        QCoreApplication::processEvents();
        EXPECT_EQ(box->currentText(), QStringLiteral("2 - Ask every time")) << p.key;
        g.endEdit(false);
        QCoreApplication::processEvents();
    }
    // A plain Down still moves to the next row.
    g.setRow(3);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.activeEditor(), nullptr);
}

TEST_F(KoppsetTest, RowOnePickShowsTheToolLine) {
    // Short choices stand for their tool line once picked.
    const Text choicesPath = folder.rizuPath("Dored Edivuv Edori/Settings-Choices.txt");
    Text choices = readTextFile(choicesPath);
    // Choices 0 and 1 become bare numbers. The file is written back as UTF-16LE with a mark so
    // that it still reads as before.
    choices = replaceAll(choices, u"0 - None\r\n1 - Tamil Fonts Converter\r\n2 - Sanskrit Tamil Colorizer",
                         u"0\r\n1\r\n2 - Sanskrit Tamil Colorizer");
    writeTextFile(choicesPath, choices, EncodingUtf16LeBom);
    FlexGrid& g = *window().flx1;
    pick(1, 1);
    EXPECT_EQ(g.TextMatrix(1, 2), u"1 - Tamil Fonts Converter");
    EXPECT_EQ(settingValueInFile(u"TopTool Fixed"), u"1");
    pick(1, 2);
    EXPECT_EQ(g.TextMatrix(1, 2), u"2 - Sanskrit Tamil Colorizer");
    EXPECT_EQ(settingValueInFile(u"TopTool Fixed"), u"2");
    // Index 14 has no matching tool line, so the cell shows "(no tool)".
    pick(1, 14);
    EXPECT_EQ(g.TextMatrix(1, 2), u"14 - (no tool)");
    EXPECT_EQ(settingValueInFile(u"TopTool Fixed"), u"14");
}

TEST_F(KoppsetTest, SelectKeyRowsRowSizingAndTheStartupLink) {
    pick(10, 0);
    pick(10, 1);
    pick(11, 1);
    pick(11, 0);
    pick(12, 4);
    pick(12, 8);
    pick(12, 0);
    // Rows 10, 11 and 12 report slots 1, 2 and 3, each with the key code of the pick. Choice 0
    // sends -1000 in every row.
    EXPECT_EQ(typing.selectKeys,
              (std::vector<std::pair<long, long>>{
                  {1, -1000}, {1, 44}, {2, 20}, {2, -1000}, {3, 91}, {3, 92}, {3, -1000}}));
    pick(22, 1);
    pick(22, 0);
    // Row 22 passes the picked index through as the row sizing mode: 1 first, then 0.
    EXPECT_EQ(typing.rowSizingModes, (std::vector<int>{1, 0}));

    const std::filesystem::path link = startupDir / "KorvelPP.desktop";
    // Choice 1 in row 2 creates the desktop link in the startup folder, and choice 0 deletes it
    // again.
    pick(2, 1);
    EXPECT_TRUE(std::filesystem::exists(link));
    EXPECT_EQ(settingValueInFile(u"StartKorvel++ WithWindows"), u"1");
    pick(2, 0);
    EXPECT_FALSE(std::filesystem::exists(link));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KoppsetTest, DirectWriteThenReload) {
    koppset& w = window();
    w.WriteSettingsGeneralDirect(u"CloseButton Click", u"1");
    // A direct write changes only the file. The window keeps its loaded value 2 until
    // LoadSettingsGeneral reads the file again.
    EXPECT_EQ(w.GetSettingValueAt(6), 2);
    w.LoadSettingsGeneral();
    EXPECT_EQ(w.GetSettingValueAt(6), 1);
    EXPECT_EQ(w.flx1->TextMatrix(6, 2), u"1 - Minimize to the tray");
}

TEST_F(KoppsetTest, ClosingHidesUntilTheMainWindowShutsDown) {
    koppset& w = window();
    // Shows the window with row 13 selected and its text in white. Closing hides the window and
    // puts back the row's usual colours.
    w.ShowNoticesRow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.flx1->Row(), 13);
    EXPECT_EQ(w.flx1->CellForeColorAt(13, 2), QColor(Qt::white));
    w.close();
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(forms::isLoaded<koppset>());
    EXPECT_EQ(w.flx1->CellForeColorAt(13, 2), QColor(Qt::black));
    EXPECT_EQ(w.flx1->CellBackColorAt(13, 1), FlexGrid::fromBgr(0xFFFFFF));
    EXPECT_EQ(w.flx1->CellBackColorAt(13, 2), FlexGrid::fromBgr(0xEFEFFF));

    typing.closing = true;
    w.show();
    w.close();
    // Runs the deferred deletes at once, so the unload queued by the close has taken effect before
    // the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::isLoaded<koppset>());
}

} // namespace
