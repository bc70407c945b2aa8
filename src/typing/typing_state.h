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

class TypingState {
  public:
    // The LFK in use (compared exactly with the built-in Tamil LFK). Changing it tells the engine.
    const Text& CurrentLfk() const { return currentLfk_; }
    void SetCurrentLfk(TextView lfk);

    Text PreviousLfk;                     // the LFK in use before the last selection
    long HookingType = 2;                 // 1 typing in one application, 2 in all
    WindowHandle TypingTarget = 0;        // the window typed into in single-application mode, or 0
    WindowHandle HookCandidateWindow = 0; // the last foreground window of another application
    std::uintptr_t TypingHookHandle = 0;  // non-zero exactly while typing is on
    // 2: every injected keystroke suppressed (the tool windows convert or own the focus); else normal.
    int TypingOutputMode = 0;
    long FastEditingInWord = 0;

    // Busy flags: a timer tick returns at once while any is set.
    bool FloaterClickBusy = false;
    bool FloaterIndependentClickBusy = false;
    bool ToggleBusy = false;
    bool KeyProcessingBusy = false;
    bool HotkeyToggleInProgress = false;

    std::array<long, 3> LfkSelectKeys{NoLfkSelectKey, NoLfkSelectKey, NoLfkSelectKey};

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
