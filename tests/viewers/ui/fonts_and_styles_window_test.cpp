// The Fonts and Styles Info window over a fake Fonts folder.
#include "platform/fonts_folder.h"
#include "platform/message_box.h"
#include "support/captions_shown.h"
#include "support/main_window_stub.h"
#include "support/reported_tags.h"
#include "viewers/ui/fonts_and_styles_window.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"

#include <QCoreApplication>

#include <QApplication>
#include <QFontMetrics>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::viewers;
using platform::FakeFontsFolder;

namespace {

// Fixture over a fake Fonts folder: two one-style fonts and one family of three styles, five
// styles in all. Their sizes of 900 KB, 1.5 MB and 100 KB make a sort by size differ from a sort
// by name or as text.
class KostylishTest : public ::testing::Test {
  protected:
    KostylishTest() {
        folder.tree.push_back(
            FakeFontsFolder::font(u"Mid", u"Regular", u"TrueType", u"/f/mid.ttf", u"900 KB"));
        folder.tree.push_back(
            FakeFontsFolder::font(u"Big", u"Regular", u"OpenType", u"/f/big.otf", u"1.5 MB"));
        folder.tree.push_back(
            FakeFontsFolder::family(u"Trio", {u"Regular", u"Bold", u"Italic"}, u"/f/trio-", u"100 KB"));
    }
    // Only TearDown unloads. open both shows the window and processes events, so the grids are
    // filled and laid out before any check.
    void TearDown() override { forms::unload<kostylish>(); }
    kostylish& open() {
        kostylish& w = forms::instance<kostylish>();
        w.show();
        QCoreApplication::processEvents();
        return w;
    }
    // Starts at row 1, skipping the header row.
    static std::vector<Text> column(widgets::FlexGrid& g, int c) {
        std::vector<Text> out;
        for (int r = 1; r < g.Rows(); ++r)
            out.push_back(g.TextMatrix(r, c));
        return out;
    }

    FakeFontsFolder folder;
    platform::ScriptedMessageBoxes boxes;
    test::MainWindowStub mainWindow;
};

} // namespace

// Grouped listing: one row per font, sorted by name and numbered from 1, with a family's styles
// joined by carriage returns in one cell.
TEST_F(KostylishTest, LoadListsBothWaysSortedByFontWithThePanels) {
    kostylish& w = open();
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Fonts and Styles Info | ")));
    EXPECT_EQ(column(*w.flxStylesGroup, 1), (std::vector<Text>{u"Big", u"Mid", u"Trio"}));
    EXPECT_EQ(column(*w.flxStylesGroup, 0), (std::vector<Text>{u"1", u"2", u"3"}));
    EXPECT_EQ(w.flxStylesGroup->TextMatrix(3, 2), u"Regular\rBold\rItalic");
    // The individual grid has one row per style plus its header: 5 + 1.
    EXPECT_EQ(w.flxStylesIndiv->Rows(), 6);
    EXPECT_EQ(w.flxStylesIndiv->TextMatrix(0, 4), u"File Name");
    EXPECT_EQ(w.flxStylesGroup->TextMatrix(0, 0), u"No.");
    EXPECT_EQ(w.panels[1]->text(), QStringLiteral("Total fonts = 3"));
    EXPECT_EQ(w.panels[2]->text(), QStringLiteral("Fonts with multiple styles = 1"));
    EXPECT_EQ(w.panels[3]->text(), QStringLiteral("Total styles = 5"));
    EXPECT_EQ(w.panels[4]->text(), QStringLiteral("REFRESH"));
    // Item 1 is the grouped listing and item 3 the individual one.
    EXPECT_EQ(w.checkedMenuItem(), 1);
    EXPECT_LE(w.MinFileNameWidth, kostylish::FileNameWidthLimit);
    EXPECT_TRUE(test::reportedTags(boxes).empty());
}

// flxStyles_CellClick takes the grid, row, column and mouse button; only a left click on header
// row 0 sorts.
TEST_F(KostylishTest, SizeSortsAsNumbersAndNoReversesTheOrder) {
    kostylish& w = open();
    widgets::FlexGrid& g = *w.flxStylesGroup;
    w.flxStyles_CellClick(g, 0, 5, 1); // keys 1536, 900, 100: "100" is not above "1536" as text: ascending
    // Sizes sort by their value in KB (100, 900, 1536 for 1.5 MB), so Trio comes first and column
    // 0 is numbered afresh 1, 2, 3.
    EXPECT_EQ(column(g, 1), (std::vector<Text>{u"Trio", u"Mid", u"Big"}));
    EXPECT_EQ(g.Cols(), 7);
    EXPECT_EQ(column(g, 0), (std::vector<Text>{u"1", u"2", u"3"}));
    // The same header clicked again reverses the order.
    w.flxStyles_CellClick(g, 0, 5, 1);
    EXPECT_EQ(column(g, 1), (std::vector<Text>{u"Big", u"Mid", u"Trio"}));
    w.flxStyles_CellClick(g, 0, 0, 1); // "No." reverses without renumbering
    EXPECT_EQ(column(g, 1), (std::vector<Text>{u"Trio", u"Mid", u"Big"}));
    // Clicking the number column reverses the rows but keeps each row's own number.
    EXPECT_EQ(column(g, 0), (std::vector<Text>{u"3", u"2", u"1"}));
    w.flxStyles_CellClick(g, 0, 0, 1);
    EXPECT_EQ(column(g, 1), (std::vector<Text>{u"Big", u"Mid", u"Trio"}));
    w.flxStyles_CellClick(g, 1, 1, 1); // a data row: nothing
    w.flxStyles_CellClick(g, 0, 1, 2); // the right button: nothing
    EXPECT_EQ(column(g, 1), (std::vector<Text>{u"Big", u"Mid", u"Trio"}));
}

// Each grid is resized twice. The width returns to MinFileNameWidth every time, but the message
// comes once per grid, two boxes in all.
TEST_F(KostylishTest, TheFileNameColumnSnapsBackWithItsMessageOncePerGrid) {
    kostylish& w = open();
    for (widgets::FlexGrid* g : {w.flxStylesGroup, w.flxStylesIndiv}) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            g->setColWidth(4, 300);
            w.AfterUserResize(*g, 4, 300);
            EXPECT_EQ(g->ColWidth(4), w.MinFileNameWidth);
            // Called by hand after each resize in place of the timer firing.
            w.Timer_Timer(*g);
        }
    }
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, u"This column is at its optimal minimum width. So, you are allowed to "
                                   u"only expand it and not shrink it.");
}

// The File Name column widens to the names, so each stands whole on its style's line; a name longer
// than the column may grow breaks after a hyphen or an underscore or at a space, and only a part
// with none of them is broken where the line is full. Every line fits the column in the font the
// grid draws it in, so the grid's own wrapping keeps it.
TEST_F(KostylishTest, FileNamesStayWholeOnTheirStylesLinesAndLongOnesBreakBetweenWords) {
    // family builds each style's path from the prefix, the style and ".ttf"; the grid shows only
    // the file name.
    folder.tree.push_back(FakeFontsFolder::family(u"Narrow", {u"Regular", u"BoldItalic", u"Italic"},
                                                  u"/f/LiberationSansNarrow-", u"100 KB"));
    // Hyphens, an underscore and one space give the break rule places to cut.
    const Text hyphenated = u"A Font-File_Name-With-Many-Parts-That-Goes-On-And-On-Past-Any-Column.ttf";
    // It has no hyphen, underscore or space, so it can only be cut where a line is full.
    const Text unbroken = u"AFontFileNameWithoutAnySpacesThatGoesOnAndOnAndOnPastTheWidestColumn.ttf";
    folder.tree.push_back(
        FakeFontsFolder::font(u"Long", u"Regular", u"TrueType", u"/f/" + hyphenated, u"1 KB"));
    folder.tree.push_back(
        FakeFontsFolder::font(u"Longer", u"Regular", u"TrueType", u"/f/" + unbroken, u"1 KB"));
    kostylish& w = open();
    // Row 0 is the header, so a return of 0 marks a font that is absent, and the ASSERT_GT calls
    // catch it.
    const auto rowOf = [](widgets::FlexGrid& g, TextView font) {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 1) == font) return r;
        return 0;
    };
    const auto linesOf = [](widgets::FlexGrid& g, int row, int col) {
        return QString::fromStdU16String(g.TextMatrix(row, col)).split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    };
    widgets::FlexGrid& grouped = *w.flxStylesGroup;
    const int narrow = rowOf(grouped, u"Narrow");
    ASSERT_GT(narrow, 0);
    EXPECT_EQ(linesOf(grouped, narrow, 4), QStringList({QStringLiteral("LiberationSansNarrow-Regular.ttf"),
                                                        QStringLiteral("LiberationSansNarrow-BoldItalic.ttf"),
                                                        QStringLiteral("LiberationSansNarrow-Italic.ttf")}));
    // There are as many file name lines as style lines, so each name stands on its style's line.
    EXPECT_EQ(linesOf(grouped, narrow, 4).size(), linesOf(grouped, narrow, 2).size());
    for (widgets::FlexGrid* g : {w.flxStylesGroup, w.flxStylesIndiv}) {
        const QFontMetrics fm(g->font());
        // Column widths are in twips; dividing by twipsPerPixel gives pixels to compare with the
        // font metrics.
        const int columnPx = g->ColWidth(4) / g->twipsPerPixel();
        for (const Text& name : {hyphenated, unbroken}) {
            const int row = rowOf(*g, name == hyphenated ? u"Long" : u"Longer");
            ASSERT_GT(row, 0);
            const QStringList lines = linesOf(*g, row, 4);
            // Both names are too long for one line, so each must wrap.
            ASSERT_GT(lines.size(), 1) << toUtf8(name);
            for (const QString& line : lines)
                EXPECT_LE(fm.horizontalAdvance(line) + 8, columnPx) << line.toStdString();
            // The row is tall enough for all its lines.
            EXPECT_GE(g->RowHeight(row) / g->twipsPerPixel(), int(lines.size()) * fm.lineSpacing());
            if (name == hyphenated) {
                // Every line but the last ends at a hyphen or an underscore, or is followed in the
                // name by the space where the cut fell.
                for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                    EXPECT_TRUE(lines[i].endsWith(u'-') || lines[i].endsWith(u'_') ||
                                QString::fromStdU16String(name).contains(lines[i] + u' '))
                        << lines[i].toStdString();
                // The space at a cut is dropped, so the lines match the name only with spaces
                // removed.
                EXPECT_EQ(lines.join(QString()).remove(u' '), QString::fromStdU16String(name).remove(u' '));
            } else {
                // The unbroken name loses nothing: its lines join back exactly.
                EXPECT_EQ(lines.join(QString()), QString::fromStdU16String(name));
            }
        }
    }
}

TEST_F(KostylishTest, TheShownGridTakesTheKeyboard) {
    kostylish& w = open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // On opening, the grouped grid already has the keyboard.
    ASSERT_TRUE(w.flxStylesGroup->hasFocus());
    // From row 1, two Down keys reach row 3, the last font.
    w.flxStylesGroup->setRow(1);
    QTest::keyClick(w.flxStylesGroup, Qt::Key_Down);
    QTest::keyClick(w.flxStylesGroup, Qt::Key_Down);
    EXPECT_EQ(w.flxStylesGroup->Row(), 3);
    // Switching to the individual listing hands the keyboard to that grid.
    w.mnuStylesListingMode_Click(3);
    EXPECT_TRUE(w.flxStylesIndiv->hasFocus());
    QTest::keyClick(w.flxStylesIndiv, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.flxStylesIndiv->Row(), w.flxStylesIndiv->Rows() - 1);
    // Tab never stops in the hidden measuring box.
    QTest::keyClick(w.flxStylesIndiv, Qt::Key_Tab);
    // rtbWrap only measures text.
    EXPECT_NE(QApplication::focusWidget(), w.rtbWrap);
}

// REFRESH is reached by Tab from the grid and clicked by Space or Enter.
TEST_F(KostylishTest, RefreshWalksAgainAndReturnsToGrouped) {
    kostylish& w = open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.mnuStylesListingMode_Click(3);
    EXPECT_FALSE(w.flxStylesGroup->isVisible());
    EXPECT_EQ(w.checkedMenuItem(), 3);
    // Added after the load: the counts change only once REFRESH walks the folder again.
    folder.tree.push_back(FakeFontsFolder::font(u"New", u"Regular", u"TrueType", u"/f/new.ttf", u"1 KB"));
    QTest::keyClick(w.flxStylesIndiv, Qt::Key_Tab);
    ASSERT_TRUE(w.panels[4]->hasFocus());
    // Space on the focused REFRESH panel clicks it, and the refresh returns to the grouped
    // listing.
    QTest::keyClick(w.panels[4], Qt::Key_Space);
    EXPECT_TRUE(w.flxStylesGroup->isVisible());
    EXPECT_EQ(w.checkedMenuItem(), 1);
    EXPECT_EQ(w.panels[1]->text(), QStringLiteral("Total fonts = 4"));
    // One more font gives 4 fonts and 6 styles.
    EXPECT_EQ(w.panels[3]->text(), QStringLiteral("Total styles = 6"));
    // The grid shown has the keyboard again; Tab and Enter refresh once more.
    EXPECT_TRUE(w.flxStylesGroup->hasFocus());
    folder.tree.push_back(FakeFontsFolder::font(u"Newer", u"Regular", u"TrueType", u"/f/newer.ttf", u"1 KB"));
    QTest::keyClick(w.flxStylesGroup, Qt::Key_Tab);
    ASSERT_TRUE(w.panels[4]->hasFocus());
    QTest::keyClick(w.panels[4], Qt::Key_Return);
    EXPECT_EQ(w.panels[1]->text(), QStringLiteral("Total fonts = 5"));
    // Index 0 is not a listing, so nothing is checked and the grouped grid stays shown.
    w.mnuStylesListingMode_Click(0);
    EXPECT_EQ(w.checkedMenuItem(), -1);
    EXPECT_TRUE(w.flxStylesGroup->isVisible());
}

TEST_F(KostylishTest, TheMenuBarShowsWhichListingIsCurrent) {
    kostylish& w = open();
    QMenuBar* bar = w.menuBar();
    // What the menu bar draws of the listings' entries.
    const auto drawn = [&] {
        QRect entries;
        for (int i : {1, 3})
            entries |= bar->actionGeometry(w.mnuStylesListingMode[std::size_t(i)]);
        // Only the area of items 1 and 3 is grabbed, so the images differ just by which one is
        // checked.
        return bar->grab(entries).toImage();
    };
    const QImage grouped = drawn();
    w.mnuStylesListingMode_Click(3);
    EXPECT_NE(drawn(), grouped);
    EXPECT_TRUE(w.mnuStylesListingMode[3]->isChecked());
    EXPECT_FALSE(w.mnuStylesListingMode[1]->isChecked());
    w.mnuStylesListingMode_Click(1);
    // Back on the grouped listing, the drawing matches the first one.
    EXPECT_EQ(drawn(), grouped);
}

TEST_F(KostylishTest, ItOpensAtTheTopOfItsListsAndRestoredItsStatusLineShowsWhole) {
    // Sixty more fonts make the grouped list longer than the grid, so it can scroll.
    for (int i = 10; i < 70; ++i)
        folder.tree.push_back(FakeFontsFolder::font(u"More " + numberText(i), u"Regular", u"TrueType",
                                                    u"/f/more" + numberText(i) + u".ttf", u"10 KB"));
    kostylish& w = open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Opened at the top: scroll position 0 with row 1 current.
    EXPECT_EQ(w.flxStylesGroup->verticalScrollBar()->value(), 0);
    EXPECT_EQ(w.flxStylesGroup->Row(), 1);
    // Restoring from maximized must not scroll the list.
    w.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.flxStylesGroup->verticalScrollBar()->value(), 0);
    EXPECT_EQ(test::captionsCut(&w), std::vector<std::string>{});
    // The individual grid opens at its top as well.
    w.mnuStylesListingMode_Click(3);
    EXPECT_EQ(w.flxStylesIndiv->verticalScrollBar()->value(), 0);
}

TEST_F(KostylishTest, AWindowNarrowerThanAThousandPixelsSpringsBack) {
    kostylish& w = open();
    w.setWindowState(Qt::WindowNoState);
    // Asked for 500 pixels of width, the window keeps 1000.
    w.resize(500, 600);
    EXPECT_EQ(w.width(), 1000);
}

// Where nothing maximises it (a desktop with no window manager), it opens at its smallest width
// with the grids across it, and the box that only measures text stays out of sight.
TEST_F(KostylishTest, OpenedUnmaximisedItsGridsSpanItAndNoMeasuringBoxShows) {
    kostylish& w = forms::instance<kostylish>();
    w.setWindowState(Qt::WindowNoState);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.width(), 1000);
    const QWidget* inner = w.centralWidget();
    for (const widgets::FlexGrid* grid : {w.flxStylesGroup, w.flxStylesIndiv}) {
        // The gap right of the grid equals its left offset x, and likewise at the bottom.
        EXPECT_EQ(grid->x() + grid->width() + grid->x(), inner->width());
        EXPECT_EQ(grid->y() + grid->height() + grid->y(), inner->height());
    }
    // isVisibleTo asks whether it would show along with the window itself.
    EXPECT_FALSE(w.rtbWrap->isVisibleTo(&w));
}
