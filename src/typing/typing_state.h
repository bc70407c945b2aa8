// The state the typing side shares with the engine, the LFK windows and the tool windows: one
// object, reached through typingState().
#pragma once

#include "base/text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kv::typing {

using WindowHandle = std::uintptr_t;

// The LFK-select keys: slot 1 the Print Screen key, 2 the Caps Lock key, 3 a modifier key; each a
// virtual-key code, or NoLfkSelectKey.
inline constexpr long NoLfkSelectKey = -1000;

// What the keyboard hook and the dispatcher remember between keys.
struct KeyStateRecord {
    long SelectedLfkNumber = 0; // the row chosen by number entry
    // 0 after a key the engine or the dispatcher handled; 1 (reset), 9 (Tab) or 13 (Enter) after
    // such a key; an LFK-select key's code while number entry goes on.
    long LastKeyKind = 0;
    // After a click, character keys are taken on their key-up with the Shift state of their key-down:
    // 1, 2 and 3 when Shift was held for a letter or space, a punctuation key, a digit.
    long LetterShift = 0;
    long PunctuationShift = 0;
    long DigitShift = 0;
    std::uint32_t LastKeyDownTick = 0; // of the last key-down recorded after a click
    // The character key recorded after a click whose key-up has not come yet, or 0.
    long PendingClickKey = 0;
};

// ContextBefore while no Word context is known, and its code.
inline constexpr char16_t NoWordContext = u'\u0B81';

class TypingState {
  public:
    // The LFK in use (compared exactly with the built-in Tamil LFK). Changing it tells the engine.
    const Text& CurrentLfk() const { return currentLfk_; }
    void SetCurrentLfk(TextView lfk);

    Text PreviousLfk;                     // the LFK in use before the last selection
    long HookingType = 2;                 // 1 typing in one application, 2 in all
    WindowHandle TypingTarget = 0;        // the window typed into in single-application mode, or 0
    WindowHandle HookCandidateWindow = 0; // the last foreground window of another application
    // The foreground window and its visible focus window when the last toggle began.
    WindowHandle LastToggleWindow = 0;
    WindowHandle LastToggleFocus = 0;
    // 1 while the main window's timer has suspended typing in single-application mode.
    long TypingSuspended = 0;
    // The program's windows the target tracking leaves out: the floater and the notification window.
    WindowHandle FloaterWindowHandle = 0;
    WindowHandle NotificationWindowHandle = 0;
    std::uintptr_t TypingHookHandle = 0; // non-zero exactly while typing is on
    // 2: every injected keystroke suppressed (the tool windows convert or own the focus); else normal.
    int TypingOutputMode = 0;
    long FastEditingInWord = 0;

    // Busy flags: a timer tick returns at once while any is set.
    bool FloaterClickBusy = false;
    bool FloaterIndependentClickBusy = false;
    bool ToggleBusy = false;
    bool KeyProcessingBusy = false;
    bool HotkeyToggleInProgress = false;
    // True while the main window selects its start-up row through the floater.
    bool SelectingStartingRow = false;

    std::array<long, 3> LfkSelectKeys{NoLfkSelectKey, NoLfkSelectKey, NoLfkSelectKey};
    // Number entry after an LFK-select key: the digits typed so far, the row of each select digit
    // 1..9 (index 0 unused) and the highest number accepted.
    bool LfkNumberSelecting = false;
    Text LfkNumberDigits;
    std::array<long, 10> LfkNumberMap{};
    long MaxLfkNumber = 0;

    KeyStateRecord KeyState;
    long ClickedSinceKey = 0; // 1 from a left click until the next key is taken
    std::uintptr_t MouseHookHandle = 0;
    std::uintptr_t FocalHookHandle = 0; // the hook that watches the select keys while typing is off
    bool NuSchemeActive = false;        // the LFK in use types through the legacy-font scheme
    bool SmartEditing = true;           // the main window's "Smart Editing ON"

    // The Word context the main window's timer reads: the character before the caret (one or more
    // units), the code of its first unit, and up to six characters before the caret; whether Word's
    // document window had the focus at the last test.
    Text ContextBefore{NoWordContext};
    long ContextCode = NoWordContext;
    Text ContextTail;
    bool WordActiveFlag = false;

  private:
    Text currentLfk_;
};

// The typing state in use: the program's one, or the one a test installed.
TypingState& typingState();
// Installs a typing state (nullptr: the program's own again). Returns the one installed before.
TypingState* setTypingState(TypingState* state);

void SetTypingOutputMode(int mode);

long lfkSelectKey(long slot);
// Other slot numbers change nothing.
void SetLfkSelectKey(long slot, long key);
// A key given as text; a text that is no number is passed over.
void SetLfkSelectKey(long slot, TextView key);

// Number 0: HotkeyToggleInProgress; any other number: empty.
std::optional<bool> GetHookVar(long number);

// The engine language of an LFK: the index of the first language name equal to the LFK's language
// text, or 0 when none is.
long lfkLanguageIndex(TextView language, const std::vector<Text>& languageNames);

} // namespace kv::typing
