/*
 * Tests the legacy settings window (koset), which ties check boxes to name=value lines of an ini
 * file in a temporary program folder. Each test writes the ini bytes before creating the window,
 * because creating it loads the file. Load faults are noted in the unreadable-files list rather
 * than shown in a box, and clicks rewrite only lines that already exist. SetUp and TearDown unload
 * the window and reset ExcelTypingMode, shared state that the spreadsheet box changes, so nothing
 * carries from one test to the next.
 */
#include "core/app_info.h"
#include "core/data_folders.h"
#include "core/unreadable_files.h"
#include "platform/message_box.h"
#include "settings/ui/legacy_settings_window.h"
#include "settings/ui/report_count.h"
#include "support/temp_program_folder.h"
#include "winkit/form_controls.h"
#include "winkit/forms.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

constexpr const char* IniFile = "dodirer/inis/ko-settings.ini";

// Holds each key the window reads, grouped by section, so a load finds them all and notes nothing.
const std::string FullIni =
    "[General]\r\nStartKorvelSilently=1\r\nOnCloseMinimizeKorvel=0\r\nStartKorvelMinimized=0\r\n"
    "BalloonTipAtStartup=1\r\n[Tamil-Phonetics]\r\nExcludeH=1\r\nTamilNumeralsConversion=0\r\n"
    "[Tamil-Net99]\r\nConsecutiveAgaraUyirmeys=1\r\n[OtherLangs-Phonetics]\r\nClassic=1\r\n"
    "chCh=1\r\n[OtherLangs-Any]\r\nUseMyOwnKeyboardLayout=0\r\n";

class KosetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clearing the noted files here means notedFault sees only what this test's load noted.
        forms::unload<koset>();
        SetTypingDataFolders();
        forgetUnreadableFiles();
        ExcelTypingMode = 0;
    }
    void TearDown() override {
        forms::unload<koset>();
        ExcelTypingMode = 0;
    }
    // The file must exist before instance() is called, because creating the window reads it.
    koset& load(const std::string& ini) {
        folder.writeBytes(IniFile, ini);
        return forms::instance<koset>();
    }
    std::string ini() const { return folder.readBytes(IniFile); }
    int reportsOf(TextView tag) const { return test::reportsOf(boxes, tag); }
    // What the load noted of the file, the only one it noted.
    Text notedFault() const {
        const std::vector<Text> noted = takeUnreadableFiles();
        const Text path = folder.rizuPath(IniFile);
        if (noted != std::vector<Text>{path}) return u"noted: " + join(noted, u", ");
        const Text message = unreadableFilesMessage(noted);
        const auto start = message.find(path + u"\r\n(") + path.size() + 3;
        return message.substr(start, message.find(u")\r\n", start) - start);
    }

    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(KosetTest, FullFileLoadsEveryBoxWithoutReports) {
    koset& w = load(FullIni);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(checkValue(w.chbTekoGeneral[1]), 1);
    EXPECT_EQ(checkValue(w.chbTekoGeneral[4]), 1);
    EXPECT_EQ(checkValue(w.chbTeko[0]), 1);
    EXPECT_EQ(checkValue(w.chbTeko[1]), 0);
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[0]), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Settings"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.size(), QSize(7455 / 15, 3795 / 15));
    EXPECT_EQ(GetTekoOptionValue(1), 0);
    // An unknown option number gives nullopt, not a default.
    EXPECT_EQ(GetTekoOptionValue(9), std::nullopt);
    // The bytes are identical, so loading did not rewrite the file.
    EXPECT_EQ(ini(), FullIni); // loading writes nothing
}

TEST_F(KosetTest, LinesAreFoundByExactNameWhateverTheirSection) {
    koset& w = load("[General]\r\nExcludeH=0\r\nExcludeH=1\r\n TamilNumeralsConversion=0\r\nClassic=0\r\n"
                    "StartKorvelMinimized=1\r\n");
    EXPECT_EQ(checkValue(w.chbTeko[0]), 0);         // first line counts, section ignored
    EXPECT_EQ(checkValue(w.chbTeko[1]), 1);         // leading space: another name, design state stays
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[1]), 0); // Classic off ...
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[2]), 1); // ... ticks Modern
    EXPECT_EQ(checkValue(w.chbTekoGeneral[3]), 1);
    // Box 3 loads ticked, yet ExcelTypingMode stays 0.
    EXPECT_EQ(ExcelTypingMode, 0); // only a click sets the mode
    // The Tamil-Net99 and OtherLangs-Any groups found nothing: the file is named once, no box.
    EXPECT_TRUE(boxes.shown.empty());
    // Two groups found nothing: Tamil-Net99 is named, and OtherLangs-Any is counted as the one
    // more fault.
    EXPECT_EQ(notedFault(), u"it holds none of the [Tamil-Net99] settings; and 1 more faults");
}

TEST_F(KosetTest, BadTamilValueEndsItsGroupOtherBadValuesArePassedOver) {
    // The first non-number in the Tamil group stops that group. A bad value in another group is
    // skipped, and a number that is no box state is found but not applied.
    koset& w = load("ExcludeH=x\r\nTamilNumeralsConversion=0\r\nClassic=0\r\nchCh=x\r\n"
                    "UseMyOwnKeyboardLayout=5\r\n");
    EXPECT_EQ(checkValue(w.chbTeko[0]), 1);
    EXPECT_EQ(checkValue(w.chbTeko[1]), 1); // never read: the group ended at ExcludeH
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[1]), 0);
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[2]), 1);
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[0]), 0);
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[3]), 0); // 5 is no box state: passed over, yet found
    // General and Tamil-Net99 found nothing, the Tamil and the chCh values are no numbers.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(notedFault(), u"it holds none of the [General] settings; and 3 more faults");
}

TEST_F(KosetTest, MissingFileKeepsTheDesignStatesAndIsNamedOnce) {
    koset& w = forms::instance<koset>();
    EXPECT_TRUE(boxes.shown.empty());
    // With no file at all, the fault noted is MissingFileFault, and each box keeps its design
    // state.
    EXPECT_EQ(notedFault(), MissingFileFault);
    EXPECT_EQ(checkValue(w.chbTeko[0]), 1);
    EXPECT_EQ(checkValue(w.chbTeko[1]), 1);
    EXPECT_EQ(checkValue(w.chbTeko99[0]), 1);
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[1]), 1);
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[2]), 0);
    EXPECT_EQ(checkValue(w.chbTekoGeneral[3]), 0);
    // A click then creates nothing.
    setCheckValue(w.chbTeko[0], 0);
    // Clicks only rewrite an existing file; they never create one.
    EXPECT_FALSE(std::filesystem::exists(folder.rizu() / IniFile));
}

TEST_F(KosetTest, ClicksRewriteOnlyTheFirstExistingLine) {
    koset& w = load("[Tamil-Phonetics]\r\nExcludeH=1\r\nExcludeH=1\r\nchCh=0\r\n");
    // Anything the load showed is cleared, so the final check covers the clicks alone.
    boxes.shown.clear();
    setCheckValue(w.chbTeko[0], 0);
    // Only the first ExcludeH line changes; the duplicate keeps "1".
    EXPECT_EQ(ini(), "[Tamil-Phonetics]\r\nExcludeH=0\r\nExcludeH=1\r\nchCh=0\r\n");
    // A key missing from the file: the box changes, the file does not.
    setCheckValue(w.chbTeko[1], 0);
    // This box's key is absent from the file, so ticking it writes nothing.
    setCheckValue(w.chbTekoGeneral[1], 1);
    EXPECT_EQ(ini(), "[Tamil-Phonetics]\r\nExcludeH=0\r\nExcludeH=1\r\nchCh=0\r\n");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KosetTest, UnchangedValueLeavesTheFileUntouched) {
    // Stored as UTF-16: any rewrite would change its bytes.
    const std::string utf16("\xFF\xFE"
                            "c\0h\0C\0h\0=\0"
                            "1\0",
                            14);
    koset& w = load(utf16);
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[0]), 1);
    // Calling the handler with the value unchanged writes nothing, so the UTF-16 bytes survive.
    w.chbTekoLangsAll_Click(0);
    EXPECT_EQ(ini(), utf16);
    setCheckValue(w.chbTekoLangsAll[0], 0);
    // A change rewrites the file as UTF-8 with no mark. No line break is added, because the
    // original had none.
    EXPECT_EQ(ini(), "chCh=0"); // written whole, as UTF-8 without a mark
}

TEST_F(KosetTest, SchemeBoxesStayOppositeAndStoreClassicOnly) {
    koset& w = load("Classic=1\r\n");
    // Ticking the Modern box unticks Classic and stores Classic=0; Modern has no key of its own.
    setCheckValue(w.chbTekoLangsAll[2], 1);
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[1]), 0);
    EXPECT_EQ(ini(), "Classic=0\r\n");
    setCheckValue(w.chbTekoLangsAll[1], 1);
    EXPECT_EQ(checkValue(w.chbTekoLangsAll[2]), 0);
    EXPECT_EQ(ini(), "Classic=1\r\n");
    EXPECT_TRUE(tagOf(w.chbTekoLangsAll[1]).isEmpty());
    EXPECT_TRUE(tagOf(w.chbTekoLangsAll[2]).isEmpty());
}

TEST_F(KosetTest, SpreadsheetBoxAsksBeforeTicking) {
    koset& w = load("StartKorvelMinimized=0\r\n");
    boxes.shown.clear();
    // The queued answer is given to the next box shown.
    boxes.answer(platform::MsgResult::No);
    setCheckValue(w.chbTekoGeneral[3], 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              u"This option has to be ticked only if you face issues in typing in 'Microsoft EXCEL' and 'Not "
              u"Otherwise'. So, are you SURE YOU WISH TO TICK this option?\r\n\r\nImportant Note:\r\nIf you "
              u"choose to "
              u"select 'Yes' now, then REMEMBER to untick this option again, without fail, whenever you need "
              u"to type "
              u"in applications other than MS-Excel.");
    EXPECT_EQ(boxes.shown[0].title, AppTitle);
    EXPECT_EQ(boxes.shown[0].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(checkValue(w.chbTekoGeneral[3]), 0);
    EXPECT_EQ(ExcelTypingMode, 0);
    // After a No, the flag is cleared again, so the next click on this box is handled normally.
    EXPECT_FALSE(w.IgnoreNextGeneralClick);
    EXPECT_EQ(ini(), "StartKorvelMinimized=0\r\n");

    boxes.answer(platform::MsgResult::Yes);
    setCheckValue(w.chbTekoGeneral[3], 1);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(ExcelTypingMode, 1);
    // The box is stored under StartKorvelMinimized, as the file shows.
    EXPECT_EQ(ini(), "StartKorvelMinimized=1\r\n");

    // Unticking never asks and always leaves the mode.
    setCheckValue(w.chbTekoGeneral[3], 0);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(ExcelTypingMode, 0);
    EXPECT_EQ(ini(), "StartKorvelMinimized=0\r\n");
}

TEST_F(KosetTest, SpreadsheetBoxTickedAtLoadCanBeUntickedWithoutAQuestion) {
    koset& w = load("StartKorvelMinimized=1\r\n");
    boxes.shown.clear();
    // The box was ticked by the load, not by a click, yet unticking it still asks nothing.
    setCheckValue(w.chbTekoGeneral[3], 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ini(), "StartKorvelMinimized=0\r\n");
    EXPECT_EQ(ExcelTypingMode, 0);
}

TEST_F(KosetTest, CategoryListShowsOnePageAndSkipsSeparators) {
    koset& w = load(FullIni);
    EXPECT_FALSE(w.frameTeko[0]->isHidden());
    EXPECT_TRUE(w.frameTeko[1]->isHidden());
    EXPECT_EQ(w.frameTeko[0]->pos(), QPoint(2685 / 15, 150 / 15));
    // Row 1 is a separator, so selection moves past it in the direction of travel, here down to
    // row 2, which shows frame 1.
    w.lcat->setCurrentRow(1); // a separator, reached going down
    EXPECT_EQ(w.lcat->currentRow(), 2);
    EXPECT_FALSE(w.frameTeko[1]->isHidden());
    EXPECT_TRUE(w.frameTeko[0]->isHidden());
    // With the last index set to 4, selecting row 3 counts as moving up and lands back on row 2.
    w.LastCategoryIndex = 4;
    w.lcat->setCurrentRow(3); // reached going up
    EXPECT_EQ(w.lcat->currentRow(), 2);
    w.lcat->setCurrentRow(4);
    // Row 4 shows frame 2, so list rows and frame indexes differ once separators are skipped.
    EXPECT_FALSE(w.frameTeko[2]->isHidden());
    EXPECT_TRUE(w.frameTeko[1]->isHidden());
}

} // namespace
