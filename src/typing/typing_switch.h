// What the key handling asks of typing on and off and of the floater's list: the choice of an LFK by
// its row, the row in use, whether the floater hides a row, and the notices that tell why a key did
// nothing. Typing on and off installs the program's one; with none installed a choice changes
// nothing, no row is hidden and no notice shows.
#pragma once

#include "base/service_slot.h"

namespace kv::typing {

class TypingSwitch {
  public:
    virtual ~TypingSwitch() = default;
    // Chooses the LFK of a master-list row (fromFloater 0: from outside the floater); choosing the
    // LFK in use again switches typing off.
    virtual void ToggleTypingForRow(long row, long fromFloater) = 0;
    // The floater's row of the LFK in use.
    virtual long currentlySelectedRow() = 0;
    virtual bool isFloaterRowHidden(long row) = 0;
    // A notice (never a box: the keyboard focus stays where the user types) of one of the kinds in
    // notifications.h.
    virtual void showNotice(long kind) { (void)kind; }
};

// Installs the switch (nullptr: none). Returns the previous one.
TypingSwitch* setTypingSwitch(TypingSwitch* typingSwitch);
TypingSwitch* typingSwitch();

} // namespace kv::typing
