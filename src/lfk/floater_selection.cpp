#include "lfk/floater_selection.h"

#include "base/failure.h"

namespace kv::lfk {

namespace {

// Clears a busy flag on every way out.
class BusyFlag {
  public:
    explicit BusyFlag(std::function<void(bool)> set) : set_(std::move(set)) { set_(true); }
    ~BusyFlag() {
        skipOnFailure([&] { set_(false); });
    }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

  private:
    std::function<void(bool)> set_;
};

// No typing side: typing stays off and nothing is hooked.
class InertTyping : public FloaterTyping {
  public:
    Text currentLfk() override { return current_; }
    void chooseLfk(TextView lfkKey) override { current_ = Text(lfkKey); }
    bool singleApplicationMode() override { return false; }
    bool toggleBusy() override { return false; }
    bool typingOn() override { return false; }
    bool hotkeyToggleInProgress() override { return false; }
    bool selectingStartingRow() override { return false; }
    void setFloaterClickBusy(bool) override {}
    void setIndependentClickBusy(bool) override {}
    bool floaterOrMainGridInFront() override { return false; }
    void bringTypingTargetToFront() override {}
    void cancelLfkNumberEntry() override {}
    void toggleTypingForRow(long) override {}
    void startTyping() override {}
    void stopTyping() override {}
    WindowRef hookCandidateWindow() override { return 0; }
    void setHookCandidateWindow(WindowRef) override {}
    void setTypingTarget(WindowRef) override {}
    WindowRef activateLastWindowGetFocus() override { return 0; }
    Text windowTitle(WindowRef) override { return {}; }
    bool mayShowHookedMessage() override { return false; }
    bool mayShowUnhookedMessage() override { return false; }
    void minimizeMainWindowUnlessInFront() override {}
    void setFloaterWindow(WindowRef) override {}

  private:
    Text current_;
};

// Optional: without the typing side the floater's typing requests do nothing.
ServiceSlot<FloaterTyping> g_typing{u"floater typing", SlotUse::Optional};

} // namespace

FloaterTyping* setFloaterTyping(FloaterTyping* typing) {
    return g_typing.install(typing);
}

FloaterTyping& floaterTyping() {
    static InertTyping inert;
    return g_typing ? *g_typing.get() : inert;
}

RowColours rowColours(RowLook look) {
    switch (look) {
    case RowLook::Chosen:
        return {0xEFFFEF, 0x00C000, true};
    case RowLook::SwitchedOff:
        return {0xFFEFEF, 0xFF0000, false};
    case RowLook::NoLongerChosen:
        break;
    }
    return {0xFFFFFF, 0xFFFFFF, false};
}

RowLook FloaterSelection::look(long row) const {
    return row == markedRow_ ? markedLook_ : RowLook::NoLongerChosen;
}

void FloaterSelection::setLook(long row, RowLook rowLook) {
    if (rowLook != RowLook::NoLongerChosen) {
        markedRow_ = row;
        markedLook_ = rowLook;
    } else if (row == markedRow_) {
        markedRow_ = 0;
        markedLook_ = RowLook::NoLongerChosen;
    }
}

void FloaterSelection::HighlightSelectedLfk(long row) {
    skipOnFailure([&] { typing_.chooseLfk(rowKey_(row)); });
    lfkSelectedViaFloater = true;
    currentlySelectedRow = row;
    if (row != rowPrev)
        setLook(row, RowLook::Chosen);
    else
        setLook(row, look(row) == RowLook::SwitchedOff ? RowLook::Chosen : RowLook::SwitchedOff);
    rowPrev = currentlySelectedRow;
    if (painted) skipOnFailure([&] { painted(row); });
}

void FloaterSelection::CellClick(long row, long column, long) {
    const BusyFlag busy([this](bool b) { typing_.setFloaterClickBusy(b); });
    if (row == 0 || column == 0) return;
    if (earlyClickCount < 2)
        ++earlyClickCount;
    else if (typing_.singleApplicationMode() && !typing_.toggleBusy() && !hookTypingWindow)
        return;
    HighlightSelectedLfk(row);
    if (typing_.hotkeyToggleInProgress() || typing_.selectingStartingRow()) return;
    if (autoFocusTypingWindow)
        skipOnFailure([&] {
            if (typing_.floaterOrMainGridInFront()) typing_.bringTypingTargetToFront();
        });
    skipOnFailure([&] {
        if (typing_.typingOn()) typing_.cancelLfkNumberEntry();
    });
    skipOnFailure([&] { typing_.toggleTypingForRow(currentlySelectedRow); });
}

void FloaterSelection::CellClickIndependent(long row, long, long, bool justChangeRowColorOnly) {
    const BusyFlag busy([this](bool b) { typing_.setIndependentClickBusy(b); });
    HighlightSelectedLfk(row);
    if (justChangeRowColorOnly) return;
    skipOnFailure([&] {
        if (typing_.typingOn()) {
            typing_.cancelLfkNumberEntry();
            typing_.stopTyping();
        } else {
            typing_.startTyping();
        }
    });
}

std::optional<bool> FloaterSelection::GetMeThatVVG(long number) const {
    if (number == 1) return lfkSelectedViaFloater;
    return std::nullopt;
}

void FloaterSelection::SetMeThatVVG(long number, bool value) {
    if (number == 1) lfkSelectedViaFloater = value;
}

} // namespace kv::lfk
