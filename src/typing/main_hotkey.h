// The typing main window's global hotkey: the keys it may be, the rules that accept or refuse a
// combination, its registration under the number 1, the display of the hotkey in force, and the
// extra keys (digits, F1 to F12) that a box adds to the list. The window's boxes, list and display
// are reached through HotkeyControls, so every rule runs without a window.
#pragma once

#include "base/text.h"
#include "typing/typing_on_off.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kv::typing {

struct HotkeyKey {
    Text text;
    std::uint16_t code; // the virtual-key code registered for it
};
// "None", the punctuation keys and "A" to "Z" (38 keys), then the 22 extra keys.
const std::vector<HotkeyKey>& baseHotkeyKeys();
const std::vector<HotkeyKey>& extraHotkeyKeys();
inline constexpr int BaseHotkeyKeyCount = 38;
inline constexpr int ExtraHotkeyKeyCount = 22;
inline constexpr int MainHotkeyId = 1;

// Boxes 1 to 4: Ctrl, Alt, Shift, Win.
inline constexpr int HotkeyModifierBoxes = 4;
// The text of a combination: the ticked modifiers in the fixed order Ctrl, Alt, Shift, Win, each
// followed by "+", then the key's text.
Text hotkeyText(const bool (&ticked)[HotkeyModifierBoxes + 1], TextView key);

inline constexpr char16_t NotValidHotkeyTail[] = u"is not a valid hotkey. Choose some other hotkey.";
Text shiftHotkeyMessage(TextView hotkey);
Text solitaryHotkeyMessage(TextView hotkey);
Text registrationFailedMessage(TextView hotkey);
inline constexpr char16_t UnregisterFailedMessage[] =
    u"Unable to unregister the present hotkey. Please try again at a later time.";
inline constexpr char16_t ExtraKeysInUseMessage[] =
    u"You need to change^ your hotkey before unticking this checkbox.\r\n\r\n(^) You need to change it "
    u"in such a way that it does not involve '0 to 9' and 'F1 to F12'.";
inline constexpr char16_t PresentHotkeyHeading[] = u"Your presently active Global hotkey is:";
// Where the desktop offers no global hotkeys (Wayland without XWayland).
inline constexpr char16_t UnavailableHotkeyHeading[] = u"Global hotkeys are unavailable on this desktop:";
Text hotkeysUnavailableMessage(TextView hotkey);

class HotkeyControls {
  public:
    virtual ~HotkeyControls() = default;
    virtual bool modifierTicked(int box) const = 0;
    // Without running the box's click handler.
    virtual void setModifierQuietly(int box, bool ticked) = 0;
    virtual int keyCount() const = 0;
    virtual Text keyText(int index) const = 0;
    virtual std::uint16_t keyCode(int index) const = 0;
    // -1 when no key is selected.
    virtual int selectedKey() const = 0;
    // Without running the list's click handler.
    virtual void selectKeyQuietly(int index) = 0;
    virtual void addKey(const HotkeyKey& key) = 0;
    virtual void removeLastKey() = 0;
    virtual bool extraKeysTicked() const = 0;
    virtual void tickExtraKeysQuietly() = 0;
    // The display's two lines: its heading, CR LF and the hotkey.
    virtual void showPresentHotkey(TextView text) = 0;
};

class MainHotkey {
  public:
    explicit MainHotkey(HotkeyControls& controls) : c_(controls) {}

    // The hotkey in force ("None" when there is none); empty only while start-up registers the
    // stored one, which keeps every refusal silent.
    Text presentHotkeyStr;
    long registeredHotkeyCount = 0;
    // What a press of the hotkey does: typing on or off for the floater's row.
    std::function<void()> pressed = [] { GlobalHotkeyPressed(); };

    void FillHotkeyCombo();
    void ToggleExtraHotkeyKeys();
    Text GetHotkeyStr() const;
    void SetHotkey(TextView hotkeyStr);
    void ShowPresentHotkey();
    void RegisterMainHotkey();
    // The click on the extra-keys box; true when "Include Hotkeys" is to be written.
    bool extraKeysBoxClicked();
    // Start-up: registers the stored hotkey silently; true when "Present Hotkey" is to be rewritten
    // because the stored hotkey was forgotten (it could not be registered).
    bool registerAtStartUp();
    // Shutdown: unregisters the numbers 1 to registeredHotkeyCount.
    void unregisterAll();
    // Whether this desktop offers global hotkeys at all.
    static bool available();

  private:
    std::uint32_t tickedModifierFlags() const;
    bool registerShown();
    // Says once in the program's run that the desktop has no global hotkeys.
    void sayUnavailableOnce();
    HotkeyControls& c_;
    bool saidUnavailable_ = false;
};

} // namespace kv::typing
