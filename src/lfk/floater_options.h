// The floater's nine options below its grid, their check handler, hooking one typing window for
// single-application typing, undoing that hook, and the options' settings file "Settings - Floater.txt"
// (options 0 to 8, then whether the options list is shown). The window mirrors the ticks in its
// list box and carries out the looks; the decisions are made here, tested without a window.
#pragma once

#include "base/text.h"
#include "lfk/floater_selection.h"

#include <array>

namespace kv::lfk {

// The options by their place in the list.
namespace floater_option {
inline constexpr int FollowTheTyping = 0;
inline constexpr int AlwaysOnTop = 1;
inline constexpr int HideHotkeysInfo = 2;
inline constexpr int HideLanguages = 3;
inline constexpr int HideFontEncodings = 4;
inline constexpr int HideKeyboardsInfo = 5;
inline constexpr int HookTheTypingWindow = 6;
inline constexpr int AutoFocusTypingWindow = 7;
inline constexpr int StartWithKorvel = 8;
inline constexpr int Count = 9;
} // namespace floater_option

extern const char16_t* const FloaterOptionTexts[floater_option::Count];
inline constexpr char16_t TypingWindowHookedText[] = u"Typing Window Hooked";
inline constexpr char16_t FloaterSettingsFileName[] = u"Settings - Floater.txt";
inline constexpr char16_t HookOnlyInSingleApplicationMessage[] =
    u"This option is to be used only when you have chosen 'Enable typing in that application alone' in "
    u"Korvel++'s opening screen.";
inline constexpr char16_t NoWindowToHookMessage[] = u"Unable to find any suitable window to hook";

// What the options ask of the floater's window.
class FloaterOptionsWindow {
  public:
    virtual ~FloaterOptionsWindow() = default;
    // The list shows the item's tick and text; the check handler does not run for it.
    virtual void showOption(int item, bool ticked, TextView text) = 0;
    virtual void setTopMost(bool on) = 0;
    virtual void setColumnHidden(int column, bool hidden) = 0;
    // Fits the window around the grid and the options list.
    virtual void layOut() = 0;
    virtual void showOptionsList(bool shown) = 0;
};

class FloaterOptions {
  public:
    FloaterOptions(FloaterSelection& selection, FloaterTyping& typing, FloaterOptionsWindow& window)
        : selection_(selection), typing_(typing), window_(window) {}

    // The nine texts, option 7 ticked quietly, then the settings file.
    void FillFloaterOptions();
    // Applies the settings file; nothing is saved while it is applied.
    void LoadFloaterSettings();
    void SaveFloaterSettings();
    // The list's check handler; the item already has its new tick.
    void lbxOptions_ItemCheck(int item);
    // An item ticked or unticked as a user (or code that is not quiet) does: the handler runs
    // when the tick changes.
    void setOption(int item, bool ticked);
    // The menu item "Show/Hide Options".
    void mnuShowHide_Click();
    // Undoes single-application hooking.
    void ResetTheScreen();

    bool ticked(int item) const { return ticked_.at(std::size_t(item)); }
    const Text& text(int item) const { return texts_.at(std::size_t(item)); }
    // Whether the user keeps the options list shown (the saved value, whatever the window's own
    // visibility).
    bool optionsListShown() const { return listShown_; }
    Text settingsPath() const;

    bool optionsChangingQuietly = false;

  private:
    // The tick and the selection's copy of it, and the list's look of both.
    void setTick(int item, bool on);
    void setQuietly(int item, bool on);
    void setItemText(int item, TextView text);
    void hookTypingWindow();
    void unhookTypingWindow();
    void message(TextView text, bool information);

    FloaterSelection& selection_;
    FloaterTyping& typing_;
    FloaterOptionsWindow& window_;
    std::array<bool, floater_option::Count> ticked_{};
    std::array<Text, floater_option::Count> texts_{};
    bool listShown_ = true;
    bool loading_ = false;
};

} // namespace kv::lfk
