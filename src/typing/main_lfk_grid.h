// The typing main window's LFK grid: a read-only copy of the master LFK list (number, language,
// font encoding, keyboard layout, the hotkey digits) with a help column; what a click in it does;
// and the LFK selected in it and in the floater at start-up or after the list was reordered.
#pragma once

#include "base/text.h"
#include "lfk/floater_selection.h"
#include "lfk/lfk_grid.h"

namespace kv::typing {

inline constexpr int MainGridDesignRows = 659;
inline constexpr int MainGridColumns = 12;
inline constexpr int MainGridHelpColumn = 11;
inline constexpr TextView ImportantNoteText = u"Important Note";
inline constexpr TextView MoreHelpText = u"For more help,\r\nplease click here.";
inline constexpr TextView MainGridHelpPage = u"kopp.php#lister";
inline constexpr TextView GridInSingleApplicationMessage =
    u"Please use the 'LFKs Floater' for Grid-based typing, when 'Enable typing in that application alone' "
    u"option has been chosen by you.\r\n\r\nTo use the 'LFKs Floater', kindly click on the 'Show LFKs "
    u"Floater' "
    u"button, open (or revisit, if already opened) the application, say 'A', in which you want to type "
    u"focusedly.\r\n\r\nThereafter, check the 'Hook the Typing Window' option in the 'LFKs Floater'. You can "
    u"then proceed to focusedly type in 'A', seamlessly.";

// The help column's text of a data row: the note on the hotkeys (rows 1 to 11; rows 1 and 2 are
// then written over with "Important Note") or the pointer to more help.
Text mainGridHelpText(int row);
Text hotkeyNoteText();

// Copies the master list into the grid: each row's hidden flag and the texts of columns 0 to 4, 9
// and 10; the first set-up also writes the help column. A master list longer than the grid grows
// the grid. Redrawing is off while it copies and on again however it ends.
void copyMasterListToMainGrid(const lfk::LfkGrid& master, lfk::LfkGrid& grid, bool firstSetUp);
// The first row whose LFK key is the built-in Tamil LFK; -1 when none is.
long findBuiltInTamilRow(const lfk::LfkGrid& grid);

enum class MainGridClick { OpenHelpPage, PassToFloater, ShowSingleApplicationMessage };
MainGridClick mainGridClickAction(long column, long hookingType, bool hookTypingWindowTicked);

// What selecting the starting row needs of the main window.
class StartingRowWindow {
  public:
    virtual ~StartingRowWindow() = default;
    // The LFK key of a row of the main window's grid.
    virtual Text rowKey(long row) = 0;
    virtual bool instantTypingTicked() = 0;
};

// startFlag non-zero: the last used LFK at start-up becomes current through the floater's click,
// which switches typing on only in all-applications mode with Instant Typing ticked. startFlag 0:
// after a reorder, row 1 becomes current. Failing steps are skipped.
void SetTheStartingRowForLFKs(long lastUsedLfkRow, long startFlag, StartingRowWindow& window);

} // namespace kv::typing
