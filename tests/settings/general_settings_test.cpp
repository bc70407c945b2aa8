#include "base/text_file.h"
#include "core/app_paths.h"
#include "core/keyed_settings.h"
#include "core/unreadable_files.h"
#include "platform/message_box.h"
#include "settings/general_settings.h"
#include "support/build_paths.h"
#include "support/file_size_limit.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace kv;
using platform::ScriptedMessageBoxes;
using test::TempProgramFolder;

namespace {

// The grid's "Your choice" column in memory.
class MemoryCells : public GeneralSettingsCells {
  public:
    explicit MemoryCells(long rows) : texts(std::size_t(rows)) {}
    long rowCount() const override { return long(texts.size()); }
    Text choiceText(long row) const override { return texts.at(std::size_t(row)); }
    void setChoiceText(long row, const Text& text) override { texts.at(std::size_t(row)) = text; }
    std::vector<Text> texts;
};

using test::reportedTags;

const std::filesystem::path ShippedFolder = kv::test::sourceDir() / "data" / "Rizu" / "Dored Edivuv Edori";

class GeneralSettingsTest : public ::testing::Test {
  protected:
    void put(const std::string& name, const std::u16string& content) {
        folder.writeBytes("Dored Edivuv Edori/" + name, "");
        writeTextFile(folder.rizuPath("Dored Edivuv Edori/" + name), content, EncodingUtf16LeBom);
    }
    Text read(const std::string& name) { return readTextFile(folder.rizuPath("Dored Edivuv Edori/" + name)); }
    // A small set of files: three rows, the second the start-with-desktop setting.
    void putSmallSet(const std::u16string& settingsValues) {
        store.settingCount = 3;
        put("Settings-Prompts.txt", u"Settings\r\nTop tool\r\nStart with desktop\r\nNotices");
        put("Settings-Headers.txt", u"Headers\r\nTopTool Fixed\r\nStartKorvel++ WithWindows\r\nNotices");
        put("Settings-Choices.txt",
            u"Choices\r\n`````TopTool Fixed\r\n0 - None\r\n1 - One\r\n\r\n"
            u"`````StartKorvel++ WithWindows\r\n0 - No\r\n1 - Yes\r\n2 - Yes too\r\n3 - No again\r\n"
            u"\r\n  `````Notices  \r\n0 - None\r\n1 - On\r\n10 - Ten\r\n\r\n");
        put("Settings.txt", u"Header\r\n`````Fast Editing\r\n1\r\n" + settingsValues);
    }

    TempProgramFolder folder;
    std::filesystem::path startupDir = folder.root() / "autostart";
    FixedStartupFolder startup{fromUtf8(startupDir.string()) + u"/"};
    GeneralSettingsStore store{GetBaseFolder(TypingDataFolderName)};
    ScriptedMessageBoxes boxes;
};

TEST(GeneralSettingValueTest, ChoiceTextsAndRows) {
    const std::map<Text, long> cases = {{u"1 - Hide", 1}, {u"10 x", 10}, {u"7. y", 7}, {u"12", 12},
                                        {u"ab", 0},       {u"", 0},      {u" 3", 3},   {u"x1", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(settingValueOfChoiceText(text), value) << toUtf8(text);

    MemoryCells cells(3);
    cells.texts = {u"Your choice", u"1 - Hide", u"10 x"};
    EXPECT_EQ(GetSettingValueAt(cells, 2), 10);
    EXPECT_EQ(GetSettingValueAt(cells, 3), 0); // beyond the grid
    EXPECT_EQ(GetSettingValueAt(cells, -1), 0);

    // Without the settings window every setting reads 0, and the missing link is reported.
    EXPECT_EQ(GetGeneralSetting(1), 0);
    ASSERT_EQ(takeMissingServicesMet().size(), 1u);
    struct Window : GeneralSettingsAccess {
        bool failing = false;
        long value(long n) override {
            if (failing) throw 1;
            return n * 2;
        }
        Text choiceText(long) override {
            if (failing) throw 1;
            return u"1 - x";
        }
    } window;
    const ScopedService<GeneralSettingsAccess> installed(setGeneralSettingsAccess, &window);
    EXPECT_EQ(GetGeneralSetting(4), 8);
    EXPECT_EQ(generalSettingChoiceText(9), u"1 - x");
    window.failing = true;
    EXPECT_EQ(GetGeneralSetting(4), 0);
    EXPECT_EQ(generalSettingChoiceText(9), u"");
}

TEST(GeneralSettingValueTest, HeaderRowIsTheFirstHeaderInTheKey) {
    const std::vector<Text> headers = {u"line 0", u"TopTool Fixed", u"Notice", u"Notice Sound"};
    EXPECT_EQ(FindSettingHeaderRow(u"toptool fixed", headers), 1);
    EXPECT_EQ(FindSettingHeaderRow(u"Notice Sound", headers), 2); // an earlier header wins
    EXPECT_EQ(FindSettingHeaderRow(u"Other", headers), 0);
}

TEST_F(GeneralSettingsTest, LoadFillsRowsFromTheKeysAfterTopToolFixed) {
    putSmallSet(u"`````TopTool Fixed\r\n1\r\n`````StartKorvel++ WithWindows\r\n0\r\n`````Notices\r\n 2 ");
    MemoryCells cells(4);
    store.LoadSettingsGeneral(cells);
    EXPECT_EQ(cells.texts, (std::vector<Text>{u"", u"1 - One", u"0 - No", u"10 - Ten"}));
    EXPECT_EQ(store.TopToolFixedLine, 3);
    EXPECT_EQ(GetSettingValueAt(cells, 3), 10);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(GeneralSettingsTest, WithoutTopToolFixedEverySettingReadsZero) {
    putSmallSet(u"`````Notices\r\n1");
    MemoryCells cells(4);
    store.LoadSettingsGeneral(cells);
    for (long n = 1; n < 4; ++n)
        EXPECT_EQ(GetSettingValueAt(cells, n), 0);
    // A "TopTool Fixed" only on the header line does not count either.
    put("Settings.txt", u"`````TopTool Fixed\r\n`````Notices\r\n1");
    store.LoadSettingsGeneral(cells);
    EXPECT_EQ(cells.texts, std::vector<Text>(4));
    EXPECT_TRUE(boxes.shown.empty());
}

// Bad values keep their settings' defaults and loading goes on; the file is named once, with the
// first fault and how many more there are, not in a box per value.
TEST_F(GeneralSettingsTest, BadValuesAreNotedOnceWithTheFirstAndLoadingGoesOn) {
    putSmallSet(u"`````TopTool Fixed\r\n2\r\n`````StartKorvel++ WithWindows\r\nx\r\n`````Unknown key\r\n5\r\n"
                u"`````Notices\r\n1\r\n`````Notices again");
    MemoryCells cells(4);
    cells.texts[1] = u"kept";
    takeUnreadableFiles();
    store.LoadSettingsGeneral(cells);
    EXPECT_TRUE(boxes.shown.empty());
    const std::vector<Text> noted = takeUnreadableFiles();
    ASSERT_EQ(noted, std::vector<Text>{store.pathOf(TypingSettingsFileName)});
    const Text message = unreadableFilesMessage(noted);
    EXPECT_NE(message.find(u"the value of \"TopTool Fixed\" on line 5 is out of range: 2; and 2 more faults"),
              Text::npos)
        << toUtf8(message);
    EXPECT_EQ(cells.texts[1], u"kept");
    EXPECT_EQ(cells.texts[3], u"1 - On");
}

TEST_F(GeneralSettingsTest, ChoiceBlocksEndAtAnEmptyLine) {
    putSmallSet(u"");
    EXPECT_EQ(store.LoadSettingChoices(u"Notices"), u"0 - None|1 - On|10 - Ten");
    EXPECT_EQ(store.LoadSettingChoices(u"notices"), u""); // the header's case counts
    EXPECT_EQ(store.LoadSettingChoices(u"Missing"), u"");
    EXPECT_TRUE(boxes.shown.empty());
    const auto noted = [] {
        const std::vector<Text> files = takeUnreadableFiles();
        const Text message = files.empty() ? Text() : unreadableFilesMessage(files);
        forgetUnreadableFiles();
        return message;
    };
    EXPECT_NE(noted().find(u"(it lacks the choices of \"notices\")"), Text::npos);
    // Cut short at a line break: inside a block (which loses its last choice), or before it.
    put("Settings-Choices.txt", u"Choices\r\n`````Notices\r\n0 - None\r\n1 - On");
    EXPECT_EQ(store.LoadSettingChoices(u"Notices"), u"0 - None|");
    EXPECT_NE(noted().find(u"(it is cut short: the choices of \"Notices\" run to its end)"), Text::npos);
    put("Settings-Choices.txt", u"Choices\r\n`````TopTool Fixed\r\n0 - None\r\n1 - One\r\n\r\n");
    EXPECT_EQ(store.LoadSettingChoices(u"Notices"), u"");
    EXPECT_NE(noted().find(u"(it lacks the choices of \"Notices\")"), Text::npos);
    EXPECT_TRUE(boxes.shown.empty());
}

// The data files the settings are read with, saved with LF line ends as an editor on Linux saves
// them, read as they do with CR LF.
TEST_F(GeneralSettingsTest, DataFilesWithLfLineEndsRead) {
    putSmallSet(u"`````TopTool Fixed\r\n1\r\n`````StartKorvel++ WithWindows\r\n0\r\n`````Notices\r\n 2 ");
    for (const char* name :
         {"Settings-Prompts.txt", "Settings-Headers.txt", "Settings-Choices.txt", "Settings.txt"})
        put(name, replaceAll(read(name), u"\r\n", u"\n"));
    takeUnreadableFiles();
    MemoryCells cells(4);
    store.LoadSettingsGeneral(cells);
    EXPECT_EQ(cells.texts, (std::vector<Text>{u"", u"1 - One", u"0 - No", u"10 - Ten"}));
    std::vector<Text> prompts;
    EXPECT_EQ(store.LoadSettingsPrompts(prompts), 2);
    EXPECT_EQ(prompts.size(), 4u);
    EXPECT_EQ(takeUnreadableFiles(), std::vector<Text>{});
    EXPECT_TRUE(boxes.shown.empty());
}

// Cut short at a line break, the tools list names fewer tools than there are: the ones it names
// are read, and it is named.
TEST_F(GeneralSettingsTest, AToolsListCutShortIsNamed) {
    put("Tools.txt", u"Tools\r\n0 - None\r\n1 - Tamil Fonts Converter\r\n2 - Sanskrit Tamil Colorizer\r\n");
    takeUnreadableFiles();
    Text line;
    ASSERT_TRUE(store.toolLine(1, line));
    EXPECT_EQ(line, u"1 - Tamil Fonts Converter");
    EXPECT_FALSE(store.toolLine(9, line));
    const std::vector<Text> noted = takeUnreadableFiles();
    ASSERT_EQ(noted, std::vector<Text>{store.pathOf(ToolsFileName)});
    EXPECT_NE(unreadableFilesMessage(noted).find(u"(it is cut short: it holds 3 of its 16 tools)"),
              Text::npos);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(GeneralSettingsTest, PromptsGiveTheRowsAndTheLongest) {
    putSmallSet(u"");
    std::vector<Text> prompts;
    EXPECT_EQ(store.LoadSettingsPrompts(prompts), 2);
    EXPECT_EQ(prompts.size(), 4u);
    put("Settings-Prompts.txt", u"Settings\r\nA\r\n"); // a final line break adds an empty row
    EXPECT_EQ(store.LoadSettingsPrompts(prompts), 1);
    EXPECT_EQ(prompts.size(), 3u);
    put("Settings-Prompts.txt", u"Settings");
    EXPECT_EQ(store.LoadSettingsPrompts(prompts), 0);
}

TEST_F(GeneralSettingsTest, WritingFromTheGridAndDirectly) {
    putSmallSet(u"`````TopTool Fixed\r\n1\r\n`````StartKorvel++ WithWindows\r\n0\r\n`````Notices\r\n2");
    MemoryCells cells(4);
    cells.texts = {u"", u"1 - One", u"0 - No", u"10 - Ten"};
    cells.texts[3] = u"1 - On";
    store.WriteSettingsGeneral(u"Notices", cells);
    EXPECT_EQ(read("Settings.txt"), u"Header\r\n`````Fast Editing\r\n1\r\n`````TopTool Fixed\r\n1\r\n"
                                    u"`````StartKorvel++ WithWindows\r\n0\r\n`````Notices\r\n1");
    EXPECT_EQ(folder.readBytes("Dored Edivuv Edori/Settings.txt").substr(0, 2), "\xFF\xFE");

    store.WriteSettingsGeneralDirect(u"TopTool Fixed", u"0");
    store.WriteSettingsGeneralDirect(u"TopTool", u"9"); // not a whole key line: nothing written
    EXPECT_EQ(read("Settings.txt"), u"Header\r\n`````Fast Editing\r\n1\r\n`````TopTool Fixed\r\n0\r\n"
                                    u"`````StartKorvel++ WithWindows\r\n0\r\n`````Notices\r\n1");
    EXPECT_TRUE(boxes.shown.empty());

    // A missing key line, or one without a value line, is reported and nothing is written.
    const Text before = read("Settings.txt");
    store.WriteSettingsGeneral(u"Missing", cells);
    put("Settings.txt", u"Header\r\n`````Notices");
    store.WriteSettingsGeneral(u"Notices", cells);
    store.WriteSettingsGeneralDirect(u"Notices", u"1");
    EXPECT_EQ(reportedTags(boxes), (std::vector<Text>{u"GENL - WrS", u"GENL - WrS", u"GENLD - WrS"}));
    EXPECT_EQ(read("Settings.txt"), u"Header\r\n`````Notices");
    EXPECT_NE(before, u"");
}

TEST_F(GeneralSettingsTest, WritersNeverOverwriteAKeyLine) {
    putSmallSet(u"");
    // Notices has no value line: the next line is the key line of another setting.
    const Text adjacent = u"Header\r\n`````Notices\r\n`````TopTool Fixed\r\n1";
    put("Settings.txt", adjacent);
    MemoryCells cells(4);
    cells.texts[3] = u"1 - On";
    store.WriteSettingsGeneral(u"Notices", cells);
    store.WriteSettingsGeneralDirect(u"Notices", u"1");
    EXPECT_EQ(read("Settings.txt"), adjacent);
    // A value that would be a key line or a line of its own is not written.
    store.WriteSettingsGeneralDirect(u"TopTool Fixed", u"`````Notices");
    store.WriteSettingsGeneralDirect(u"TopTool Fixed", u"0\r\n`````Notices");
    EXPECT_EQ(read("Settings.txt"), adjacent);
    EXPECT_EQ(reportedTags(boxes),
              (std::vector<Text>{u"GENL - WrS", u"GENLD - WrS", u"GENLD - WrS", u"GENLD - WrS"}));
}

TEST_F(GeneralSettingsTest, StartupLinkOnAFullDiskIsReportedAndLeavesNothing) {
    std::filesystem::create_directories(startupDir);
    {
        test::FileSizeLimit fullAfter(8);
        CreateStartupLink();
    }
    EXPECT_TRUE(std::filesystem::is_empty(startupDir));
    EXPECT_EQ(reportedTags(boxes), (std::vector<Text>{u"WT-File"}));
}

TEST_F(GeneralSettingsTest, UnreadableSettingsFileIsNeverRewritten) {
    putSmallSet(u"`````Notices\r\n2");
    const std::filesystem::path file = folder.rizu() / "Dored Edivuv Edori" / "Settings.txt";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file); // a folder where the file should be: unreadable
    MemoryCells cells(4);
    cells.texts[3] = u"1 - On";
    store.WriteSettingsGeneral(u"Notices", cells);
    store.WriteSettingsGeneralDirect(u"Notices", u"1");
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(GeneralSettingsTest, StartWithDesktopSettingKeepsTheLink) {
    const std::filesystem::path link = startupDir / "KorvelPP.desktop";
    putSmallSet(u"`````TopTool Fixed\r\n0\r\n`````StartKorvel++ WithWindows\r\n1");
    MemoryCells cells(4);
    store.LoadSettingsGeneral(cells);
    ASSERT_TRUE(std::filesystem::exists(link));
    const std::string entry = test::readFileBytes(link);
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\nName=Korvel++\nExec=\""), std::string::npos);
    EXPECT_NE(entry.find(toUtf8(programFolder()) + "/Korvel++\"\n"), std::string::npos);

    // Ensuring again does not write it again.
    test::writeFileBytes(link, entry + "X-Mark=kept\n");
    store.LoadSettingsGeneral(cells);
    EXPECT_EQ(test::readFileBytes(link), entry + "X-Mark=kept\n");

    // Value 3 deletes it at the next load, as 0 does.
    put("Settings.txt", u"Header\r\n`````TopTool Fixed\r\n0\r\n`````StartKorvel++ WithWindows\r\n3");
    store.LoadSettingsGeneral(cells);
    EXPECT_FALSE(std::filesystem::exists(link));
    EXPECT_TRUE(boxes.shown.empty());

    // No autostart folder: the message, and nothing written.
    startup.path.clear();
    put("Settings.txt", u"Header\r\n`````TopTool Fixed\r\n0\r\n`````StartKorvel++ WithWindows\r\n2");
    store.LoadSettingsGeneral(cells);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, StartupLinkMessage);
    EXPECT_EQ(boxes.shown[0].title, u"Kavirel Converter");
    EXPECT_FALSE(std::filesystem::exists(startupDir / "KorvelPP.desktop"));
}

TEST(StartupLinkTest, DesktopEntryQuotingAndExistingKeys) {
    EXPECT_EQ(desktopExecQuoted(u"/opt/my apps/Korvel++"), u"\"/opt/my apps/Korvel++\"");
    EXPECT_EQ(desktopExecQuoted(u"/a\"b$c`d\\e%f"), u"\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\"");
    EXPECT_EQ(startupLinkContent(u"", u"/p/K"),
              u"[Desktop Entry]\nType=Application\nName=Korvel++\nExec=\"/p/K\"\n");
    EXPECT_EQ(
        startupLinkContent(u"# mine\n[Desktop Entry]\nExec=old\nX-Delay=5\n[Other]\nExec=keep\n", u"/p/K"),
        u"# mine\n[Desktop Entry]\nExec=\"/p/K\"\nX-Delay=5\nType=Application\nName=Korvel++\n[Other]\n"
        u"Exec=keep\n");
}

TEST_F(GeneralSettingsTest, ShippedFilesAgree) {
    for (const char* name : {"Settings.txt", "Settings-Prompts.txt", "Settings-Headers.txt",
                             "Settings-Choices.txt", "Tools.txt"}) {
        const std::string bytes = test::readFileBytes(ShippedFolder / name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << name;
        folder.writeBytes(std::string("Dored Edivuv Edori/") + name, bytes);
    }
    std::vector<Text> prompts;
    store.LoadSettingsPrompts(prompts);
    ASSERT_EQ(prompts.size(), 23u);
    const std::vector<Text> headers = store.headerLines();
    ASSERT_EQ(headers.size(), 23u);

    MemoryCells cells(23);
    store.LoadSettingsGeneral(cells);
    EXPECT_TRUE(boxes.shown.empty());
    const std::vector<Text> lines = splitLines(read("Settings.txt"));
    long keys = 0;
    for (std::size_t i = std::size_t(store.TopToolFixedLine); i < lines.size(); i += 2) {
        ++keys;
        const Text key = lines[i].substr(5);
        EXPECT_EQ(key, headers[std::size_t(keys)]) << "row " << keys; // written back by header
        EXPECT_EQ(FindSettingHeaderRow(key, headers), keys) << toUtf8(key);
        const std::vector<Text> choices = split(store.LoadSettingChoices(key), u"|");
        for (std::size_t k = 0; k < choices.size(); ++k)
            EXPECT_EQ(settingValueOfChoiceText(choices[k]), long(k)) << toUtf8(choices[k]);
        EXPECT_EQ(cells.texts[std::size_t(keys)],
                  choices.at(std::size_t(settingValueOfChoiceText(lines[i + 1]))));
        EXPECT_FALSE(prompts[std::size_t(keys)].empty());
    }
    EXPECT_EQ(keys, 22);
    EXPECT_EQ(lines[std::size_t(store.TopToolFixedLine)], u"`````TopTool Fixed");
    // The main window's keys stand before the general settings, "Include Hotkeys" before "Present Hotkey".
    Text before;
    for (long i = 1; i < store.TopToolFixedLine; ++i)
        if (startsWith(lines[std::size_t(i)], u"`````")) before += lines[std::size_t(i)].substr(5) + u",";
    EXPECT_EQ(before,
              u"Fast Editing,Include Hotkeys,Present Hotkey,Global Typing,Instant Typing,"
              u"Extended Mappings,Alternate Mappings,Smart Editing,CopyPaste Editing,TopTool Selected,");
    // Row 1's choices are the tool lines, numbered as the Tools menu numbers its tools.
    const std::vector<Text> tools = split(store.LoadSettingChoices(u"TopTool Fixed"), u"|");
    ASSERT_EQ(tools.size(), 16u);
    for (long t = 0; t < 16; ++t) {
        Text line;
        ASSERT_TRUE(store.toolLine(t, line));
        EXPECT_EQ(line, tools[std::size_t(t)]);
    }
    Text line;
    EXPECT_FALSE(store.toolLine(16, line));
    EXPECT_EQ(takeUnreadableFiles(), std::vector<Text>{});
    EXPECT_EQ(tools[9], u"9 - Fonts Viewer");
    EXPECT_EQ(tools[15], u"15 - URL Normalizer");
    EXPECT_EQ(headers[2], StartWithWindowsKey);
    EXPECT_TRUE(contains(headers[6], u"CloseButton Click"));
}

} // namespace
