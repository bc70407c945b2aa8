#include "typing/typing_state.h"

#include "base/service_slot.h"
#include "base/whole_number.h"
#include "engine/the_engine.h"
#include "platform/key_names.h"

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

long HookSession::LastKeyKind() const {
    switch (lastKind_) {
    case KeyKind::Handled:
        break;
    case KeyKind::Reset:
        return 1;
    case KeyKind::Tab:
        return platform::vk::Tab;
    case KeyKind::Enter:
        return platform::vk::Enter;
    case KeyKind::SelectKey:
        return lastSelectKey_;
    }
    return 0;
}

long LfkNumberEntry::selectKey(long slot) const {
    return slot >= 1 && slot <= 3 ? selectKeys_[std::size_t(slot - 1)] : NoLfkSelectKey;
}

void LfkNumberEntry::setSelectKey(long slot, long key) {
    if (slot >= 1 && slot <= 3) selectKeys_[std::size_t(slot - 1)] = key;
}

bool LfkNumberEntry::isSelectKey(long key) const {
    return key == selectKeys_[2] || key == selectKeys_[0] || key == selectKeys_[1];
}

long LfkNumberEntry::addDigit(int digit) {
    digits_ += char16_t(u'0' + digit);
    long n = 0;
    wholeNumberOf(digits_, n);
    return n;
}

void WordContext::read(Text before) {
    known_ = true;
    before_ = std::move(before);
    code_ = before_.empty() ? 0 : long(before_[0]);
}

const Text& WordContext::noText() {
    static const Text none;
    return none;
}

void TypingState::SetCurrentLfk(TextView lfk) {
    currentLfk_ = Text(lfk);
    engine::lfkChanged(currentLfk_);
}

void TypingState::chooseLfk(TextView lfk) {
    previousLfk_ = currentLfk_;
    SetCurrentLfk(lfk);
}

void SetTypingOutputMode(int mode) {
    typingState().outputMode_ = mode;
}

TypingOutputPause::TypingOutputPause() {
    SetTypingOutputMode(2);
}

TypingOutputPause::~TypingOutputPause() {
    SetTypingOutputMode(0);
}

long lfkSelectKey(long slot) {
    return typingState().lfkNumbers.selectKey(slot);
}

void SetLfkSelectKey(long slot, long key) {
    typingState().lfkNumbers.setSelectKey(slot, key);
}

void SetLfkSelectKey(long slot, TextView key) {
    long long n = 0;
    if (!parseInt(key, n)) return;
    SetLfkSelectKey(slot, long(n));
}

std::optional<bool> GetHookVar(long number) {
    if (number == 0) return typingState().busy[Busy::HotkeyToggle];
    return std::nullopt;
}

long lfkLanguageIndex(TextView language, const std::vector<Text>& languageNames) {
    for (std::size_t i = 0; i < languageNames.size(); ++i)
        if (languageNames[i] == language) return long(i);
    return 0;
}

} // namespace kv::typing
