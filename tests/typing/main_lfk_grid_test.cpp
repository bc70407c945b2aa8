// The typing main window's LFK grid without a window: the copy of the master list, the built-in
// Tamil row, what a click does, the LFK selected at start-up and after a reorder, and the grid
// state file.
#include "base/service_slot.h"
#include "core/unreadable_files.h"
#include "lfk/fake_floater_window.h"
#include "lfk/floater_access.h"
#include "lfk/lfk_master_list.h"
#include "platform/message_box.h"
#include "platform/sim/sim_desktop.h"
#include "support/temp_program_folder.h"
#include "support/utf16le_bytes.h"
#include "typing/main_grid_state.h"
#include "typing/main_lfk_grid.h"
#include "typing/typing_state.h"

#include <gtest/gtest.h>

namespace kv::typing {
namespace {

// Checks the typing main window's LFK grid code without a window. copyMasterListToMainGrid copies
// a master grid built by masterOf into the main grid and writes its own help texts, and
// findBuiltInTamilRow and mainGridClickAction work on the result. SetTheStartingRowForLFKs runs
// against a fake main window and a fake floater, with TypingState and the floater installed
// through ScopedService for the fixture's lifetime. The grid state file is UTF-16LE text in which
// each key line starts with five backquotes and is followed by a value line. ReadMainGridState
// records faults in the unreadable-files list rather than showing a box, and WriteMainGridState
// replaces only the four values.
lfk::PlainLfkGrid masterOf(const std::vector<std::array<const char16_t*, 3>>& rows) {
    lfk::PlainLfkGrid master;
    // Row 0 is the header, so there is one grid row more than there are entries.
    master.setRows(int(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        master.setTextMatrix(r, lfk::NoColumn, numberText(r));
        master.setTextMatrix(r, lfk::LanguageColumn, rows[i][0]);
        master.setTextMatrix(r, lfk::FontEncodingColumn, rows[i][1]);
        master.setTextMatrix(r, lfk::KeyboardLayoutColumn, rows[i][2]);
        // The fixed Top and Help texts show which columns are copied: after the copy, Top is empty
        // and Help holds the main grid's own text.
        master.setTextMatrix(r, lfk::TopColumn, u"top");
        master.setTextMatrix(r, lfk::HotkeyDigitColumn, numberText(r));
        master.setTextMatrix(r, lfk::HelpColumn, u"master help");
    }
    return master;
}

TEST(MainLfkGridTest, CopiesTheListGrowsAndKeepsRedrawingOn) {
    lfk::PlainLfkGrid master = masterOf({{u"Hindi", u"Unicode", u"KavirelPhonetic"},
                                         {u"Tamil", u"Unicode", u"PhoneticTransliteration"},
                                         {u"Tamil", u"TSCII", u"PhoneticTransliteration"}});
    master.setRowHidden(3, true);
    lfk::PlainLfkGrid grid;
    grid.setRows(3); // shorter than the list: it grows
    // The target has 3 rows and the master needs 4, so the target grows; the hidden flag of row 3
    // is copied too.
    copyMasterListToMainGrid(master, grid, true);
    EXPECT_TRUE(grid.redraw);
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(2, lfk::LanguageColumn), u"Tamil");
    EXPECT_EQ(grid.TextMatrix(3, lfk::HotkeyDigitColumn), u"3");
    EXPECT_EQ(grid.TextMatrix(1, lfk::TopColumn), u"");
    EXPECT_TRUE(grid.RowHidden(3));
    EXPECT_EQ(grid.TextMatrix(1, MainGridHelpColumn), u"Important Note");
    EXPECT_EQ(grid.TextMatrix(3, MainGridHelpColumn),
              u"If your hotkey is \r\n''PrtScr' and '1', then,\r\npress ''PrtScr' first, \r\nthen press "
              u"'1'.\r\n\r\nDo not press '1'\r\neven while holding ''PrtScr'.\r\n\r\nSame is the case with "
              u"\r\nall the other hotkeys");
    EXPECT_EQ(mainGridHelpText(12), u"For more help,\r\nplease click here.");
    // Row 2 is Tamil with Unicode and PhoneticTransliteration; once its encoding becomes "Other",
    // no row matches and the result is -1.
    EXPECT_EQ(findBuiltInTamilRow(grid), 2);

    // A later set-up keeps the help texts and refreshes the rows.
    grid.setTextMatrix(2, MainGridHelpColumn, u"kept");
    master.setRowHidden(3, false);
    master.setTextMatrix(2, lfk::FontEncodingColumn, u"Other");
    // Help texts are rewritten on every call, so the "kept" text is replaced even when the last
    // argument is false.
    copyMasterListToMainGrid(master, grid, false);
    EXPECT_EQ(grid.TextMatrix(2, MainGridHelpColumn), u"Important Note");
    EXPECT_EQ(grid.TextMatrix(3, MainGridHelpColumn).substr(0, 17), u"If your hotkey is");
    EXPECT_FALSE(grid.RowHidden(3));
    EXPECT_EQ(findBuiltInTamilRow(grid), -1);

    // A failure half way leaves redrawing on.
    struct Failing : lfk::PlainLfkGrid {
        void setTextMatrix(int row, int col, const Text& text) override {
            if (row == 2) throw std::runtime_error("cell");
            lfk::PlainLfkGrid::setTextMatrix(row, col, text);
        }
    } failing;
    EXPECT_ANY_THROW(copyMasterListToMainGrid(master, failing, true));
    // Redrawing is switched back on even when the copy throws.
    EXPECT_TRUE(failing.redraw);
}

TEST(MainLfkGridTest, ClickActions) {
    // Column 11 opens the help page whatever the other two arguments are; another column passes
    // the click to the floater unless the second argument is 1 and the third is false.
    EXPECT_EQ(mainGridClickAction(11, 2, false), MainGridClick::OpenHelpPage);
    EXPECT_EQ(mainGridClickAction(11, 1, true), MainGridClick::OpenHelpPage);
    EXPECT_EQ(mainGridClickAction(2, 2, false), MainGridClick::PassToFloater);
    EXPECT_EQ(mainGridClickAction(2, 1, true), MainGridClick::PassToFloater);
    EXPECT_EQ(mainGridClickAction(2, 1, false), MainGridClick::ShowSingleApplicationMessage);
}

struct FakeMainWindow : StartingRowWindow {
    bool instant = false;
    // Row r is named "Lang<r>-Unicode-Layout", so row 1 gives "Lang1-Unicode-Layout".
    Text rowKey(long row) override { return u"Lang" + numberText(row) + u"-Unicode-Layout"; }
    bool instantTypingTicked() override { return instant; }
};

class StartingRowTest : public ::testing::Test {
  protected:
    StartingRowTest() {
        floater.previous = 4;
        floater.onClick = [this](long) {
            // Records the start-up flag at each click, so a test can tell whether the clicks
            // happened inside the start-up selection.
            startingRowFlags.push_back(state.busy[Busy::SelectingStartingRow]);
        };
    }
    void clearClicks() {
        floater.clicks.clear();
        startingRowFlags.clear();
    }

    TypingState state;
    // Installs the fixture's state for its lifetime; it is declared after the state it points to,
    // so it is destroyed before that state.
    ScopedService<TypingState> useState{setTypingState, &state};
    lfk::test::FakeFloaterWindow floater;
    ScopedService<lfk::FloaterWindow> useFloater{lfk::setFloaterWindow, &floater};
    // The start-up selection flag at each of the floater's clicks.
    std::vector<bool> startingRowFlags;
    FakeMainWindow window;
};

TEST_F(StartingRowTest, StartUpSelectsTheLastRowAndTypesAtOnceOnlyWhenInstant) {
    struct Case {
        long hookingType;
        bool instant;
        std::size_t clicks;
        bool flagDuringClicks;
    };
    // With HookingType 2 and not instant, or HookingType 1 and instant, row 7 is clicked twice
    // inside the start-up flag; with HookingType 2 and instant, it is clicked once and the flag is
    // off.
    for (const Case c : {Case{2, false, 2, true}, Case{1, true, 2, true}, Case{2, true, 1, false}}) {
        clearClicks();
        state.targets.HookingType = c.hookingType;
        window.instant = c.instant;
        // The -1 is the start-up case, which leaves the floater's previous row at 4.
        SetTheStartingRowForLFKs(7, -1, window);
        ASSERT_EQ(floater.clicks.size(), c.clicks);
        for (const auto& click : floater.clicks)
            EXPECT_EQ(click.row, 7);
        for (bool flag : startingRowFlags)
            EXPECT_EQ(flag, c.flagDuringClicks);
        EXPECT_FALSE(state.busy[Busy::SelectingStartingRow]);
        EXPECT_EQ(floater.previous, 4); // a start-up leaves the previous row alone
    }
}

TEST_F(StartingRowTest, ReorderWhileTypingIsOffSelectsRowOne) {
    state.SetCurrentLfk(u"Tamil-Unicode-PhoneticTransliteration");
    for (bool instant : {false, true}) {
        clearClicks();
        floater.painted.clear();
        floater.previous = 4;
        window.instant = instant;
        // The 0 is the reorder case: the current LFK becomes row 1's name, row 4 is painted as no
        // longer chosen, row 1 as switched off, and previous becomes 1.
        SetTheStartingRowForLFKs(1, 0, window);
        EXPECT_EQ(state.CurrentLfk(), u"Lang1-Unicode-Layout");
        const std::vector<std::pair<long, lfk::RowLook>> expected = {{4, lfk::RowLook::NoLongerChosen},
                                                                     {1, lfk::RowLook::SwitchedOff}};
        EXPECT_EQ(floater.painted, expected);
        EXPECT_EQ(floater.previous, 1);
        // Row 1 is clicked once when instant and twice otherwise, and the first click is outside
        // the start-up flag.
        ASSERT_EQ(floater.clicks.size(), instant ? 1u : 2u);
        EXPECT_EQ(floater.clicks[0].row, 1);
        EXPECT_FALSE(startingRowFlags[0]);
    }
}

TEST_F(StartingRowTest, ReorderWhileTypingIsOnClicksRowOneAgainWhileTypingStaysOn) {
    // A nonzero typing hook handle means typing is on, so row 1 is clicked a second time and only
    // the old row is repainted.
    state.hooks.TypingHookHandle = 9;
    SetTheStartingRowForLFKs(5, 0, window);
    ASSERT_EQ(floater.clicks.size(), 2u);
    EXPECT_EQ(floater.clicks[1].row, 1);
    EXPECT_EQ(floater.painted.size(), 1u); // only the old row is whitened

    // A click that switches typing off is not followed by another.
    floater.clicks.clear();
    // Once the first click clears the handle, no second click follows.
    floater.onClick = [this](long) { state.hooks.TypingHookHandle = 0; };
    SetTheStartingRowForLFKs(5, 0, window);
    EXPECT_EQ(floater.clicks.size(), 1u);
}

TEST(MainGridStateTest, RoundTripChangesOnlyTheFirstFourValues) {
    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    const Text content =
        u"Grid\r\n`````Row\r\n3\r\n`````Tab\r\n x\r\n`````Theme\r\n2\r\n`````Height\r\n410\r\n"
        u"`````Other\r\nkeep me";
    // Each setting is a key line of five backquotes plus its name, followed by a value line;
    // "Other" is not one of the four.
    folder.writeBytes("g.txt", test::utf16leBytes(content));
    MainGridState state;
    state.tab = 5;
    ReadMainGridState(folder.rizuPath("g.txt"), state);
    EXPECT_EQ(state.lastLfkRow, 3);
    // " x" is no number, so the member keeps the 5 it had before the read.
    EXPECT_EQ(state.tab, 5); // no number: left as it was
    EXPECT_EQ(state.theme, 2);
    EXPECT_EQ(state.rowHeight, 410);
    // The four values are written in place, and the header and the "Other" entry come back byte
    // for byte.
    WriteMainGridState(folder.rizuPath("g.txt"), {12, 3, 1, 300});
    EXPECT_EQ(folder.readBytes("g.txt"),
              test::utf16leBytes(
                  u"Grid\r\n`````Row\r\n12\r\n`````Tab\r\n3\r\n`````Theme\r\n1\r\n`````Height\r\n300\r\n"
                  u"`````Other\r\nkeep me"));

    MainGridState missing;
    // A missing file leaves the fresh state at its zero defaults.
    ReadMainGridState(folder.rizuPath("none.txt"), missing);
    EXPECT_EQ(missing.lastLfkRow, 0);
    EXPECT_EQ(missing.rowHeight, 0);
}

// A damaged file whose header or keys are backquotes alone: the writer puts each value where the
// reader takes it from, so what was saved reads back.
TEST(MainGridStateTest, KeyLinesOfBackquotesAloneReadBackWhatWasWritten) {
    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    const Text files[] = {
        u"`````\r\n`````\r\n3\r\n`````\r\n0\r\n`````\r\n0\r\n`````\r\n20",
        u"``````````\r\n`````Row\r\n3\r\n`````Tab\r\n0\r\n`````Theme\r\n0\r\n`````Height\r\n20",
        u"Grid `````Row\r\n`````Row\r\n3\r\n``````````\r\n0\r\n`````\r\n0\r\n`````\r\n20\r\n`````\r\nkeep",
    };
    for (const Text& content : files) {
        SCOPED_TRACE(toUtf8(content));
        folder.writeBytes("g.txt", test::utf16leBytes(content));
        WriteMainGridState(folder.rizuPath("g.txt"), {12, 3, 1, 300});
        MainGridState state;
        // The {19, 4} argument gives the bounds the read checks values against; under it, a Tab of
        // 19 is out of range.
        ReadMainGridState(folder.rizuPath("g.txt"), state, {19, 4});
        EXPECT_EQ((std::vector<long>{state.lastLfkRow, state.tab, state.theme, state.rowHeight}),
                  (std::vector<long>{12, 3, 1, 300}));
    }
    // These damaged files are read without any box being shown.
    EXPECT_TRUE(boxes.shown.empty());
}

// A value the window cannot take keeps what the member held, the others are read, and the file is
// named with what is wrong before the exit writes the window's state over it.
TEST(MainGridStateTest, ValuesThatCannotBeTakenAreNamed) {
    test::TempProgramFolder folder;
    platform::ScriptedMessageBoxes boxes;
    const auto file = [](TextView row, TextView tab, TextView theme, TextView height) {
        return u"Grid\r\n`````Row\r\n" + Text(row) + u"\r\n`````Tab\r\n" + Text(tab) + u"\r\n`````Theme\r\n" +
               Text(theme) + u"\r\n`````Height\r\n" + Text(height);
    };
    const struct {
        const char* name;
        Text content;
        MainGridState read;
        Text fault;
    } cases[] = {
        {"a tab the window lacks",
         file(u"3", u"19", u"1", u"300"),
         {3, 0, 1, 300},
         u"the value of \"Tab\" on line 5 is out of range: 19"},
        {"a negative theme",
         file(u"3", u"2", u"-1", u"300"),
         {3, 2, 0, 300},
         u"the value of \"Theme\" on line 7 is out of range: -1"},
        {"digits beyond a whole number",
         file(u"99999999999", u"2", u"1", u"300"),
         {0, 2, 1, 300},
         u"the value of \"Row\" on line 3 is out of range: 99999999999"},
        {"no number",
         file(u"3", u"2", u"1", u"tall"),
         {3, 2, 1, 0},
         u"the value of \"Height\" on line 9 is no number: tall"},
        {"an empty value",
         file(u"3", u"", u"1", u"300"),
         {3, 0, 1, 300},
         u"the value of \"Tab\" on line 5 is empty"},
        {"cut short at a line break",
         u"Grid\r\n`````Row\r\n3\r\n",
         {3, 0, 0, 0},
         u"it is cut short: it holds 1 of its 4 settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unreadable-files list is cleared for each case, so that exactly one entry is noted
        // per file.
        forgetUnreadableFiles();
        folder.writeBytes("g.txt", test::utf16leBytes(c.content));
        MainGridState state;
        // A value that cannot be taken leaves its member at 0 from the fresh state, and the other
        // three are still read.
        ReadMainGridState(folder.rizuPath("g.txt"), state, {19, 4});
        EXPECT_EQ((std::vector<long>{state.lastLfkRow, state.tab, state.theme, state.rowHeight}),
                  (std::vector<long>{c.read.lastLfkRow, c.read.tab, c.read.theme, c.read.rowHeight}));
        const std::vector<Text> noted = takeUnreadableFiles();
        ASSERT_EQ(noted.size(), 1u);
        // The message names the file, and after a line break gives the fault in parentheses.
        EXPECT_NE(unreadableFilesMessage(noted).find(u"g.txt\r\n(" + c.fault + u")"), Text::npos)
            << toUtf8(unreadableFilesMessage(noted));
    }
    // Faults are only noted while reading, never shown in a box.
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
} // namespace kv::typing
