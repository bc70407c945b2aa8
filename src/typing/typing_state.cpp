#include "typing/typing_state.h"

namespace kv::typing {

Text CurrentLfk;
Text PreviousLfk;
long HookingType = 2;
WindowHandle TypingTarget = 0;
WindowHandle HookCandidateWindow = 0;
std::uintptr_t TypingHookHandle = 0;
int TypingOutputMode = 0;
long FastEditingInWord = 0;

bool FloaterClickBusy = false;
bool FloaterIndependentClickBusy = false;
bool ToggleBusy = false;
bool KeyProcessingBusy = false;
bool HotkeyToggleInProgress = false;

std::array<long, 3> LfkSelectKeys{NoLfkSelectKey, NoLfkSelectKey, NoLfkSelectKey};

void SetTypingOutputMode(int mode) {
    TypingOutputMode = mode;
}

long lfkSelectKey(long slot) {
    return slot >= 1 && slot <= 3 ? LfkSelectKeys[std::size_t(slot - 1)] : NoLfkSelectKey;
}

void SetLfkSelectKey(long slot, long key) {
    if (slot >= 1 && slot <= 3) LfkSelectKeys[std::size_t(slot - 1)] = key;
}

void SetLfkSelectKey(long slot, TextView key) {
    long long n = 0;
    if (!parseInt(key, n)) return;
    SetLfkSelectKey(slot, long(n));
}

std::optional<bool> GetHookVar(long number) {
    if (number == 0) return HotkeyToggleInProgress;
    return std::nullopt;
}

long lfkLanguageIndex(TextView language, const std::vector<Text>& languageNames) {
    for (std::size_t i = 0; i < languageNames.size(); ++i)
        if (languageNames[i] == language) return long(i);
    return 0;
}

} // namespace kv::typing
