#include "typing/typing_state.h"

#include "base/service_slot.h"
#include "engine/the_engine.h"

namespace kv::typing {

namespace {
ServiceSlot<TypingState>& installedState() {
    // Optional: the program's own state serves when no other is installed.
    static ServiceSlot<TypingState> slot{u"typing state", SlotUse::Optional};
    return slot;
}
} // namespace

TypingState& typingState() {
    if (TypingState* installed = installedState().get()) return *installed;
    static TypingState programState;
    return programState;
}

TypingState* setTypingState(TypingState* state) {
    return installedState().install(state);
}

void TypingState::SetCurrentLfk(TextView lfk) {
    currentLfk_ = Text(lfk);
    engine::lfkChanged(currentLfk_);
}

void SetTypingOutputMode(int mode) {
    typingState().TypingOutputMode = mode;
}

long lfkSelectKey(long slot) {
    return slot >= 1 && slot <= 3 ? typingState().LfkSelectKeys[std::size_t(slot - 1)] : NoLfkSelectKey;
}

void SetLfkSelectKey(long slot, long key) {
    if (slot >= 1 && slot <= 3) typingState().LfkSelectKeys[std::size_t(slot - 1)] = key;
}

void SetLfkSelectKey(long slot, TextView key) {
    long long n = 0;
    if (!parseInt(key, n)) return;
    SetLfkSelectKey(slot, long(n));
}

std::optional<bool> GetHookVar(long number) {
    if (number == 0) return typingState().HotkeyToggleInProgress;
    return std::nullopt;
}

long lfkLanguageIndex(TextView language, const std::vector<Text>& languageNames) {
    for (std::size_t i = 0; i < languageNames.size(); ++i)
        if (languageNames[i] == language) return long(i);
    return 0;
}

} // namespace kv::typing
