// Ordering the master list in the finalizer, on a plain grid: Show Upto, Go To, the two editable
// cells, the boxes, the arrows, the header sort, dragging and the hover cues; and the refresh of
// the list's copies.
#include "list_fixture.h"

#include "base/failure.h"
#include "lfk/lfk_views.h"
#include "platform/shell.h"

namespace kv::lfk::test {
namespace {

class EditingTest : public ListTest {
  protected:
    EditingTest() {
        fill({"Telugu-Unicode-A", "Hindi-Unicode-B", "Tamil-Unicode-C", "assamese-Unicode-D",
              "Bengali-Unicode-E", "Oriya-Unicode-F", "Kannada-Unicode-G", "Marathi-Unicode-H",
              "Punjabi-Unicode-I", "Gujarati-Unicode-J", "Konkani-Unicode-K", "Sanskrit-Unicode-L"},
             5);
        for (int c = 0; c < MasterListColumns; ++c)
            grid.setTextMatrix(0, c, u"header");
    }
    // The letters that end the keys of the rows, in row order: "ABCDE.." for the filled order.
    std::string order() const {
        std::string out;
        for (int r = 1; r < grid.Rows(); ++r)
            out += toUtf8(grid.TextMatrix(r, KeyboardLayoutColumn));
        return out;
    }
    std::string hiddenRows() const {
        std::string out;
        for (int r = 1; r < grid.Rows(); ++r)
            out += grid.RowHidden(r) ? 'h' : '.';
        return out;
    }
    bool numbered() const {
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, NoColumn) != numberText(r) ||
                grid.TextMatrix(r, HotkeyDigitColumn) != numberText(r))
                return false;
        return true;
    }

    LfkGridEditing editing{list};
};

TEST_F(EditingTest, ShowUptoMakesTheFirstNRowsVisibleAndSavesFromTheSecondTimeOn) {
    grid.setRowHidden(2, true);
    grid.setRowHidden(9, false);
    grid.setTextMatrix(3, HotkeyDigitColumn, u"7");
    upto.setCurSelQuiet(3);
    list.finalizedJustLoaded = true;
    editing.ShowUpto();
    EXPECT_EQ(hiddenRows(), "....hhhhhhhh");
    EXPECT_EQ(order(), "ABCDEFGHIJKL");
    EXPECT_EQ(grid.TextMatrix(3, HotkeyDigitColumn), u"7"); // neither moved nor renumbered
    EXPECT_FALSE(listWritten("Intermediate"));
    EXPECT_FALSE(list.finalizedJustLoaded);

    upto.setCurSelQuiet(11);
    editing.ShowUpto();
    EXPECT_EQ(hiddenRows(), "............");
    EXPECT_TRUE(listWritten("Intermediate"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditingTest, OnlyTheDigitsOfTheFirstNineRowsAndMoveToEdit) {
    for (int col = 0; col < MasterListColumns; ++col)
        EXPECT_EQ(editing.BeforeEdit(2, col), col == MoveToColumn || col == HotkeyDigitColumn) << col;
    EXPECT_FALSE(editing.BeforeEdit(10, HotkeyDigitColumn)); // holds its row number
    EXPECT_TRUE(editing.BeforeEdit(10, MoveToColumn));
    EXPECT_EQ(grid.ColComboItems(MoveToColumn), u"|1|2|3|4|5|6|7|8|9|10|11|12");
}

TEST_F(EditingTest, ChoosingADigitSwapsItWithTheRowThatHadIt) {
    ASSERT_TRUE(editing.BeforeEdit(1, HotkeyDigitColumn));
    grid.setTextMatrix(1, HotkeyDigitColumn, u"3");
    editing.AfterEdit(1, HotkeyDigitColumn);
    EXPECT_EQ(grid.TextMatrix(1, HotkeyDigitColumn), u"3");
    EXPECT_EQ(grid.TextMatrix(3, HotkeyDigitColumn), u"1");
    EXPECT_EQ(order(), "ABCDEFGHIJKL");
    EXPECT_NE(
        listText("Intermediate").find(u"Telugu-Unicode-A 3\r\nHindi-Unicode-B 2\r\nTamil-Unicode-C 1\r\n"),
        Text::npos);

    // No other row shows the digit: only the edited row changes.
    ASSERT_TRUE(editing.BeforeEdit(2, HotkeyDigitColumn));
    grid.setTextMatrix(2, HotkeyDigitColumn, u"9");
    grid.setTextMatrix(9, HotkeyDigitColumn, u"x");
    editing.AfterEdit(2, HotkeyDigitColumn);
    EXPECT_EQ(grid.TextMatrix(2, HotkeyDigitColumn), u"9");
    EXPECT_EQ(grid.TextMatrix(9, HotkeyDigitColumn), u"x");
}

TEST_F(EditingTest, MoveToMovesTheRowAndRenumbers) {
    struct Case {
        int row;
        const char16_t* choice;
        const char* order;
    };
    const Case cases[] = {
        {4, u"", "ABCDEFGHIJKL"},   // no choice: the row stays
        {4, u"4", "ABCDEFGHIJKL"},  // its own number
        {4, u"1", "DABCEFGHIJKL"},  // up
        {1, u"12", "ABCEFGHIJKLD"}, // down, past the finalized rows
    };
    for (const Case& c : cases) {
        removeList("Intermediate");
        grid.setTextMatrix(c.row, HotkeyDigitColumn, u"8");
        ASSERT_TRUE(editing.BeforeEdit(c.row, MoveToColumn));
        grid.setTextMatrix(c.row, MoveToColumn, c.choice);
        editing.AfterEdit(c.row, MoveToColumn);
        EXPECT_EQ(order(), c.order) << toUtf8(c.choice);
        EXPECT_TRUE(numbered());
        EXPECT_TRUE(listWritten("Intermediate"));
        for (int r = 1; r < grid.Rows(); ++r)
            EXPECT_EQ(grid.TextMatrix(r, MoveToColumn), u"");
    }
    // The moved row took its visibility along: visible among the hidden rows, until Show Upto.
    EXPECT_EQ(hiddenRows(), "....hhhhhhh.");
}

TEST_F(EditingTest, UpAndDownMoveOneRowAndScrollAtTheEdgesOfTheView) {
    editing.CellClick(1, UpColumn);
    editing.CellClick(12, DownColumn);
    EXPECT_EQ(order(), "ABCDEFGHIJKL");
    EXPECT_TRUE(listWritten("Intermediate"));

    grid.setTextMatrix(2, HotkeyDigitColumn, u"5");
    editing.CellClick(3, UpColumn);
    EXPECT_EQ(order(), "ACBDEFGHIJKL");
    EXPECT_TRUE(numbered());
    editing.CellClick(1, DownColumn);
    EXPECT_EQ(order(), "CABDEFGHIJKL");

    // Down on the last finalized row carries it into the hidden rows, visible.
    editing.CellClick(5, DownColumn);
    EXPECT_EQ(hiddenRows(), "....h.hhhhhh");

    for (int r = 1; r < grid.Rows(); ++r)
        grid.setRowHidden(r, false);
    grid.pageRows = 4;
    grid.setTopRow(3);
    editing.CellClick(3, UpColumn); // row 2 is above the view now
    EXPECT_EQ(grid.TopRow(), 2);
    editing.CellClick(5, DownColumn); // row 6 is below it
    EXPECT_EQ(grid.TopRow(), 3);
}

TEST_F(EditingTest, HeaderSortOrdersTheFinalizedRowsUpAndThenDown) {
    editing.CellClick(0, LanguageColumn);
    EXPECT_EQ(order(), "DEBCAFGHIJKL"); // assamese, Bengali, Hindi, Tamil, Telugu; the rest stay
    EXPECT_EQ(grid.ColSortArrow(LanguageColumn), 2);
    EXPECT_TRUE(numbered());
    EXPECT_EQ(grid.Row(), 1);
    editing.CellClick(0, LanguageColumn);
    EXPECT_EQ(order(), "ACBEDFGHIJKL");
    EXPECT_EQ(grid.ColSortArrow(LanguageColumn), 1);

    // One finalized row, or none: nothing moves and the header row stays a header.
    for (int shown : {0, 1}) {
        upto.setCurSelQuiet(shown - 1);
        editing.CellClick(0, FontEncodingColumn);
        EXPECT_EQ(order(), "ACBEDFGHIJKL");
        EXPECT_EQ(grid.TextMatrix(0, LanguageColumn), u"header");
    }
}

TEST_F(EditingTest, TopAndBottomBoxesMoveTheRowAndClearEachOther) {
    grid.setCellCheckedAt(2, BottomColumn, 1);
    editing.CellCheck(2, BottomColumn);
    EXPECT_EQ(order(), "ACDEFGHIJKLB");
    EXPECT_EQ(grid.CellCheckedAt(12, BottomColumn), 1);

    grid.setCellCheckedAt(12, TopColumn, 1);
    editing.CellCheck(12, TopColumn);
    EXPECT_EQ(order(), "BACDEFGHIJKL");
    EXPECT_EQ(grid.CellCheckedAt(1, TopColumn), 1);
    EXPECT_EQ(grid.CellCheckedAt(1, BottomColumn), 2);
    EXPECT_TRUE(numbered());

    // Clearing a box moves nothing but still saves.
    removeList("Intermediate");
    grid.setCellCheckedAt(1, TopColumn, 2);
    editing.CellCheck(1, TopColumn);
    EXPECT_EQ(order(), "BACDEFGHIJKL");
    EXPECT_TRUE(listWritten("Intermediate"));
}

TEST_F(EditingTest, ClicksSaveExceptOnTheNumberAndHelpOpensItsPage) {
    platform::SpyShell shell;
    editing.CellClick(3, NoColumn);
    EXPECT_FALSE(listWritten("Intermediate"));
    editing.CellClick(3, HotkeyKeyColumn);
    EXPECT_TRUE(listWritten("Intermediate"));
    editing.CellClick(3, HelpColumn);
    ASSERT_EQ(shell.addresses.size(), 1u);
    EXPECT_EQ(shell.addresses[0], u"https://kavirel.example/kopp.php#finalizer");
    EXPECT_EQ(finalizerHelpAddress(), shell.addresses[0]);
}

TEST_F(EditingTest, ADraggedRowFollowsTheMouseRowByRow) {
    editing.MouseDown(3, LanguageColumn);
    EXPECT_FALSE(editing.dragInProgress);
    editing.MouseDown(3, NoColumn);
    ASSERT_TRUE(editing.dragInProgress);
    editing.DragOver(2);
    editing.DragOver(1);
    editing.DragOver(0); // the header row: nothing
    EXPECT_EQ(order(), "CABDEFGHIJKL");
    EXPECT_EQ(editing.dragRow, 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_TRUE(numbered());
    EXPECT_TRUE(listWritten("Intermediate"));
    editing.MouseUp();
    EXPECT_FALSE(editing.dragInProgress);
}

TEST_F(EditingTest, TheMoveToCueShowsOnTheHoveredRowOnly) {
    auto cues = [&] {
        std::string out;
        for (int r = 1; r < grid.Rows(); ++r)
            out += grid.CellComboCueAt(r, MoveToColumn) ? '1' : '.';
        return out;
    };
    editing.hoverCues(3, MoveToColumn);
    EXPECT_EQ(cues(), "..1.........");
    editing.hoverCues(4, MoveToColumn);
    EXPECT_EQ(cues(), "...1........");
    editing.hoverCues(4, LanguageColumn);
    EXPECT_EQ(cues(), "............");
    editing.hoverCues(5, MoveToColumn);
    editing.clearMoveToCues();
    EXPECT_EQ(cues(), "............");
}

TEST_F(EditingTest, GoToScrollsTheRowBelowTheTop) {
    grid.pageRows = 4;
    goTo.setCurSelQuiet(6);
    editing.GoToLfk();
    EXPECT_EQ(grid.TopRow(), 6);
    EXPECT_EQ(grid.Row(), 7);
    EXPECT_EQ(grid.selectionMode, 3);
    goTo.setCurSelQuiet(0);
    editing.GoToLfk();
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.Row(), 1);
}

// Records what reached the list's copies; the main window's grid can be made to fail.
class RecordingViews : public TypingLfkViews {
  public:
    void SetUpGrid() override {
        calls += "main ";
        if (mainGridFails) throw FailureError(failure_no::ObjectRequired, u"Object required");
    }
    void RefreshLfkNumberKeys(int mode) override { calls += "keys" + std::to_string(mode) + " "; }
    void SetTheStartingRowForLFKs(int row, int mode) override {
        calls += "start" + std::to_string(row) + std::to_string(mode) + " ";
    }
    std::string calls;
    bool mainGridFails = false;

    struct Floater : FloaterLfkView {
        explicit Floater(std::string& calls) : calls_(calls) {}
        void SetUpGrid() override { calls_ += "floater "; }
        std::string& calls_;
    };
};

TEST_F(EditingTest, RefreshingTheCopiesGoesOnPastAFailingStep) {
    RecordingViews views;
    RecordingViews::Floater floater(views.calls);
    ScopedService<TypingLfkViews> typing(setTypingLfkViews, &views);
    ScopedService<FloaterLfkView> floating(setFloaterLfkView, &floater);
    views.mainGridFails = true;
    editing.Finalize();
    EXPECT_EQ(views.calls, "main floater keys1 start10 ");
    EXPECT_EQ(listText("Finalized").substr(0, 19), u"Telugu-Unicode-A 1\r");
    EXPECT_TRUE(listText("Finalized").ends_with(u"\r\n5"));

    views.calls.clear();
    RefreshLfkCopies();
    EXPECT_EQ(views.calls, "main floater keys1 ");
}

TEST_F(EditingTest, RefreshingWithoutTheTypingSideStillRefreshesTheFloater) {
    RecordingViews views;
    RecordingViews::Floater floater(views.calls);
    ScopedService<FloaterLfkView> floating(setFloaterLfkView, &floater);
    editing.MouseUp();
    EXPECT_EQ(views.calls, "floater ");
}

} // namespace
} // namespace kv::lfk::test
