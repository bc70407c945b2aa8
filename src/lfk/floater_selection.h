// The floater's selection: which row of the LFK list is chosen, how the chosen row and the one
// before it look in the floater's grid and the main window's, and when a click in the floater
// switches typing. The floater's window binds its grid and options to it; the typing side is
// reached through FloaterTyping, so the decisions are tested without a window.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace kv::lfk {

// A desktop window as the typing side names it (0: none).
using WindowRef = std::uintptr_t;

// What the floater asks of the typing side.
class FloaterTyping {
  public:
    virtual ~FloaterTyping() = default;
    virtual Text currentLfk() = 0;
    // PreviousLfk takes CurrentLfk, CurrentLfk the given key.
    virtual void chooseLfk(TextView lfkKey) = 0;
    virtual bool singleApplicationMode() = 0;
    virtual bool toggleBusy() = 0;
    virtual bool typingOn() = 0;
    // The hotkey is toggling (it decides itself what to do).
    virtual bool hotkeyToggleInProgress() = 0;
    // The main window is selecting its start-up row.
    virtual bool selectingStartingRow() = 0;
    virtual void setFloaterClickBusy(bool busy) = 0;
    virtual void setIndependentClickBusy(bool busy) = 0;
    // The floater, or the main window with its LFK grid (or nothing) focused, is in front.
    virtual bool floaterOrMainGridInFront() = 0;
    virtual void bringTypingTargetToFront() = 0;
    virtual void cancelLfkNumberEntry() = 0;
    virtual void toggleTypingForRow(long row) = 0;
    virtual void startTyping() = 0;
    virtual void stopTyping() = 0;

    // Hooking a typing window (the floater's option "Hook the Typing Window"): the last
    // foreground window of another application, the window typed into, the hooked window's title,
    // and whether the notices of hooking and unhooking are wanted.
    virtual WindowRef hookCandidateWindow() = 0;
    virtual void setHookCandidateWindow(WindowRef window) = 0;
    virtual void setTypingTarget(WindowRef window) = 0;
    // Brings the hook candidate to the front; the focus window of its application.
    virtual WindowRef activateLastWindowGetFocus() = 0;
    virtual Text windowTitle(WindowRef window) = 0;
    virtual bool mayShowHookedMessage() = 0;
    virtual bool mayShowUnhookedMessage() = 0;
    // The typing main window is minimized when it is visible and not in front.
    virtual void minimizeMainWindowUnlessInFront() = 0;
    // The floater's own window, which typing never aims at.
    virtual void setFloaterWindow(WindowRef window) = 0;
};

// The typing side the floater's window works with: the program installs it before the floater
// is created. Returns the previous one.
FloaterTyping* setFloaterTyping(FloaterTyping* typing);
// The installed one, or an inert one (typing stays off, nothing is hooked) when none is.
FloaterTyping& floaterTyping();

enum class RowLook { NoLongerChosen, Chosen, SwitchedOff };

struct RowColours {
    std::uint32_t background; // 0xRRGGBB of the row
    std::uint32_t selectedCell;
    bool ticked; // the "Selected" check box
};
RowColours rowColours(RowLook look);

class FloaterSelection {
  public:
    // The LFK key of a data row (the floater grid's columns 1 to 3 joined by "-").
    explicit FloaterSelection(FloaterTyping& typing, std::function<Text(long)> rowKey)
        : typing_(typing), rowKey_(std::move(rowKey)) {}

    // The grid's click: chooses the row and switches typing for it.
    void CellClick(long row, long column, long button);
    // Paints the row and, unless only the colour is to change, starts or stops typing.
    void CellClickIndependent(long row, long column, long button, bool justChangeRowColorOnly);
    void HighlightSelectedLfk(long row);

    // Variable 1: whether the last choice went through the floater; other numbers: empty.
    std::optional<bool> GetMeThatVVG(long number) const;
    void SetMeThatVVG(long number, bool value);

    // The look of a row as both grids show it. One row at most is green or red: every other row
    // is white.
    RowLook look(long row) const;
    // Sets a row's look without choosing it (the grids repaint from here); a green or red row
    // whitens the one that was.
    void setLook(long row, RowLook look);

    // Runs after a row was chosen and the looks changed: the grids repaint and scroll to it.
    std::function<void(long row)> painted;

    long currentlySelectedRow = 0;
    long rowPrev = 0;
    bool lfkSelectedViaFloater = false;
    long earlyClickCount = 0;
    // Options "Hook the Typing Window" and "AutoFocus Typing Window".
    bool hookTypingWindow = false;
    bool autoFocusTypingWindow = false;

  private:
    FloaterTyping& typing_;
    std::function<Text(long)> rowKey_;
    long markedRow_ = 0;
    RowLook markedLook_ = RowLook::NoLongerChosen;
};

} // namespace kv::lfk
