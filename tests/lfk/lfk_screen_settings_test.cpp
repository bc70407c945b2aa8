// The finalizer's screen file: reading the size and state, rewriting one key, and the size the
// window opens at.
#include "base/failure.h"
#include "core/data_folders.h"
#include "core/unreadable_files.h"
#include "lfk/lfk_screen_settings.h"
#include "platform/message_box.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"

#include <gtest/gtest.h>

namespace kv::lfk::test {
namespace {

class ScreenSettingsTest : public ::testing::Test {
  protected:
    ScreenSettingsTest() { SetTypingDataFolders(); }
    void writeScreenFile(const std::u16string& text) {
        folder.writeBytes(File, kv::test::utf16leBytes(text));
    }
    std::u16string screenFile() const { return kv::test::textOfUtf16leBytes(folder.readBytes(File)); }

    const std::string File = "Dored Edivuv Edori/inps/Settings-Lfks-Screen.txt";
    const std::u16string Shipped = u"Screen\r\n`````Last ScreenWidth\r\n14145\r\n`````Last ScreenHeight\r\n"
                                   u"7905\r\nnote\r\n`````Maximized State\r\n0";
    kv::test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(ScreenSettingsTest, ReadsTheThreeKeys) {
    writeScreenFile(
        u"`````Maximized State\r\n1\r\n`````Last ScreenWidth\r\n 16000 \r\n`````Last ScreenHeight\r\n"
        u"9000\r\n`````Maximized State\r\n1");
    LfkScreenSettings s;
    LoadSettingsLfks(s);
    EXPECT_EQ(s.lastScreenWidth, 16000);
    EXPECT_EQ(s.lastScreenHeight, 9000);
    EXPECT_EQ(s.maximizedState, 1);
    EXPECT_TRUE(boxes.shown.empty());
}

// A value that is missing or no number keeps its default and the rest is read; the file is named
// once with what is wrong, and no box names no file.
TEST_F(ScreenSettingsTest, ADamagedValueKeepsItsDefaultAndTheFileIsNamed) {
    struct Case {
        const char16_t* text;
        const char16_t* fault;
        long width, height, maximized;
    };
    const Case cases[] = {
        {u"h\r\n`````Last ScreenWidth\r\n15000\r\n`````Last ScreenHeight\r\nwide\r\n`````Maximized "
         u"State\r\n1",
         u"the value of \"Last ScreenHeight\" on line 5 is no number: wide", 15000, 0, 1},
        {u"h\r\n`````Maximized State\r\n1\r\n`````Last ScreenWidth",
         u"\"Last ScreenWidth\" on line 4 has no value", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.fault));
        forgetUnreadableFiles(); // each case as a run of its own
        writeScreenFile(c.text);
        LfkScreenSettings s;
        LoadSettingsLfks(s);
        EXPECT_EQ(s.lastScreenWidth, c.width);
        EXPECT_EQ(s.lastScreenHeight, c.height);
        EXPECT_EQ(s.maximizedState, c.maximized);
        EXPECT_TRUE(boxes.shown.empty());
        const std::vector<Text> noted = takeUnreadableFiles();
        ASSERT_EQ(noted.size(), 1u);
        EXPECT_NE(unreadableFilesMessage(noted).find(c.fault), Text::npos)
            << toUtf8(unreadableFilesMessage(noted));
    }
}

TEST_F(ScreenSettingsTest, WritingAKeyReplacesItsValueOnly) {
    writeScreenFile(Shipped);
    const LfkScreenSettings s{15000, 8000, 0};
    WriteSettingsLfksScreen(s, u"Last ScreenWidth", false);
    WriteSettingsLfksScreen(s, u"Maximized State", true);
    WriteSettingsLfksScreen(s, u"Unknown Key", true);
    EXPECT_EQ(screenFile(),
              u"Screen\r\n`````Last ScreenWidth\r\n15000\r\n`````Last ScreenHeight\r\n7905\r\nnote\r\n"
              u"`````Maximized State\r\n1");
    EXPECT_TRUE(boxes.shown.empty());

    // A key line without its value line is reported and nothing is written.
    writeScreenFile(u"h\r\n`````Last ScreenHeight");
    WriteSettingsLfksScreen(s, u"Last ScreenHeight", false);
    EXPECT_EQ(kv::test::reportedTags(boxes).back(), u"WS-Lfks");
    EXPECT_EQ(screenFile(), u"h\r\n`````Last ScreenHeight");
}

TEST_F(ScreenSettingsTest, AMissingFileIsReportedAndNeverWritten) {
    LfkScreenSettings s;
    LoadSettingsLfks(s);
    WriteSettingsLfksScreen(s, u"Last ScreenWidth", false);
    EXPECT_FALSE(std::filesystem::exists(folder.rizu() / File));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(kv::test::reportedTags(boxes).front().substr(0, 3), u"RFF");
    EXPECT_EQ(finalizerOpeningSize(s, 15, 15), (PixelSize{902, 375}));
}

TEST(FinalizerOpeningSize, StoredTwipsThroughTheFactorsAtLeastTheSmallestSize) {
    struct Case {
        long width, height;
        int tppX, tppY;
        PixelSize size;
    };
    const Case cases[] = {
        {6000, 7905, 15, 15, {902, 527}},   // 6000 twips raised to 13530 (902 pixels)
        {14145, 4000, 15, 15, {943, 375}},  // too low
        {14145, 7905, 12, 12, {1179, 659}}, // 120 dpi
        {11118, 4506, 12, 12, {926, 376}},  // halves to even: 926.5 and 375.5
        {13545, 5625, 15, 15, {903, 375}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finalizerOpeningSize({c.width, c.height, 0}, c.tppX, c.tppY), c.size) << c.width;
    EXPECT_THROW(finalizerOpeningSize({}, 0, 15), FailureError);
}

} // namespace
} // namespace kv::lfk::test
