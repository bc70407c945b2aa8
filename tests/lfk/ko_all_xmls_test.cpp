// The finalizer window as the hidden store of the master LFK list.
#include "core/data_folders.h"
#include "core/ui/forms.h"
#include "lfk/ui/ko_all_xmls.h"
#include "platform/message_box.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kv::lfk::test {
namespace {

class KoAllXmlsTest : public ::testing::Test {
  protected:
    KoAllXmlsTest() {
        // The shipped data tree is copied into the temporary folder before SetTypingDataFolders
        // runs.
        std::filesystem::copy(std::filesystem::path(LFK_TEST_SOURCE_DIR) / "data/Rizu/Dored Edivuv Edori",
                              folder.rizu() / "Dored Edivuv Edori", std::filesystem::copy_options::recursive);
        SetTypingDataFolders();
    }
    // Unloading the form lets the next test build a fresh instance.
    ~KoAllXmlsTest() override { forms::unload<koAllXmls>(); }

    kv::test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
};

TEST_F(KoAllXmlsTest, LoadingTheWindowFillsTheMasterListFromTheFinalizedList) {
    // Getting the instance loads the window without showing it.
    koAllXmls& w = forms::instance<koAllXmls>();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(boxes.shown.empty());
    // 17 rows are the header row plus 16 LFK rows. This matches "16" in cbxUpto and the 16 entries
    // of cbxGoTo below.
    ASSERT_EQ(w.flx1->Rows(), 17);
    EXPECT_EQ(w.flx1->Cols(), 12);
    EXPECT_EQ(w.flx1->TextMatrix(0, HotkeyDigitColumn), u"HotKey");
    EXPECT_EQ(w.flx1->TextMatrix(0, HelpColumn), u"HELP");
    EXPECT_EQ(w.flx1->ColComboItems(HotkeyDigitColumn), u"1|2|3|4|5|6|7|8|9");
    EXPECT_EQ(w.lfkOfRow(1), u"Tamil-Unicode-PhoneticTransliteration");
    EXPECT_EQ(w.flx1->TextMatrix(4, HelpColumn), u"?");
    EXPECT_TRUE(w.flx1->CellFontBoldAt(4, HelpColumn));
    EXPECT_EQ(w.flx1->CellForeColorAt(4, HelpColumn), QColor(0, 0, 255));
    EXPECT_EQ(w.flx1->CellCheckedAt(4, TopColumn), 2);
    EXPECT_EQ(w.flx1->CellComboCueAt(9, HotkeyDigitColumn), 1);
    EXPECT_EQ(w.flx1->CellComboCueAt(10, HotkeyDigitColumn), 0);
    EXPECT_EQ(w.cbxUpto->currentText(), QStringLiteral("16"));
    EXPECT_EQ(w.cbxGoTo->count(), 16);
    EXPECT_TRUE(w.masterList().finalizedJustLoaded);
    // The engine language of a row is its language's place in the language list.
    for (int r = 1; r < w.flx1->Rows(); ++r) {
        if (w.flx1->TextMatrix(r, LanguageColumn) == u"Kannada") {
            EXPECT_EQ(w.languageIndexOfRow(r), 4);
        }
    }

    // The window hides instead of closing: the store survives.
    w.close();
    EXPECT_TRUE(forms::isLoaded<koAllXmls>());
    EXPECT_EQ(&forms::instance<koAllXmls>(), &w);
}

TEST_F(KoAllXmlsTest, SavingWritesTheListBackUnchanged) {
    koAllXmls& w = forms::instance<koAllXmls>();
    // Saving under "Copy" writes Settings-Lfks-Copy.txt. Matching its bytes with the finalized
    // file shows a load and save round trip changes nothing.
    w.masterList().SaveLfkList(u"Copy");
    EXPECT_EQ(folder.readBytes("Dored Edivuv Edori/inps/Settings-Lfks-Copy.txt"),
              folder.readBytes("Dored Edivuv Edori/inps/Settings-Lfks-Finalized.txt"));
}

TEST_F(KoAllXmlsTest, ALaterLoadReordersTheRowsAndKeepsTheirLooks) {
    koAllXmls& w = forms::instance<koAllXmls>();
    // Loading the "Sorted" list changes the row order, puts an Assamese LFK first and keeps the
    // cell formatting, as the checks on row 15 show.
    w.masterList().LoadLfkList(u"Sorted");
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_EQ(w.flx1->Rows(), 17);
    EXPECT_EQ(w.lfkOfRow(1), u"Assamese-Unicode-KavirelPhonetic");
    EXPECT_EQ(w.flx1->TextMatrix(15, HotkeyDigitColumn), u"15");
    EXPECT_EQ(w.flx1->TextMatrix(15, DownColumn), u"\u2193");
    EXPECT_TRUE(w.flx1->CellFontBoldAt(15, HelpColumn));
    EXPECT_TRUE(w.flx1->Redraw());
    // After the reload, no row is hidden.
    for (int r = 1; r < w.flx1->Rows(); ++r)
        EXPECT_FALSE(w.flx1->RowHidden(r));
}

} // namespace
} // namespace kv::lfk::test
