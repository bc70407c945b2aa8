// The state the typing side shares with the engine, the LFK windows and the tool windows.
#pragma once

#include "base/text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kv::typing {

using WindowHandle = std::uintptr_t;

extern Text CurrentLfk;                  // the LFK in use (compared exactly with the built-in Tamil LFK)
extern Text PreviousLfk;                 // the LFK in use before the last selection
extern long HookingType;                 // 1 typing in one application, 2 in all
extern WindowHandle TypingTarget;        // the window typed into in single-application mode, or 0
extern WindowHandle HookCandidateWindow; // the last foreground window of another application
extern std::uintptr_t TypingHookHandle;  // non-zero exactly while typing is on
// 2: every injected keystroke suppressed (the tool windows convert or own the focus); else normal.
extern int TypingOutputMode;
extern long FastEditingInWord;

// Busy flags: a timer tick returns at once while any is set.
extern bool FloaterClickBusy;
extern bool FloaterIndependentClickBusy;
extern bool ToggleBusy;
extern bool KeyProcessingBusy;
extern bool HotkeyToggleInProgress;

void SetTypingOutputMode(int mode);

// The LFK-select keys: slot 1 the Print Screen key, 2 the Caps Lock key, 3 a modifier key; each a
// virtual-key code, or NoLfkSelectKey.
inline constexpr long NoLfkSelectKey = -1000;
extern std::array<long, 3> LfkSelectKeys;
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
