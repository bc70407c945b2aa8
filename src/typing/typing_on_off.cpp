/*
 * Switches typing on and off: installs and removes the keyboard, mouse and focal hooks, chooses
 * the engine scheme for the current LFK, and shows the indicator, caption and notices through the
 * installed TypingWindows service. A toggle from the hotkey, the floater or the switch interface
 * goes through ToggleTypingForRow. It records the foreground and focus windows, makes the row's
 * LFK current through the floater, then starts the hooks, or stops them when the same LFK is
 * chosen again. Hook handles live in typingState().hooks, where nonzero means installed. Starting
 * takes the focal hook out, and stopping puts it back unless closing has started.
 */
#include "typing/typing_on_off.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "core/data_folders.h"
#include "core/unreadable_files.h"
#include "engine/the_engine.h"
#include "lfk/floater_access.h"
#include "platform/desktop.h"
#include "platform/event_loop.h"
#include "platform/global_hooks.h"
#include "platform/input_injection.h"
#include "platform/message_box.h"
#include "settings/general_settings.h"
#include "typing/hook_procedures.h"
#include "typing/letter_in_parts.h"
#include "typing/notifications.h"
#include "typing/output_primitive.h"
#include "typing/target_windows.h"
#include "typing/typing_state.h"
#include "typing/typing_switch.h"

#include <algorithm>

namespace kv::typing {

namespace {

ServiceSlot<TypingWindows> g_windows{u"typing windows"};

TypingWindows* windows() {
    return g_windows.getOrReport();
}

lfk::FloaterWindow* floater() {
    return lfk::installedFloaterWindow();
}

long floaterSelectedRow() {
    lfk::FloaterWindow* f = floater();
    return f ? f->currentlySelectedRow() : 0;
}

bool singleApplication() {
    return typingState().targets.singleApplication();
}

platform::GlobalHooks& hooks() {
    return required(platform::globalHooks());
}

// Zeroes the handle after unhooking, so a second call does nothing.
void unhookHandle(std::uintptr_t& handle) {
    if (handle == 0) return;
    hooks().unhook(handle);
    handle = 0;
}

// Only ASCII letters compare case-insensitively, through toLowerAscii on both sides.
bool caseInsensitiveStartsWith(TextView text, TextView prefix) {
    return text.size() >= prefix.size() &&
           toLowerAscii(Text(text.substr(0, prefix.size()))) == toLowerAscii(Text(prefix));
}

// The legacy-font Tamil LFKs: the language (beginning with `language`) and the keyboard layout
// PhoneticTransliteration after a font encoding.
bool isLegacyFontLfk(TextView lfk, TextView language) {
    if (!caseInsensitiveStartsWith(lfk, language)) return false;
    const Text lower = toLowerAscii(Text(lfk));
    const auto at = lower.rfind(u"-phonetictransliteration");
    // The suffix must start at index 7 or later. Example: "tamil-foo-phonetictransliteration" has
    // it at 9, so it passes; the bare suffix, found at 0, fails.
    return at != Text::npos && at + 1 > 7;
}

Text legacyFontDataPath() {
    // Joins a fixed file prefix, the current LFK name and ".txt" under LfkMapFolder.
    return LfkMapFolder + u"KorvelPlus-" + typingState().CurrentLfk() + u".txt";
}

// Every character the LFK types gets its key code now, not between the keys of a burst. Where the
// desktop has no key for some of them (a keyboard with too few free key codes), a notice says so,
// once for each LFK: they are given one as they are typed.
void prepareLfkCharacters(std::u32string_view characters) {
    platform::prepareCharacters(characters);
    // Returns when every character has a key. Otherwise the notice is queued at most once per LFK
    // name, which is recorded in LfksToldWithoutKeys.
    if (platform::charactersWithoutKey(characters).empty()) return;
    std::vector<Text>& told = typingState().LfksToldWithoutKeys;
    const Text& lfk = typingState().CurrentLfk();
    if (std::find(told.begin(), told.end(), lfk) != told.end()) return;
    told.push_back(lfk);
    // Never a window from inside a hook procedure.
    platform::postTask([] {
        skipOnFailure([] {
            if (TypingSwitch* s = typingSwitch()) s->showNotice(NoticeCharactersWithoutKey);
        });
    });
}

// The typing-on or typing-off notice when the mode's setting asks for it and the finalizer is not
// in front.
void mayNotify(int kind, long wanted) {
    // Setting 3 allows both notices; otherwise the setting must equal `wanted`, which callers pass
    // as 1 for typing on and 2 for typing off.
    const long setting = GetGeneralSetting(singleApplication() ? GeneralSetting::NoticesSingleApp
                                                               : GeneralSetting::NoticesAllApps);
    if (setting != wanted && setting != 3) return;
    TypingWindows* w = windows();
    if (w && !w->isFinalizerInFront()) w->showNotification(kind);
}

void setCaption(TextView caption) {
    if (TypingWindows* w = windows()) w->setStartStopCaption(caption);
}

long lfkIndexOfRow(long row) {
    TypingWindows* w = windows();
    return w ? w->lfkIndexOfRow(row) : 0;
}

// Chooses one of three schemes. The built-in Tamil LFK uses language 0. A legacy-font Tamil LFK
// loads its data file through the NU calls. Any other LFK takes the language of its floater row
// and its map. With mapAtOnce, the "Tamil" prefix decides and the map loads now; without it,
// IsNuTamilLfk ("Tamil-") decides and the map loads in a posted task.
void engineForLfk(long row, bool mapAtOnce) {
    TypingState& st = typingState();
    engine::TypedBy typedBy = engine::TypedBy::LanguageScheme;
    if (st.CurrentLfk() == engine::BuiltInTamilLfk) {
        st.NuSchemeActive = false;
        engine::SetTypingLanguage(0);
    } else if (mapAtOnce ? isLegacyFontLfk(st.CurrentLfk(), u"Tamil") : IsNuTamilLfk()) {
        st.NuSchemeActive = true;
        engine::SetTypingLanguageNU(0);
        engine::LoadNuDataFile(legacyFontDataPath());
        typedBy = engine::TypedBy::LegacyFontScheme;
    } else {
        st.NuSchemeActive = false;
        engine::SetTypingLanguage(std::int16_t(lfkIndexOfRow(row)));
        typedBy = engine::TypedBy::Map;
        if (mapAtOnce) {
            engine::LoadLfkMapXml(st.CurrentLfk());
            // A map that cannot be read is named when the toggle is over, not inside it.
            platform::postTask([] { sayUnreadableFiles(); });
        } else {
            // Read once the key or click that chose the LFK has been handled.
            platform::postTask([] {
                skipOnFailure([] { engine::LoadLfkMapXml(typingState().CurrentLfk()); });
                // The map's characters get their key codes too.
                prepareLfkCharacters(withParts(engine::typedCharacters(engine::TypedBy::Map)));
                sayUnreadableFiles();
            });
        }
    }
    // The letters of an LFK chosen before give their key codes up.
    prepareLfkCharacters(withParts(engine::typedCharacters(typedBy)));
}

// The focal hook comes out first, even when typing is already on, in which case the function then
// returns. A keyboard hook that yields no handle raises "Object required". A missing mouse handle
// takes the keyboard hook out again, so typing stays off and no failure is raised here.
void startHooks() {
    HookSession& session = typingState().hooks;
    RemoveFocalHook();
    if (session.typingOn()) return;
    RememberTypingTarget();
    session.TypingHookHandle = hooks().installKeyboardHook(KeyboardHookProc);
    if (!session.typingOn()) throw FailureError(failure_no::ObjectRequired, u"Object required");
    InstallMouseHook();
    // Typing counts as on only with both hooks in.
    if (session.MouseHookHandle == 0) unhookHandle(session.TypingHookHandle);
}

} // namespace

TypingWindows* setTypingWindows(TypingWindows* w) {
    return g_windows.install(w);
}

// Example: hooking type 1 and language 3 give "imgSingles(3)", any other type gives
// "imgIndics(3)", and languages outside 0..14 give the OL names.
Text indicatorImage(long hookingType, long language) {
    const bool single = hookingType == 1;
    if (language == 0) return single ? u"imgTamSingle" : u"imgTamGlobal";
    if (language >= 1 && language <= 14)
        return (single ? u"imgSingles(" : u"imgIndics(") + numberText(language) + u")";
    return single ? u"imgOLSingle" : u"imgOL";
}

void StartTypingGlobalSimple() {
    reportOnFailure(u"DT-HTI-Global-SIMPLE", [] { startHooks(); });
}

// The letter at the caret is forgotten, the hooks go in, the engine is set for the floater's
// selected row with the map read at once, then the indicator shows. All steps share one
// reportOnFailure, so a failure in startHooks skips the later steps.
void StartTypingGlobal() {
    reportOnFailure(u"DT-HTI-Global", [] {
        forgetLetterAtCaret();
        startHooks();
        engineForLfk(floaterSelectedRow(), true);
        ShowTypingIndicators();
    });
}

void StopTypingGlobal() {
    reportOnFailure(u"UNHT-I-G", [] {
        HookSession& session = typingState().hooks;
        forgetLetterAtCaret();
        if (session.typingOn()) {
            unhookHandle(session.TypingHookHandle);
            // The phonetic buffer is reset only when a keyboard hook was in.
            engine::ResetPhoneticBuffer();
        }
        RemoveMouseHook();
        TypingWindows* w = windows();
        // Without a TypingWindows service, the focal hook still goes back in.
        if (!w || !w->closingProcessStarted()) InstallFocalHook();
        mayNotify(3, 2);
        if (w) w->removeIndicator();
        setCaption(StartCaption);
    });
}

// Each step runs in its own skipOnFailure, so one failing step does not stop the others. The old
// indicator is removed before the new one shows, and the caption changes only in the
// all-applications mode.
void ShowTypingIndicators() {
    long language = 0;
    skipOnFailure([&] { language = engine::GetTypingLanguage(); });
    TypingWindows* w = windows();
    if (w) skipOnFailure([&] { w->removeIndicator(); });
    if (!singleApplication()) skipOnFailure([] { setCaption(StopCaption); });
    if (w)
        skipOnFailure([&] { w->showIndicator(indicatorImage(typingState().targets.HookingType, language)); });
    skipOnFailure([] { mayNotify(1, 1); });
}

void InstallMouseHook() {
    reportOnFailure(u"DT-HMI-Global", [] {
        HookSession& session = typingState().hooks;
        // Installs only when no handle is held, so repeated calls keep a single mouse hook.
        if (session.MouseHookHandle == 0) session.MouseHookHandle = hooks().installMouseHook(MouseHookProc);
    });
}

void RemoveMouseHook() {
    reportOnFailure(u"UNHM-I-G", [] { unhookHandle(typingState().hooks.MouseHookHandle); });
}

void InstallFocalHook() {
    reportOnFailure(u"DT-HHKS-Focal", [] {
        HookSession& session = typingState().hooks;
        // Installs only when no handle is held, so repeated calls keep a single focal hook.
        if (session.FocalHookHandle == 0)
            session.FocalHookHandle = hooks().installKeyboardHook(FocalHookProc);
    });
}

void RemoveFocalHook() {
    reportOnFailure(u"UNHFHS-I-G", [] { unhookHandle(typingState().hooks.FocalHookHandle); });
}

void ToggleGlobalTyping() {
    reportOnFailure(u"DT-huhbpi", [] {
        // In single-application mode the toggle is refused with a message. Otherwise the floater's
        // click on its selected row does the toggle, and the caption then follows typingOn().
        if (singleApplication()) {
            platform::showMessageBox(SingleApplicationToggleMessage, AppTitle);
            return;
        }
        if (lfk::FloaterWindow* f = floater()) f->CellClick(f->currentlySelectedRow(), 1, 1);
        setCaption(typingState().hooks.typingOn() ? StopCaption : StartCaption);
    });
}

void ToggleTypingForRow(long row, long source) {
    TypingState& st = typingState();
    TargetTracking& targets = st.targets;
    // Busy::Toggle is held until the call returns, including when it fails.
    const BusyFlags::Scope busy(st.busy, Busy::Toggle);
    reportOnFailure(u"BM - pks", [&] {
        if (platform::Desktop* d = platform::desktop()) {
            const WindowHandle front = d->foregroundWindow();
            targets.rememberToggle(front, GetFocusWindowOf(front));
        }
        lfk::FloaterWindow* f = floater();
        // A call from outside the floater clears the chosen-through-floater mark, so the row is
        // clicked below. When the floater itself chose the row, the mark is cleared and no click
        // is made.
        if (f && source == FromOutsideFloater) f->setChosenThroughFloater(false);
        if (f && f->chosenThroughFloater()) {
            f->setChosenThroughFloater(false);
        } else {
            // The floater highlights the row and makes its LFK current without calling back.
            const bool clicked = [&] {
                // HotkeyToggle is held only for the click. A false result from skipOnFailure
                // becomes an "Object required" failure.
                const BusyFlags::Scope hotkeyToggle(st.busy, Busy::HotkeyToggle);
                return skipOnFailure([&] {
                    if (f) f->CellClick(row, 5, 1);
                });
            }();
            if (!clicked) throw FailureError(failure_no::ObjectRequired, u"Object required");
        }
        bool setUp = true;
        // In single-application mode, a last-toggle focus in a different client from TypingTarget
        // starts the hooks and resumes the targets even when typing was on. Otherwise the global
        // rules apply: start when off, stop when the same LFK is chosen again, and otherwise keep
        // typing on and only switch the engine, for example from LFK A to B.
        if (singleApplication()) {
            platform::Desktop* d = platform::desktop();
            const WindowHandle focus = targets.lastToggleFocus();
            // t1 is 0 with no focus window, so then any nonzero TypingTarget client makes t1 and
            // t2 differ.
            const std::uint32_t t1 = d && focus != 0 ? d->windowClient(focus) : 0;
            const std::uint32_t t2 = d ? d->windowClient(targets.TypingTarget) : 0;
            if (t1 != t2 && targets.TypingTarget != 0) {
                StartTypingGlobalSimple();
                targets.resume();
            } else if (!st.hooks.typingOn()) {
                StartTypingGlobalSimple();
            } else if (st.CurrentLfk() == st.PreviousLfk()) {
                StopTypingGlobal();
                setUp = false;
            }
        } else if (!st.hooks.typingOn()) {
            StartTypingGlobalSimple();
        } else if (st.CurrentLfk() == st.PreviousLfk()) {
            StopTypingGlobal();
            setUp = false;
        }
        if (setUp) SetUpEngineForLfk(row);
    });
}

void SetUpEngineForLfk(long row) {
    // A failing engine set-up is passed over; the indicators are still shown.
    skipOnFailure([&] { engineForLfk(row, false); });
    ShowTypingIndicators();
}

bool IsNuTamilLfk() {
    return isLegacyFontLfk(typingState().CurrentLfk(), u"Tamil-");
}

void GlobalHotkeyPressed() {
    reportOnFailure(u"BM - Wphk", [] { ToggleTypingForRow(floaterSelectedRow(), FromOutsideFloater); });
}

bool MayShowHookedMessage() {
    const long setting = GetGeneralSetting(GeneralSetting::MessageWhenHooked);
    // 0 and 1 answer directly. Any other value follows NoticesSingleApp, where 1 or 3 allows the
    // hooked message.
    if (setting == 0 || setting == 1) return setting == 1;
    const long notices = GetGeneralSetting(GeneralSetting::NoticesSingleApp);
    return notices == 1 || notices == 3;
}

bool MayShowUnhookedMessage() {
    const long setting = GetGeneralSetting(GeneralSetting::MessageWhenUnhooked);
    if (setting == 0 || setting == 1) return setting == 1;
    const long notices = GetGeneralSetting(GeneralSetting::NoticesSingleApp);
    // 0 and 1 answer directly. Any other value follows NoticesSingleApp, where 0 or 2 allows the
    // unhooked message.
    return notices == 0 || notices == 2;
}

void TypingOnOffSwitch::ToggleTypingForRow(long row, long fromFloater) {
    // Any nonzero fromFloater counts as coming from the floater.
    typing::ToggleTypingForRow(row, fromFloater != 0 ? FromFloater : FromOutsideFloater);
}

long TypingOnOffSwitch::currentlySelectedRow() {
    return floaterSelectedRow();
}

bool TypingOnOffSwitch::isFloaterRowHidden(long row) {
    lfk::FloaterWindow* f = floater();
    return f && f->isRowHidden(row);
}

void TypingOnOffSwitch::showNotice(long kind) {
    if (TypingWindows* w = windows()) w->showNotification(int(kind));
}

} // namespace kv::typing
