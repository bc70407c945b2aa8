/*
 * Keeps the floater's option list: each floater_option item's tick and text, the settings file
 * that stores them, and what ticking an item does to the window and to typing. A tick changes
 * through setTick, which mirrors the hook and auto-focus items into the selection and shows the
 * item on the window. lbxOptions_ItemCheck then acts on the change and saves, unless
 * optionsChangingQuietly is set. FillFloaterOptions must run first: it writes the texts, ticks
 * auto-focus by default and loads the file, while loading_ holds off saving. The hook item hooks
 * or unhooks the typing window and is never stored ticked.
 */
#include "lfk/floater_options.h"

#include "base/failure.h"
#include "base/whole_number.h"
#include "core/app_info.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"
#include "lfk/lfk_master_list.h"
#include "platform/message_box.h"

#include <optional>
#include <vector>

namespace kv::lfk {

namespace opt = floater_option;

// Indexed by floater_option numbers: FillFloaterOptions gives item i the text at i, and unhooking
// restores the hook item's text from here.
const char16_t* const FloaterOptionTexts[opt::Count] = {
    u"Follow the Typing",      u"Always on Top",           u"Hide the Hotkeys Info",
    u"Hide Languages",         u"Hide Font Encodings",     u"Hide Keyboards Info",
    u"Hook the Typing Window", u"AutoFocus Typing Window", u"Start with Korvel++"};

namespace {

// A value of the settings file as a tick: "0" unticks, another number ticks; anything else is no
// value.
std::optional<bool> tickOf(TextView value) {
    // "2" ticks, "0" unticks, and a value such as "yes" or an empty one leaves the item as it is.
    long number = 0;
    if (!wholeNumberOf(value, number)) return std::nullopt;
    return number != 0;
}

} // namespace

Text FloaterOptions::settingsPath() const {
    return TypingDataFolder + FloaterSettingsFileName;
}

void FloaterOptions::setTick(int item, bool on) {
    // at throws for an item outside the list, before anything is shown.
    ticked_.at(std::size_t(item)) = on;
    if (item == opt::HookTheTypingWindow) selection_.hookTypingWindow = on;
    if (item == opt::AutoFocusTypingWindow) selection_.autoFocusTypingWindow = on;
    // A window failure is skipped; the tick stays stored either way.
    skipOnFailure([&] { window_.showOption(item, on, text(item)); });
}

void FloaterOptions::setQuietly(int item, bool on) {
    // The flag keeps lbxOptions_ItemCheck from acting or saving for this one change.
    optionsChangingQuietly = true;
    setTick(item, on);
    optionsChangingQuietly = false;
}

void FloaterOptions::setItemText(int item, TextView itemText) {
    texts_.at(std::size_t(item)) = Text(itemText);
    skipOnFailure([&] { window_.showOption(item, ticked(item), itemText); });
}

void FloaterOptions::FillFloaterOptions() {
    for (int i = 0; i < opt::Count; ++i)
        setItemText(i, FloaterOptionTexts[i]);
    // Auto-focus starts ticked; the file loaded next may untick it.
    setQuietly(opt::AutoFocusTypingWindow, true);
    LoadFloaterSettings();
}

void FloaterOptions::setOption(int item, bool on) {
    // An unchanged tick runs no handler and so saves nothing.
    if (ticked(item) == on) return;
    setTick(item, on);
    lbxOptions_ItemCheck(item);
}

void FloaterOptions::LoadFloaterSettings() {
    // A file cut short at a line break still reads; what it lacks keeps its default.
    const std::vector<Text> values = readValuesByPosition(settingsPath(), std::size_t(opt::Count) + 1);
    // Applying a value runs the handler, which saves; saving now would write the options list as
    // shown before its value below is applied.
    loading_ = true;
    // The hook item is always unticked quietly on load, so no stored value ever hooks a window.
    // Values past the file's end, or ones that are not numbers, leave their item alone.
    for (int i = 0; i < opt::Count; ++i) {
        if (i == opt::HookTheTypingWindow) {
            setQuietly(i, false);
            continue;
        }
        if (std::size_t(i) >= values.size()) continue;
        if (const auto on = tickOf(values[std::size_t(i)])) setOption(i, *on);
    }
    loading_ = false;
    // The value after the ticks says whether the list is shown: a missing, blank or "0" value
    // hides it, and anything else leaves listShown_ as it was.
    const std::size_t tenth = opt::Count;
    const bool shown =
        tenth < values.size() && !trimWhite(values[tenth]).empty() && trimWhite(values[tenth]) != u"0";
    if (!shown) {
        listShown_ = false;
        skipOnFailure([&] { window_.showOptionsList(false); });
    }
}

void FloaterOptions::SaveFloaterSettings() {
    if (loading_) return;
    std::vector<Text> values;
    // The hook item is always written as 0, which matches its reset on load.
    for (int i = 0; i < opt::Count; ++i)
        values.push_back(i != opt::HookTheTypingWindow && ticked(i) ? u"1" : u"0");
    values.push_back(listShown_ ? u"1" : u"0");
    WriteMarkedValues(settingsPath(), values);
}

void FloaterOptions::lbxOptions_ItemCheck(int item) {
    if (optionsChangingQuietly) return;
    const bool on = ticked(item);
    switch (item) {
    case opt::AlwaysOnTop:
        skipOnFailure([&] { window_.setTopMost(on); });
        break;
    case opt::HideHotkeysInfo:
        skipOnFailure([&] {
            window_.setColumnHidden(10, on);
            window_.setColumnHidden(HotkeyKeyColumn, on);
        });
        skipOnFailure([&] { window_.layOut(); });
        break;
    case opt::HideLanguages:
    case opt::HideFontEncodings:
    case opt::HideKeyboardsInfo:
        // item - 2 maps each of these three items to the grid column two below its number.
        skipOnFailure([&] { window_.setColumnHidden(item - 2, on); });
        skipOnFailure([&] { window_.layOut(); });
        break;
    // Hooking and unhooking save on their own, so this case returns before the save below.
    case opt::HookTheTypingWindow:
        if (on)
            hookTypingWindow();
        else
            unhookTypingWindow();
        return;
    default:
        break;
    }
    SaveFloaterSettings();
}

void FloaterOptions::message(TextView messageText, bool information) {
    // The hooking notices come to the front over every window of the program.
    skipOnFailure([&] {
        platform::showMessageBox(messageText, AppTitle, platform::MsgButtons::Ok,
                                 information ? platform::MsgIcon::Information : platform::MsgIcon::None);
    });
}

void FloaterOptions::hookTypingWindow() {
    // There are four outcomes. With typing on in single-application mode, the target is only
    // brought to the front. Outside that mode, or with no window to hook, the tick is undone with
    // a notice. Otherwise the last window becomes the typing target, the item is renamed and the
    // selected row is clicked in column 5. Every outcome saves, except outside single-application
    // mode while typing is on.
    const bool on = typing_.typingOn();
    const bool single = typing_.singleApplicationMode();
    if (on && single) {
        SaveFloaterSettings();
        skipOnFailure([&] { typing_.bringTypingTargetToFront(); });
        return;
    }
    if (!single) {
        setQuietly(opt::HookTheTypingWindow, false);
        message(HookOnlyInSingleApplicationMessage, false);
        if (!on) SaveFloaterSettings();
        return;
    }
    const WindowRef candidate = typing_.hookCandidateWindow();
    if (candidate == 0) {
        setQuietly(opt::HookTheTypingWindow, false);
        message(NoWindowToHookMessage, false);
        SaveFloaterSettings();
        return;
    }
    skipOnFailure([&] { typing_.minimizeMainWindowUnlessInFront(); });
    skipOnFailure([&] { typing_.setTypingTarget(typing_.activateLastWindowGetFocus()); });
    setItemText(opt::HookTheTypingWindow, TypingWindowHookedText);
    selection_.CellClick(selection_.currentlySelectedRow, 5, 1);
    if (typing_.mayShowHookedMessage())
        message(
            u"Window having the following title has been hooked for your further focused typing: \r\n--\r\n" +
                typing_.windowTitle(candidate) + u"\r\n--",
            true);
    skipOnFailure([&] { typing_.setHookCandidateWindow(candidate); });
    SaveFloaterSettings();
}

void FloaterOptions::unhookTypingWindow() {
    const WindowRef candidate = typing_.hookCandidateWindow();
    setItemText(opt::HookTheTypingWindow, FloaterOptionTexts[opt::HookTheTypingWindow]);
    // Ticked for the click, so that it passes the single-application gate and stops typing.
    setQuietly(opt::HookTheTypingWindow, true);
    if (typing_.typingOn()) selection_.CellClick(selection_.currentlySelectedRow, 5, 1);
    // Unticked again once the click is done, so both the stored and the shown tick end up off.
    setQuietly(opt::HookTheTypingWindow, false);
    if (typing_.mayShowUnhookedMessage())
        message(
            u"The window in which you were doing focused typing earlier has been unhooked, via the window "
            u"having the following title:\r\n--\r\n" +
                typing_.windowTitle(candidate) + u"\r\n--",
            true);
    // The same window is stored back as the hook candidate.
    skipOnFailure([&] { typing_.setHookCandidateWindow(candidate); });
    SaveFloaterSettings();
}

void FloaterOptions::mnuShowHide_Click() {
    // The new state becomes the last value that SaveFloaterSettings writes.
    listShown_ = !listShown_;
    skipOnFailure([&] { window_.showOptionsList(listShown_); });
    skipOnFailure([&] { window_.layOut(); });
    skipOnFailure([&] { window_.layOut(); });
    SaveFloaterSettings();
}

void FloaterOptions::ResetTheScreen() {
    // With typing on or the hook item ticked, the selected row is clicked in column 1 first; a
    // failure there is skipped and the reset goes on.
    skipOnFailure([&] {
        if (typing_.typingOn() || ticked(opt::HookTheTypingWindow))
            selection_.CellClick(selection_.currentlySelectedRow, 1, 1);
    });
    // The hook item's text and tick are reset without running its handler, and then the typing
    // target is cleared with 0.
    optionsChangingQuietly = true;
    setItemText(opt::HookTheTypingWindow, FloaterOptionTexts[opt::HookTheTypingWindow]);
    setTick(opt::HookTheTypingWindow, false);
    optionsChangingQuietly = false;
    skipOnFailure([&] { typing_.setTypingTarget(0); });
}

} // namespace kv::lfk
