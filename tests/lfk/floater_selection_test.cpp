// The floater's selection: click gates, the handshake with the hotkey, the row looks and the
// accessor, with the typing side as a fake that toggles as the typing side does.
#include "fake_floater_typing.h"
#include "lfk/floater_selection.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv::lfk {
namespace {

using test::FakeTyping;

class FloaterSelectionTest : public ::testing::Test {
  protected:
    FakeTyping typing;
    // A click hands the typing side the name "Lfk-<row>-Layout" for its row.
    FloaterSelection floater{typing, [](long row) { return u"Lfk-" + numberText(row) + u"-Layout"; }};
};

TEST_F(FloaterSelectionTest, HeaderRowAndColumnZeroChangeNothing) {
    // A click on header row 0 or on column 0 selects nothing, counts no early click and toggles
    // nothing.
    floater.CellClick(0, 2, 1);
    floater.CellClick(3, 0, 1);
    EXPECT_EQ(floater.currentlySelectedRow, 0);
    EXPECT_EQ(floater.earlyClickCount, 0);
    EXPECT_TRUE(typing.toggled.empty());
    EXPECT_FALSE(typing.clickBusy);
}

TEST_F(FloaterSelectionTest, RowInUseTwiceGoesRedThenGreenAndAnotherRowWhitensTheOld) {
    // The first click chooses "Lfk-2-Layout" against an empty previous, so typing turns on. The
    // second click repeats the same layout while typing is on, so it turns off. The third finds
    // typing off and turns it on again. The click on row 4 changes the layout, so typing stays on.
    floater.CellClick(2, 1, 1);
    EXPECT_EQ(typing.current, u"Lfk-2-Layout");
    EXPECT_TRUE(typing.on);
    EXPECT_EQ(floater.look(2), RowLook::Chosen);
    EXPECT_TRUE(floater.lfkSelectedViaFloater);
    floater.CellClick(2, 1, 1);
    EXPECT_FALSE(typing.on);
    EXPECT_EQ(floater.look(2), RowLook::SwitchedOff);
    floater.CellClick(2, 1, 1);
    EXPECT_TRUE(typing.on);
    EXPECT_EQ(floater.look(2), RowLook::Chosen);
    floater.CellClick(4, 3, 1);
    EXPECT_EQ(floater.look(2), RowLook::NoLongerChosen);
    EXPECT_EQ(floater.look(4), RowLook::Chosen);
    EXPECT_EQ(floater.rowPrev, 4);
    EXPECT_EQ(typing.toggled, (std::vector<long>{2, 2, 2, 4}));
    EXPECT_EQ(typing.numberEntriesCancelled, 2); // typing was on before the second and fourth click
    EXPECT_FALSE(typing.clickBusy);
    // The row looks have fixed colours: a light green background for a chosen row and a red
    // selected cell for a switched-off one.
    EXPECT_EQ(rowColours(RowLook::Chosen).background, 0xEFFFEFu);
    EXPECT_EQ(rowColours(RowLook::SwitchedOff).selectedCell, 0xFF0000u);
    EXPECT_FALSE(rowColours(RowLook::NoLongerChosen).ticked);
}

TEST_F(FloaterSelectionTest, SingleApplicationModeWithoutHookingPassesTwoSelections) {
    typing.single = true;
    floater.CellClick(1, 1, 1);
    floater.CellClick(2, 1, 1);
    floater.CellClick(3, 1, 1);
    // In single mode without hooking, only the first two clicks get through; the click on row 3 is
    // dropped.
    EXPECT_EQ(floater.currentlySelectedRow, 2);
    EXPECT_EQ(typing.toggled, (std::vector<long>{1, 2}));
    // A hotkey toggle still repaints the row, and does not call back.
    typing.busy = typing.hotkey = true;
    floater.CellClick(2, 5, 1);
    EXPECT_EQ(floater.look(2), RowLook::SwitchedOff);
    EXPECT_EQ(typing.toggled.size(), 2u);
    typing.busy = typing.hotkey = false;
    // Hooked, clicks choose again.
    floater.hookTypingWindow = true;
    floater.CellClick(3, 1, 1);
    EXPECT_EQ(floater.currentlySelectedRow, 3);
    EXPECT_FALSE(typing.clickBusy);
}

TEST_F(FloaterSelectionTest, StartUpSelectionAndAutoFocus) {
    // While the starting row is being selected, a click chooses the layout without toggling
    // typing.
    typing.startingRow = true;
    floater.CellClick(2, 1, 1);
    EXPECT_EQ(typing.current, u"Lfk-2-Layout");
    EXPECT_TRUE(typing.toggled.empty());
    typing.startingRow = false;
    // With auto-focus on, a click brings the typing target forward once, besides toggling the row.
    floater.autoFocusTypingWindow = true;
    floater.CellClick(3, 1, 1);
    EXPECT_EQ(typing.targetBroughtToFront, 1);
    EXPECT_EQ(typing.toggled, (std::vector<long>{3}));
}

TEST_F(FloaterSelectionTest, IndependentClickAndAccessor) {
    // The first independent click, with false, turns typing on. The one with true leaves typing on
    // but paints row 2 as switched off. The last, with false, turns typing off again.
    floater.CellClickIndependent(2, 1, 1, false);
    EXPECT_TRUE(typing.on);
    floater.CellClickIndependent(2, 1, 1, true);
    EXPECT_TRUE(typing.on);
    EXPECT_EQ(floater.look(2), RowLook::SwitchedOff);
    floater.CellClickIndependent(2, 1, 1, false);
    EXPECT_FALSE(typing.on);
    EXPECT_FALSE(typing.independentBusy);
    // Only row 1, set with false, reads back a value. Row 2, set with true, and row 0 both give
    // nullopt.
    floater.SetMeThatVVG(1, false);
    EXPECT_EQ(floater.GetMeThatVVG(1), std::optional<bool>(false));
    floater.SetMeThatVVG(2, true);
    EXPECT_EQ(floater.GetMeThatVVG(2), std::nullopt);
    EXPECT_EQ(floater.GetMeThatVVG(0), std::nullopt);
}

} // namespace
} // namespace kv::lfk
