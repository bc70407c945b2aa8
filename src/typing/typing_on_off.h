// Typing on and off: typing is on while the typing keyboard hook and the mouse hook are installed,
// off while the focal hook watches the LFK-select keys instead. Every choice of an LFK (a click in
// the floater, the hotkey, the select keys, the Start/Stop command) ends here, through the
// floater's selection; choosing the LFK in use again switches typing off. After each change the
// indicator icon, the menu caption and the notices follow. The floater is the installed
// lfk::FloaterWindow; with none, the steps through it are passed over.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"
#include "typing/typing_switch.h"

namespace kv::typing {

// What typing on and off asks of the other windows around it: the main window's menu caption and
// shutdown state, the finalizer, the indicator icon and the notices. The program installs the
// windows' one; with none, those steps are passed over.
class TypingWindows {
  public:
    virtual ~TypingWindows() = default;
    // The engine language of a master-list row.
    virtual long lfkIndexOfRow(long row) = 0;
    virtual bool closingProcessStarted() = 0;
    virtual bool isFinalizerInFront() = 0;
    virtual void setStartStopCaption(TextView caption) = 0;
    virtual void showIndicator(TextView image) = 0;
    virtual void removeIndicator() = 0;
    // 1: the typing-on notice; 3: the typing-off notice; any other kind of notifications.h.
    virtual void showNotification(int kind) = 0;
};

TypingWindows* setTypingWindows(TypingWindows* windows);

inline constexpr char16_t StartCaption[] = u"'Start' Global Typing";
inline constexpr char16_t StopCaption[] = u"'Stop' Global Typing";
inline constexpr char16_t SingleApplicationToggleMessage[] =
    u"If you wish to utilise this facility, then you need to necessarily select the option 'Enable "
    u"typing in all applications'";

// The source of a toggle: from outside the floater, or from the floater's own click.
inline constexpr long FromOutsideFloater = -1;
inline constexpr long FromFloater = 0;

void StartTypingGlobal();
void StartTypingGlobalSimple();
void StopTypingGlobal();
void ShowTypingIndicators();
void InstallMouseHook();
void RemoveMouseHook();
void InstallFocalHook();
void RemoveFocalHook();
// The Start/Stop command: in all-applications mode the floater's row in use is clicked again.
void ToggleGlobalTyping();
void ToggleTypingForRow(long row, long source);
void SetUpEngineForLfk(long row);
bool IsNuTamilLfk();
// The global hotkey: the floater's row in use, from outside the floater.
void GlobalHotkeyPressed();
bool MayShowHookedMessage();
bool MayShowUnhookedMessage();
// The indicator image of a hooking type and an engine language.
Text indicatorImage(long hookingType, long language);

// The dispatcher's switch over these routines and the floater's list.
class TypingOnOffSwitch : public TypingSwitch {
  public:
    void ToggleTypingForRow(long row, long fromFloater) override;
    long currentlySelectedRow() override;
    bool isFloaterRowHidden(long row) override;
    void showNotice(long kind) override;
};

} // namespace kv::typing
