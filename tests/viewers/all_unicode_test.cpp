// The all-characters viewer's cell arithmetic and its settings file.
#include "viewers/all_unicode.h"

#include "base/text_file.h"
#include "platform/message_box.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::viewers;

// Row is ceil(code / width) and col is code - (row - 1) * width, so a multiple of the width ends
// the row above. At 60 columns 61 is R-2 C-1, 60 is R-1 C-60, 0 is R-0 C-60, and 0xFFFF = 1092 *
// 60 + 15 is R-1093 C-15.
TEST(AllUnicodeCells, CodesCellsAndRowsForSixtyARow) {
    const struct {
        std::int32_t code;
        int row, col;
    } cases[] = {{61, 2, 1}, {60, 1, 60}, {0, 0, 60}, {0x41, 2, 5}, {0xFFFF, 1093, 15}};
    for (const auto& c : cases) {
        int row = -1, col = -1;
        UvCellOfCode(c.code, 60, row, col);
        EXPECT_EQ(row, c.row) << c.code;
        EXPECT_EQ(col, c.col) << c.code;
    }
    // The count is the row of U+FFFF plus one: 1094 at 60 columns, and ceil(65535 / 50) + 1 = 1312
    // at 50.
    EXPECT_EQ(uvRowCount(60), 1094);
    EXPECT_EQ(uvRowCount(50), 1312);
    EXPECT_EQ(uvRowCount(65535), 2);
    EXPECT_EQ(uvCellText(2, 5, 60), u"A");
    EXPECT_EQ(uvCellText(1093, 15, 60), u"\uFFFF");
    // (1093, 16) maps back to 1092 * 60 + 16 = 65536, which is past U+FFFF, so the cell has no
    // text.
    EXPECT_EQ(uvCellText(1093, 16, 60), u"");
    EXPECT_EQ(uvCellText(1, 9, 60), u"\t");
    EXPECT_EQ(uvToolTip(0x41, 2, 5), u"65\r(U+0041)\r\rR-2 C-5");
}

namespace {

class UvSettingsTest : public ::testing::Test {
  protected:
    void write(const std::u16string& text) {
        folder.writeBytes("Unicode Viewer/Settings.txt", test::utf16leBytes(text));
    }
    Text read() const { return test::textOfUtf16leBytes(folder.readBytes("Unicode Viewer/Settings.txt")); }
    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
};

} // namespace

// A key is a line of five backquotes followed by its name, and its value is the next line. Reads
// trim the value, yet the rewrite keeps ' 600 ' as it was.
TEST_F(UvSettingsTest, ReadsAndRewritesValuesOfKeysThatAreThere) {
    write(u"Unicode Viewer\r\n`````ColWidth\r\n 600 \r\n`````FontName\r\nArial\r\n`````RowHeight\r\n450");
    EXPECT_EQ(GetSettingUv(u"ColWidth"), std::optional<Text>(u"600"));
    EXPECT_EQ(GetSettingUv(u"FontSize"), std::nullopt);
    EXPECT_EQ(GetSettingUv(u"fontname"), std::nullopt); // keys match exactly
    WriteSettingUv(u"FontName", u"Lohit Tamil");
    WriteSettingUv(u"FontSize", u"20"); // not added
    EXPECT_EQ(
        read(),
        u"Unicode Viewer\r\n`````ColWidth\r\n 600 \r\n`````FontName\r\nLohit Tamil\r\n`````RowHeight\r\n450");
    EXPECT_TRUE(test::reportedTags(boxes).empty());
}

// With the key on the file's last line there is no value line, so reading it and writing it each
// report once, while writing another key still works.
TEST_F(UvSettingsTest, AKeyLineThatEndsTheFileFailsBothWays) {
    write(u"Unicode Viewer\r\n`````ColWidth\r\n600\r\n`````FontName");
    EXPECT_EQ(GetSettingUv(u"FontName"), std::nullopt);
    WriteSettingUv(u"FontName", u"Arial");
    WriteSettingUv(u"ColWidth", u"700");
    EXPECT_EQ(test::reportedTags(boxes), (std::vector<Text>{u"UV - GsUv", u"UV - WsUv"}));
    EXPECT_EQ(read(), u"Unicode Viewer\r\n`````ColWidth\r\n700\r\n`````FontName");
}

TEST_F(UvSettingsTest, AMissingFileGivesNoValuesAndIsWrittenWithoutKeys) {
    folder.writeBytes("Unicode Viewer/another file.txt", "");
    EXPECT_EQ(GetSettingUv(u"ColWidth"), std::nullopt);
    ASSERT_EQ(test::reportedTags(boxes).size(), 1u);
    EXPECT_TRUE(startsWith(test::reportedTags(boxes)[0], u"RFF"));
    WriteSettingUv(u"ColWidth", u"700");
    // The write leaves just these two bytes, so the file is made without the key or its value.
    EXPECT_EQ(folder.readBytes("Unicode Viewer/Settings.txt"), "\xFF\xFE");
}

TEST_F(UvSettingsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    const std::string broken = "\xFF\xFE\x41\x00\x42"; // UTF-16 of odd length
    folder.writeBytes("Unicode Viewer/Settings.txt", broken);
    WriteSettingUv(u"ColWidth", u"700");
    EXPECT_EQ(folder.readBytes("Unicode Viewer/Settings.txt"), broken);
}
