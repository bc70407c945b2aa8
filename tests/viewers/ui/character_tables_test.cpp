// The All Unicode Characters Viewer and the Win1252 Table windows.
#include "core/unreadable_files.h"
#include "platform/fontconfig/fontconfig_fonts.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "support/build_paths.h"
#include "support/main_window_stub.h"
#include "support/reported_tags.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "viewers/ui/all_unicode_window.h"
#include "viewers/ui/win1252_table_window.h"
#include "winkit/font_list_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace kv;
using namespace kv::viewers;
using platform::fromQ;
using platform::toQ;

namespace {

// The stored font name is in lower case, yet the list selects "Zeta Sans", so the match ignores
// case.
class AllUnicodeTest : public ::testing::Test {
  protected:
    AllUnicodeTest() {
        fonts.add(u"Zeta Sans", u"Zeta Sans", {{0x20, 0x5F}});
        fonts.add(u"Alpha Serif", u"Alpha Serif", {{0x20, 0x5F}});
        writeSettings(
            u"Unicode Viewer\r\n`````ColWidth\r\n450\r\n`````RowHeight\r\n450\r\n`````FontName\r\nzeta "
            u"sans\r\n`````FontSize\r\n20");
    }
    // Both forms are unloaded before and after each test, so forms::instance builds a fresh window
    // every time.
    void SetUp() override { unloadAll(); }
    void TearDown() override { unloadAll(); }
    static void unloadAll() {
        forms::unload<allUnicode>();
        forms::unload<allTheFonts>();
    }
    void writeSettings(const std::u16string& text) {
        folder.writeBytes("Unicode Viewer/Settings.txt", test::utf16leBytes(text));
    }
    Text settings() const {
        return test::textOfUtf16leBytes(folder.readBytes("Unicode Viewer/Settings.txt"));
    }
    // Events are processed after showing the window so that layout and reflow are done before any
    // checks.
    allUnicode& open() {
        allUnicode& w = forms::instance<allUnicode>();
        w.show();
        QCoreApplication::processEvents();
        return w;
    }

    test::TempProgramFolder folder;
    platform::FakeFontSystem fonts;
    platform::ScriptedMessageBoxes boxes;
    test::MainWindowStub mainWindow;
};

} // namespace

TEST_F(AllUnicodeTest, LoadAppliesTheSettingsAndFillsEveryCode) {
    allUnicode& w = open();
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("All Unicode Characters Viewer | ")));
    EXPECT_EQ(w.lFont->currentItem()->text(), QStringLiteral("Zeta Sans"));
    EXPECT_EQ(w.lSize->currentItem()->text(), QStringLiteral("20"));
    EXPECT_EQ(w.flx1->font().pointSize(), 20);
    EXPECT_EQ(w.flx1->ColWidthMin(), 450);
    // The grid holds U+0001 through U+FFFF. Row 0 and column 0 are hidden.
    EXPECT_EQ(w.characterCount, 65535);
    EXPECT_TRUE(w.flx1->RowHidden(0));
    EXPECT_TRUE(w.flx1->ColHidden(0));
    const int n = w.perRow();
    ASSERT_GT(n, 0);
    // Rows are the header plus the codes divided by characters per row, rounded up.
    EXPECT_EQ(w.flx1->Rows(), 1 + 65535 / n + (65535 % n ? 1 : 0));
    EXPECT_EQ(w.flx1->TextMatrix(1, 1), u"\u0001");
    // Code k sits at column (k-1)%n+1 of its row. For example, with 60 per row U+FFFF lands in
    // column 15.
    EXPECT_EQ(w.flx1->TextMatrix(w.flx1->Rows() - 1, (65535 - 1) % n + 1), u"\uFFFF");
    EXPECT_TRUE(test::reportedTags(boxes).empty());
}

// The font and size lists are one row tall: the chosen entry shows whole, with no other entry cut in
// half beneath it, before and after the arrows move the choice.
TEST_F(AllUnicodeTest, TheShortListsShowOnlyWholeRows) {
    fonts.add(u"Mid Sans", u"Mid Sans", {{0x20, 0x5F}});
    allUnicode& w = open();
    for (QListWidget* list : {w.lFont, w.lSize}) {
        SCOPED_TRACE(list == w.lFont ? "font list" : "size list");
        // Adding Mid Sans gives the font list three entries, so a row can sit both above and below
        // the chosen one.
        ASSERT_GE(list->count(), 3);
        for (int move = 0; move < 2; ++move) {
            // Rows by their height alone: a name wider than the list runs on past its edge.
            const auto whole = [&](const QRect& row) {
                // A row counts as whole only if it lies fully inside the viewport. A row partly
                // inside fails both checks.
                return row.top() >= 0 && row.bottom() < list->viewport()->height();
            };
            const auto unseen = [&](const QRect& row) {
                return row.bottom() < 0 || row.top() >= list->viewport()->height();
            };
            EXPECT_TRUE(whole(list->visualItemRect(list->currentItem())));
            for (int r = 0; r < list->count(); ++r) {
                const QRect row = list->visualItemRect(list->item(r));
                EXPECT_TRUE(whole(row) || unseen(row))
                    << "row " << r << " at " << row.y() << " height " << row.height() << " in "
                    << list->viewport()->height();
            }
            list->setFocus();
            QTest::keyClick(list, move == 0 ? Qt::Key_Down : Qt::Key_Up);
        }
    }
}

TEST_F(AllUnicodeTest, ReflowFitsTheColumnsToTheWidthAndEmptiesThePastTheEnd) {
    allUnicode& w = open();
    w.setWindowState(Qt::WindowNoState);
    w.resize(400, 500);
    QCoreApplication::processEvents();
    const int narrow = w.perRow();
    w.resize(1400, 500);
    QCoreApplication::processEvents();
    EXPECT_GT(w.perRow(), narrow);
    w.resize(100, 100);
    // 100 by 100 is raised to 225 by 225, the window's smallest size.
    EXPECT_EQ(w.width(), 225);
    EXPECT_EQ(w.height(), 225);
}

TEST_F(AllUnicodeTest, SearchesMarkTheFoundCellAlone) {
    allUnicode& w = open();
    // With refill(61) the cells below work out to sixty character columns per row. Code k goes to
    // row (k-1)/60+1, column (k-1)%60+1, so 65 gives (2, 5).
    w.refill(61);
    w.tUnival->setText(QStringLiteral("A"));
    w.tUnival_KeyUp();
    EXPECT_EQ(w.tUnival->text(), QStringLiteral("65"));
    EXPECT_EQ(w.flx1->Row(), 2);
    EXPECT_EQ(w.flx1->Col(), 5);
    EXPECT_EQ(w.flx1->ColSel(), 5);
    EXPECT_EQ(w.flx1->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(w.flx1->Clip(), u"A");
    // 70000 is clamped to 65535, which lands at row 1093, column 15.
    w.tUnival->setText(QStringLiteral("70000"));
    w.tUnival_KeyUp();
    EXPECT_EQ(w.tUnival->text(), QStringLiteral("65535"));
    EXPECT_EQ(w.flx1->Row(), 1093);
    EXPECT_EQ(w.flx1->Col(), 15);
    EXPECT_EQ(w.flx1->ColSel(), 15);
    // -5 is clamped to 0, which has no cell, so the current row goes to the hidden header.
    w.tUnival->setText(QStringLiteral("-5"));
    w.tUnival_KeyUp();
    EXPECT_EQ(w.tUnival->text(), QStringLiteral("0"));
    EXPECT_EQ(w.flx1->Row(), 0);
    // A character beyond the first plane is clamped to 65535. Its two UTF-16 units are listed
    // separated by a comma.
    w.rtbUniChar->setPlainText(QString::fromUtf16(u"\U0001F600"));
    w.rtbUniChar_KeyUp();
    EXPECT_EQ(w.tUnival->text(), QStringLiteral("65535"));
    EXPECT_EQ(w.rtbUniCharHas->toPlainText(), QString::fromUtf16(u"\xD83D,\xDE00"));
}

// When the cells are laid out anew (a font or size that changes how many fit a row), the mark
// follows the character it was on.
TEST_F(AllUnicodeTest, TheMarkStaysOnItsCharacterWhenTheCellsAreLaidOutAnew) {
    allUnicode& w = open();
    w.refill(61);
    w.tUnival->setText(QStringLiteral("2949")); // U+0B85
    w.tUnival_KeyUp();
    ASSERT_EQ(w.flx1->TextMatrix(w.flx1->Row(), w.flx1->Col()), u"\u0B85");
    // Each column count moves U+0B85 to a new cell, and the current cell must move with it.
    for (int columns : {41, 80, 13}) {
        w.refill(columns);
        EXPECT_EQ(w.flx1->TextMatrix(w.flx1->Row(), w.flx1->Col()), u"\u0B85") << columns;
        EXPECT_EQ(w.flx1->ColSel(), w.flx1->Col());
    }
}

TEST_F(AllUnicodeTest, CopyAllGivesEveryRowAndDoublesNoQuotes) {
    allUnicode& w = open();
    w.refill(61);
    w.chkCopyAll->setChecked(true);
    w.cmdCopy_Click();
    const Text copied = fromQ(QGuiApplication::clipboard()->text());
    // Rows are split by CR; the cells of CR and LF themselves hold those characters.
    const Text lastRow = copied.substr(copied.rfind(u'\r') + 1);
    EXPECT_EQ(lastRow.front(), u'\uFFF1');
    EXPECT_EQ(std::count(lastRow.begin(), lastRow.end(), u'\t'), 59);
    EXPECT_EQ(lastRow.substr(lastRow.size() - 45), Text(45, u'\t'));
    EXPECT_EQ(copied.find(u'"'), Text::npos);
    // The copy holds no double quote character at all, and it does hold a cell of two apostrophes.
    EXPECT_NE(copied.find(u"\t''\t"), Text::npos);
    // 1093 rows: 1092 CRs between them plus the CR cell of U+000D.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), u'\r'), 1093);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"All characters copied to clipboard");
    w.chkCopyAll->setChecked(false);
    // Row 2 starts at code 61, so its first three cells are '=', '>' and '?'.
    w.flx1->Select(2, 1, 2, 3);
    w.cmdCopy_Click();
    EXPECT_EQ(fromQ(QGuiApplication::clipboard()->text()), u"=\t>\t?");
    EXPECT_EQ(boxes.shown[1].text, u"Selected characters, if any, copied to clipboard");
}

TEST_F(AllUnicodeTest, HoldingMinusStopsAtTheSmallestCellAndTheReleaseWritesTheSettings) {
    allUnicode& w = open();
    // Button 0 is minus. Two ticks from 450 leave the cell exactly one pixel smaller.
    w.cmdWh_MouseDown(0, 1);
    EXPECT_TRUE(w.Timer1->isActive());
    w.Timer1_Timer();
    w.Timer1_Timer();
    // twipsPerPixel converts one screen pixel into the grid's width units.
    const int pixel = w.flx1->twipsPerPixel();
    EXPECT_EQ(w.flx1->ColWidthMin(), 450 - pixel);
    EXPECT_EQ(w.flx1->RowHeightMin(), 450 - pixel);
    w.cmdWh_MouseUp(0);
    EXPECT_FALSE(w.Timer1->isActive());
    const Text s = settings();
    // Releasing the button writes the settings, with the font name in its listed case, not as
    // stored.
    EXPECT_NE(s.find(u"`````ColWidth\r\n" + numberText(w.flx1->ColWidth(1))), Text::npos);
    EXPECT_NE(s.find(u"`````FontName\r\nZeta Sans"), Text::npos);
    EXPECT_NE(s.find(u"`````FontSize\r\n20"), Text::npos);
    // Holding "+" at the largest cell stays one pixel above it.
    w.flx1->setColWidthMin(3000);
    w.cmdWh_MouseDown(1, 1);
    w.Timer1_Timer();
    w.Timer1_Timer();
    EXPECT_EQ(w.flx1->ColWidthMin(), 3000 + pixel);
    w.cmdWh_MouseUp(1);
}

// Space held on "+" or "-" grows or shrinks the cells as the mouse held on it does.
TEST_F(AllUnicodeTest, SpaceHeldOnPlusOrMinusResizesTheCells) {
    allUnicode& w = open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const int pixel = w.flx1->twipsPerPixel();
    // Index 1 (plus) is tested first, then index 0 (minus), each held for a single tick.
    for (std::size_t i : {std::size_t(1), std::size_t(0)}) {
        const int before = w.flx1->ColWidthMin();
        w.cmdWh[i]->setFocus();
        QTest::keyPress(w.cmdWh[i], Qt::Key_Space);
        EXPECT_TRUE(w.Timer1->isActive());
        w.Timer1_Timer();
        QTest::keyRelease(w.cmdWh[i], Qt::Key_Space);
        EXPECT_FALSE(w.Timer1->isActive());
        EXPECT_EQ(w.flx1->ColWidthMin(), before + (i == 1 ? pixel : -pixel)) << i;
    }
    EXPECT_NE(settings().find(u"`````ColWidth\r\n"), Text::npos);
}

TEST_F(AllUnicodeTest, TooltipsNameTheCodeAndAreEmptyPastTheEnd) {
    allUnicode& w = open();
    w.flx1->setTopRow(1);
    const int cw = w.flx1->ColWidth(1), rh = w.flx1->RowHeight(1);
    // Column 0 is hidden, so column 2 spans from one to two column widths. The point is the middle
    // of that cell in the top visible row.
    w.flx1_MouseMove(cw * 2 - cw / 2, rh - rh / 2); // over row 1, column 2
    // The tooltip reads decimal, CR, hex in brackets, two CRs, then the row and column.
    EXPECT_EQ(w.flx1->CellToolTipTextAt(1, 2), u"2\r(U+0002)\r\rR-1 C-2");
    // The last row: its cells past U+FFFF have no character and no tooltip.
    const int n = w.perRow(), last = w.flx1->Rows() - 1;
    ASSERT_NE(65535 % n, 0) << "every row full at " << n << " a row: no cell past the end";
    // For example, with 60 per row, last is 1093 and past = 65535 - 1092*60 + 1 = 16, while U+FFFF
    // sits at column 15.
    const int past = 65535 - (last - 1) * n + 1; // the first column past U+FFFF
    w.flx1->setTopRow(last);
    const int y = (last - w.flx1->TopRow() + 1) * rh - rh / 2;
    w.flx1_MouseMove((past - 1) * cw - cw / 2, y); // the last character, U+FFFF
    EXPECT_EQ(w.flx1->CellToolTipTextAt(last, past - 1),
              u"65535\r(U+FFFF)\r\rR-" + numberText(last) + u" C-" + numberText(past - 1));
    // A stale tooltip is planted in the empty cell, so hovering there must clear it rather than
    // merely not set one.
    w.flx1->setCellToolTipTextAt(last, past, u"left from before");
    w.flx1_MouseMove(past * cw - cw / 2, y);
    EXPECT_EQ(w.flx1->CellToolTipTextAt(last, past), u"");
}

TEST_F(AllUnicodeTest, NoStoredSizeSelectsNoSizeAndKeepsSixteen) {
    // These settings have no FontSize entry.
    writeSettings(u"Unicode Viewer\r\n`````ColWidth\r\n450\r\n`````RowHeight\r\n450");
    allUnicode& w = open();
    EXPECT_EQ(w.lSize->currentRow(), -1);
    EXPECT_EQ(w.flx1->font().pointSize(), 16);
    // The fill still happens at the default size of 16.
    EXPECT_EQ(w.flx1->Rows(), 1 + 65535 / w.perRow() + (65535 % w.perRow() ? 1 : 0));
    EXPECT_TRUE(test::reportedTags(boxes).empty());
}

TEST_F(AllUnicodeTest, TheShippedSettingsOpenTheWindowQuietlyAndKeepWhatTheUserChooses) {
    folder.writeBytes("Unicode Viewer/Settings.txt",
                      test::readFileBytes(kv::test::sourceDir() / "data/Rizu/Unicode Viewer/Settings.txt"));
    allUnicode& w = open();
    EXPECT_EQ(w.lFont->currentItem()->text(), QStringLiteral("Alpha Serif"));
    EXPECT_EQ(w.lSize->currentItem()->text(), QStringLiteral("16"));
    // Unloading writes the settings back, with the chosen name followed by CR LF.
    forms::unload<allUnicode>();
    EXPECT_TRUE(test::reportedTags(boxes).empty());
    EXPECT_NE(settings().find(u"`````FontName\r\nAlpha Serif\r\n"), Text::npos);
}

TEST_F(AllUnicodeTest, TheTopRowShowsEveryCaptionWholeWithoutOverlapsAndTakesTheKeys) {
    allUnicode& w = open();
    // Each caption is at least as wide as its size hint, so none is clipped.
    for (const QLabel* label : {w.labSrchByVal[0], w.labSrchByVal[1], w.labSrchByVal[2], w.labSrchByVal[3]})
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    const std::vector<const QWidget*> row = {
        w.cmdCopy,    w.chkCopyAll,      w.labSrchByVal[0], w.tUnival, w.labSrchByVal[1],
        w.rtbUniChar, w.labSrchByVal[2], w.rtbUniCharHas,   w.lFont,   w.labSrchByVal[3],
        w.lSize};
    // The controls are listed left to right, and each must start past the previous one's right
    // edge.
    for (std::size_t i = 1; i < row.size(); ++i)
        EXPECT_GT(row[i]->x(), row[i - 1]->geometry().right()) << i;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.rtbUniChar->setFocus();
    // Tab moves focus on to the next field and inserts no tab character into the search box.
    QTest::keyClick(w.rtbUniChar, Qt::Key_Tab); // on from the search box, not into it
    EXPECT_EQ(QApplication::focusWidget(), w.rtbUniCharHas);
    EXPECT_EQ(w.rtbUniChar->toPlainText(), QString());
    const QSignalSpy copies(w.cmdCopy, &QPushButton::clicked);
    QTest::keyClick(w.cmdCopy, Qt::Key_Return); // Enter presses the button, as Space does
    EXPECT_EQ(copies.count(), 1);
}

// The real fonts: the set-up installs DejaVu, which has no Tamil letters, and Lohit Tamil, which
// the text layout would otherwise draw them from.
TEST_F(AllUnicodeTest, ACharacterTheChosenFontLacksShowsAsAnEmptyCell) {
    platform::FontconfigFontSystem real;
    // The Fontconfig system replaces the fake one only for this test's scope.
    const ScopedService<platform::FontSystem> installed(platform::setFontSystem, &real);
    allUnicode& w = open();
    const int dejaVu = ListFindExact(w.lFont, u"DejaVu Serif");
    ASSERT_GE(dejaVu, 0);
    w.lFont->setCurrentRow(dejaVu);
    // The colours inside the searched character's cell, the selection moved off it.
    auto coloursOfCell = [&](char16_t c) {
        w.tUnival->setText(QString::number(int(c)));
        w.tUnival_KeyUp();
        const QModelIndex found = w.flx1->currentIndex();
        EXPECT_EQ(found.data().toString(), QString(QChar(c)));
        w.flx1->setCol(w.flx1->Col() == 1 ? 2 : 1);
        QCoreApplication::processEvents();
        const QRect inside = w.flx1->visualRect(found).adjusted(2, 2, -2, -2);
        const QImage cell = w.flx1->viewport()->grab(inside).toImage();
        std::set<QRgb> colours;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                colours.insert(cell.pixel(x, y));
        return colours.size();
    };
    EXPECT_GT(coloursOfCell(u'A'), 1u);
    EXPECT_EQ(coloursOfCell(u'\u0B95'), 1u); // TA KA: Lohit Tamil's, not DejaVu Serif's
    EXPECT_EQ(coloursOfCell(u'\u0085'), 1u); // a control character
}

// A value that is no number or out of range keeps its default and the rest is read: no box, the
// file named once with what is wrong.
TEST_F(AllUnicodeTest, ABadSettingKeepsItsDefaultAndTheFileIsNamed) {
    // Earlier noted files are cleared so that only this load's problem is counted.
    forgetUnreadableFiles();
    writeSettings(
        u"Unicode Viewer\r\n`````ColWidth\r\nwide\r\n`````FontSize\r\n99\r\n`````FontName\r\nZeta Sans");
    allUnicode& w = open();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(w.lFont->currentItem()->text(), QStringLiteral("Zeta Sans"));
    const std::vector<Text> noted = takeUnreadableFiles();
    ASSERT_EQ(noted.size(), 1u);
    const Text message = unreadableFilesMessage(noted);
    // The message names the first problem and counts the remaining one.
    EXPECT_NE(message.find(u"the value of \"ColWidth\" is no number: wide; and 1 more"), Text::npos)
        << toUtf8(message);
}

namespace {

class Win1252WindowTest : public ::testing::Test {
  protected:
    Win1252WindowTest() {
        // The shipped table is copied into the temporary program folder, where the window reads
        // it.
        const std::filesystem::path shipped = kv::test::sourceDir() / "data/Rizu/Techs/inps/win1252.txt";
        folder.writeBytes("Techs/inps/win1252.txt", test::readFileBytes(shipped));
    }
    void TearDown() override { forms::unload<zireruWin1252>(); }
    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    test::MainWindowStub mainWindow;
};

} // namespace

TEST_F(Win1252WindowTest, LoadShowsEveryByteWithItsCodeAndName) {
    zireruWin1252& w = forms::instance<zireruWin1252>();
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Win1252 Table | ")));
    // The header plus 256 bytes makes 257 rows, and row r holds byte r-1. The columns are byte
    // decimal, byte hex, Unicode decimal, Unicode hex and name.
    ASSERT_EQ(w.flx1->Rows(), 257);
    EXPECT_EQ(w.flx1->TextMatrix(0, 0), u"Win1252\rCode Point");
    EXPECT_EQ(w.flx1->TextMatrix(0, 2), u"Equivalent Unicode \rCode Point");
    const std::vector<Text> euro{u"128", u"80", u"8364", u"20AC", u"EURO SIGN"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(w.flx1->TextMatrix(129, c), euro[std::size_t(c)]);
    EXPECT_EQ(w.flx1->TextMatrix(130, 2), u"-"); // 0x81 is undefined
    EXPECT_EQ(w.flx1->TextMatrix(130, 3), u"-");
    EXPECT_EQ(w.flx1->TextMatrix(256, 0), u"255");
    // Rows 129 through 160, bytes 128 through 159, are tinted, and row 161 (byte 160) is not.
    EXPECT_EQ(w.flx1->CellBackColorAt(129, 0), win1252UpperControlTint());
    EXPECT_EQ(w.flx1->CellBackColorAt(160, 4), win1252UpperControlTint());
    EXPECT_NE(w.flx1->CellBackColorAt(161, 4), win1252UpperControlTint());
    // The header row is three data rows tall, room for its two-line captions.
    EXPECT_EQ(w.flx1->RowHeight(0), 3 * w.flx1->RowHeight(1));
}

// Resized, the window never shrinks to nothing, never cuts its table and never grows wider than it.
TEST_F(Win1252WindowTest, ResizingKeepsTheTableWhole) {
    zireruWin1252& w = forms::instance<zireruWin1252>();
    w.show();
    QCoreApplication::processEvents();
    const int wide = w.width();
    w.resize(50, 50);
    QCoreApplication::processEvents();
    // The table's height of three rows is converted from the grid's units to pixels by
    // twipsPerPixel.
    EXPECT_GE(w.width(), 200);
    EXPECT_GE(w.flx1->height(), 3 * w.flx1->RowHeight(1) / w.flx1->twipsPerPixel());
    // Narrower than its table, the table scrolls inside the window rather than being cut.
    EXPECT_LE(w.flx1->geometry().right(), w.centralWidget()->width());
    w.resize(wide + 300, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.width(), wide); // no empty space beside the table
    // Grown taller, the table fills the window down to a fixed bottom margin of twips(120).
    EXPECT_EQ(w.flx1->y() + w.flx1->height() + twips(120), w.centralWidget()->height());
}

TEST_F(Win1252WindowTest, EveryHeaderShowsWhole) {
    zireruWin1252& w = forms::instance<zireruWin1252>();
    w.show();
    QCoreApplication::processEvents();
    const QHeaderView* header = w.flx1->horizontalHeader();
    const QFontMetrics metrics(header->font());
    // The header draws each line of its caption unwrapped: each fits its section, all of them its height.
    for (int c = 0; c < w.flx1->Cols(); ++c) {
        const QStringList lines = header->model()->headerData(c, Qt::Horizontal).toString().split(u'\n');
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), header->sectionSize(c) - 6)
                << line.toStdString();
        EXPECT_LE(int(lines.size()) * metrics.lineSpacing(), header->height()) << c;
    }
    EXPECT_TRUE(
        header->model()->headerData(2, Qt::Horizontal).toString().contains(QStringLiteral("Unicode")));
}

TEST_F(Win1252WindowTest, OnlyTheUnicodeHeaderSortsAndTheTintMovesWithItsRows) {
    zireruWin1252& w = forms::instance<zireruWin1252>();
    const Text before = w.flx1->dumpTexts();
    // Clicks on other header cells, a data-row click in column 2 and a click with the third
    // argument 2 must all leave the table unchanged.
    for (int c : {0, 1, 3, 4})
        w.flx1_CellClick(0, c, 1);
    w.flx1_CellClick(5, 2, 1);
    w.flx1_CellClick(0, 2, 2);
    EXPECT_EQ(w.flx1->dumpTexts(), before);
    // The first header click sorts by Unicode code in descending order. 8482 (byte 0x99) is the
    // largest, so it comes first, and its tint moves with it since 153 is in 128..159.
    w.flx1_CellClick(0, 2, 1); // descending first: "255" > "0"
    EXPECT_EQ(w.flx1->TextMatrix(1, 1), u"99");
    EXPECT_EQ(w.flx1->TextMatrix(1, 2), u"8482");
    EXPECT_EQ(w.flx1->CellBackColorAt(1, 4), win1252UpperControlTint());
    EXPECT_EQ(w.flx1->Row(), 0);
    // A second click reverses the order, putting 8482 in the last row.
    w.flx1_CellClick(0, 2, 1);
    EXPECT_EQ(w.flx1->TextMatrix(256, 2), u"8482");
    for (int r = 1; r <= 256; ++r) {
        // Undefined bytes show "-" in column 3. They lie in 128..159, so they must stay tinted
        // wherever the sort has put them.
        if (w.flx1->TextMatrix(r, 3) == u"-") {
            EXPECT_EQ(w.flx1->CellBackColorAt(r, 0), win1252UpperControlTint());
        }
    }
}

TEST_F(Win1252WindowTest, ATrailingLineEndChangesNothingAndAnUnreadableFileGivesEmptyRows) {
    const Text shipped = forms::instance<zireruWin1252>().flx1->dumpTexts();
    forms::unload<zireruWin1252>();
    folder.writeBytes("Techs/inps/win1252.txt",
                      folder.readBytes("Techs/inps/win1252.txt") + std::string("\r\0\n\0", 4));
    EXPECT_EQ(forms::instance<zireruWin1252>().flx1->dumpTexts(), shipped);
    forms::unload<zireruWin1252>();
    // With the file gone, one RFF tag is reported, and the rows are filled with -1, "-" and an
    // empty name.
    std::filesystem::remove(folder.rizu() / "Techs/inps/win1252.txt");
    zireruWin1252& w = forms::instance<zireruWin1252>();
    ASSERT_EQ(test::reportedTags(boxes).size(), 1u);
    EXPECT_TRUE(startsWith(test::reportedTags(boxes)[0], u"RFF"));
    EXPECT_EQ(w.flx1->TextMatrix(200, 0), u"-1");
    EXPECT_EQ(w.flx1->TextMatrix(200, 2), u"-");
    EXPECT_EQ(w.flx1->TextMatrix(200, 4), u"");
}

TEST_F(Win1252WindowTest, TheWindowNeverGrowsWiderThanItsTable) {
    zireruWin1252& w = forms::instance<zireruWin1252>();
    w.show();
    const int full = w.width();
    w.resize(full + 300, w.height());
    EXPECT_EQ(w.width(), full);
    // Narrowing below the table's width is allowed; only growing past it is refused.
    w.resize(full - 100, w.height());
    EXPECT_EQ(w.width(), full - 100);
}
