// The walk of the Fonts folder into the Grouped and Individual grids.
#include "viewers/fonts_and_styles.h"

#include "platform/message_box.h"
#include "support/reported_tags.h"

#include <gtest/gtest.h>

#include <map>

using namespace kv;
using namespace kv::viewers;
using platform::FakeFontsFolder;

namespace {

// The grids as cells in maps, with every change of the row counts.
struct RecordingGrids : StyleGridsSink {
    // Each map is keyed by (grid, row, column). The text(), tip() and font() readers use
    // operator[], which inserts an empty cell when the key is missing. So a check that a cell was
    // never written must use the map's count() instead.
    std::map<std::tuple<int, int, int>, Text> texts, tips, fonts;
    // Both grids start at two rows. A walk that ends with one row therefore shows that the sink
    // was shrunk, not merely left alone. The array is indexed by the StyleGrid value, with
    // GroupedGrid as 0.
    int rowCount[2] = {2, 2};
    // Every setRows call on either grid is appended in call order, so the order and size of each
    // step can be checked afterwards.
    std::vector<std::pair<int, int>> growth; // grid, new row count
    int rows(StyleGrid g) override { return rowCount[g]; }
    void setRows(StyleGrid g, int n) override {
        rowCount[g] = n;
        growth.emplace_back(g, n);
    }
    void setText(StyleGrid g, int r, int c, TextView t) override { texts[{g, r, c}] = t; }
    void setToolTip(StyleGrid g, int r, int c, TextView t) override { tips[{g, r, c}] = t; }
    void setFontName(StyleGrid g, int r, int c, TextView t) override { fonts[{g, r, c}] = t; }
    Text text(StyleGrid g, int r, int c) { return texts[{g, r, c}]; }
    Text tip(StyleGrid g, int r, int c) { return tips[{g, r, c}]; }
    Text font(StyleGrid g, int r, int c) { return fonts[{g, r, c}]; }
};

} // namespace

// 2500 fonts need the header row plus rows 1..2500, which is 2501 rows. The Grouped grid is
// expected to grow four times by a thousand rows each and then be cut back to exactly 2501.
TEST(FontsFolderWalk, TwoAndAHalfThousandSingleFontsGrowTheGridsInSteps) {
    FakeFontsFolder folder;
    for (int i = 0; i < 2500; ++i)
        folder.tree.push_back(FakeFontsFolder::font(u"F" + numberText(i), u"Regular", u"TrueType",
                                                    u"/fonts/f" + numberText(i) + u".ttf", u"10 KB"));
    RecordingGrids grids;
    EXPECT_EQ(ListFontsAndStyles(grids), 0);
    // Only the Grouped grid's steps are kept; Individual steps are interleaved in growth and are
    // checked by their final count alone.
    const std::vector<std::pair<int, int>> grouped = [&] {
        std::vector<std::pair<int, int>> g;
        for (const auto& step : grids.growth)
            if (step.first == GroupedGrid) g.push_back(step);
        return g;
    }();
    EXPECT_EQ(grouped,
              (std::vector<std::pair<int, int>>{{0, 1001}, {0, 2001}, {0, 3001}, {0, 4001}, {0, 2501}}));
    EXPECT_EQ(grids.rowCount[IndividualGrid], 2501);
    // Rows count from 1 below the header, so row 2500 holds font F2499. Column 0 shows the row's
    // own number.
    EXPECT_EQ(grids.text(GroupedGrid, 2500, 0), u"2500");
    // Column 4 shows the file name without its folder, while its tooltip carries the full path.
    EXPECT_EQ(grids.text(GroupedGrid, 2500, 4), u"f2499.ttf");
    EXPECT_EQ(grids.tip(GroupedGrid, 2500, 4), u"/fonts/f2499.ttf");
}

TEST(FontsFolderWalk, AFamilyOfThreeStylesIsOneGroupedRowAndThreeIndividualOnes) {
    FakeFontsFolder folder;
    folder.tree.push_back(FakeFontsFolder::font(u"Alone", u"Regular", u"OpenType", u"/f/alone.otf", u"5 KB"));
    // The size text is wrapped in direction marks. The expected cells show it without them, so the
    // walk strips them.
    folder.tree.push_back(FakeFontsFolder::family(u"Trio", {u"Regular", u"Bold", u"Italic"}, u"/f/trio-",
                                                  u"\u200E900 KB\u202C"));
    // A folder item with no children is an empty family. It gets no row in either grid.
    platform::FontShellItem empty;
    empty.folder = true;
    folder.tree.push_back(empty);
    RecordingGrids grids;
    EXPECT_EQ(ListFontsAndStyles(grids), 2);
    // Grouped has the header, Alone and Trio, which is 3 rows. Individual has the header, Alone
    // and Trio's three styles, which is 5 rows.
    EXPECT_EQ(grids.rowCount[GroupedGrid], 3);
    EXPECT_EQ(grids.rowCount[IndividualGrid], 5);
    EXPECT_EQ(grids.text(GroupedGrid, 2, 1), u"Trio");
    // A family's cells hold one line per style, joined by CR, in the order of its children.
    EXPECT_EQ(grids.text(GroupedGrid, 2, 2), u"Regular\rBold\rItalic");
    EXPECT_EQ(grids.text(GroupedGrid, 2, 4), u"trio-Regular.ttf\rtrio-Bold.ttf\rtrio-Italic.ttf");
    EXPECT_EQ(grids.tip(GroupedGrid, 2, 4), u"/f/trio-Regular.ttf\r/f/trio-Bold.ttf\r/f/trio-Italic.ttf");
    EXPECT_EQ(grids.text(GroupedGrid, 2, 5), u"900 KB\r900 KB\r900 KB");
    EXPECT_EQ(grids.text(GroupedGrid, 2, 3), u"TrueType");
    // Column 6 of a grouped row is set through setFontName rather than setText, and carries the
    // family name.
    EXPECT_EQ(grids.font(GroupedGrid, 2, 6), u"Trio");
    EXPECT_EQ(grids.text(IndividualGrid, 4, 2), u"Italic");
    // Individual rows run Alone at 1, then Trio's Regular at 2, Bold at 3 and Italic at 4. Column
    // 0 numbers them.
    EXPECT_EQ(grids.text(IndividualGrid, 4, 0), u"4");
    EXPECT_EQ(grids.text(IndividualGrid, 4, 5), u"900 KB");
    // count() is used here because text() would insert the very cell being checked for.
    EXPECT_EQ(grids.texts.count(std::make_tuple(int(GroupedGrid), 3, 0)),
              0u); // the empty family wrote nothing
}

// The grids start at two rows, so ending at one means the walk trims both down to the header
// alone.
TEST(FontsFolderWalk, AnEmptyFolderLeavesTheHeaderRowsOnly) {
    FakeFontsFolder folder;
    RecordingGrids grids;
    EXPECT_EQ(ListFontsAndStyles(grids), 0);
    EXPECT_EQ(grids.rowCount[GroupedGrid], 1);
    EXPECT_EQ(grids.rowCount[IndividualGrid], 1);
}

TEST(FontsFolderWalk, PropertyTextsLoseTheirDirectionMarksOnRequest) {
    const platform::FontShellItem item =
        FakeFontsFolder::font(u"F", u"\u200FBold\u202A", u"TrueType", u"/f.ttf", u"\u200E1.5 MB\u202C");
    bool strip = true, keep = false;
    // With strip set, the marks U+200E, U+200F, U+202A and U+202C around the value are removed.
    // With it clear, the raw text comes back unchanged.
    EXPECT_EQ(GetPropertyDisplayValue(&item, u"System.Size", strip), u"1.5 MB");
    EXPECT_EQ(GetPropertyDisplayValue(&item, u"System.Fonts.Styles", strip), u"Bold");
    EXPECT_EQ(GetPropertyDisplayValue(&item, u"System.Size", keep), u"\u200E1.5 MB\u202C");
    // A null item and an unknown property name both give empty text rather than failing.
    EXPECT_EQ(GetPropertyDisplayValue(nullptr, u"System.Size", strip), u"");
    EXPECT_EQ(GetPropertyDisplayValue(&item, u"System.Unknown", strip), u"");
}

// Faces of the same family become one folder item whose children follow the order they were added.
// A face whose format is set to CFF is typed OpenType, and one left at its default is typed
// TrueType.
TEST(FontsFolderWalk, TheFolderBuiltFromTheFontSystem) {
    platform::FakeFontSystem fonts;
    fonts.add(u"Trio", u"Trio");
    fonts.add(u"Trio", u"Trio Bold").style = u"Bold";
    fonts.add(u"Solo", u"Solo").format = u"CFF";
    const std::vector<platform::FontShellItem> items = platform::fontsFolderItems(fonts);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].folder);
    ASSERT_EQ(items[0].children.size(), 2u);
    EXPECT_EQ(items[0].children[1].property(u"System.Fonts.Styles"), u"Bold");
    EXPECT_EQ(items[0].children[0].property(u"System.Fonts.Type"), u"TrueType");
    EXPECT_FALSE(items[1].folder);
    EXPECT_EQ(items[1].property(u"System.Fonts.Type"), u"OpenType");
    // Sizes are shown in whole KB with no switch to MB. A single byte already shows as 1 KB.
    EXPECT_EQ(platform::fontFileSizeText(1), u"1 KB");
    EXPECT_EQ(platform::fontFileSizeText(1536 * 1024), u"1536 KB");
    // Two calls must fill in identical GUIDs, and the first field is checked against a fixed
    // value.
    platform::Guid fonts1, fonts2;
    platform::FOLDERID_Fonts(fonts1);
    platform::FOLDERID_Fonts(fonts2);
    EXPECT_EQ(fonts1, fonts2);
    EXPECT_EQ(fonts1.Data1, 0xFD228CB7u);
}
