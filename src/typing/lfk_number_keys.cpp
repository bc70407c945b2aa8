#include "typing/lfk_number_keys.h"

#include "base/failure.h"
#include "base/whole_number.h"
#include "platform/event_loop.h"
#include "platform/global_hooks.h"
#include "settings/general_settings.h"
#include "typing/notifications.h"
#include "typing/typing_state.h"
#include "typing/typing_switch.h"

#include <algorithm>

namespace kv::typing {

namespace {

// The select digit of a row (its row number from row 10 on); false when the cell holds no number.
bool digitOfRow(const lfk::LfkMasterList& list, int row, long& digit) {
    return row < list.flx1.Rows() && wholeNumberOf(list.flx1.TextMatrix(row, lfk::HotkeyDigitColumn), digit);
}

} // namespace

void LoadLfkNumberKeys(const lfk::LfkMasterList& list) {
    long shown = 0;
    skipOnFailure([&] { wholeNumberOf(list.cbxUpto.itemText(list.cbxUpto.curSel()), shown); });
    // A digit no row carries any more must not keep choosing the row that carried it before.
    std::array<long, 10> rowOfDigit{};
    for (int row = 1; row <= 9; ++row) {
        long d = 0;
        if (digitOfRow(list, row, d) && d >= 1 && d <= 9) rowOfDigit[std::size_t(d)] = row;
    }
    long highest = shown;
    if (shown < 10) {
        highest = 0;
        digitOfRow(list, 1, highest);
        for (int row = 2; row <= shown; ++row) {
            long d = 0;
            if (digitOfRow(list, row, d)) highest = std::max(highest, d);
        }
    }
    if (GetGeneralSetting(GeneralSetting::LfkNumbers) == 1) highest = list.flx1.Rows() - 1;
    typingState().lfkNumbers.setNumbers(rowOfDigit, highest);
}

void RefreshLfkNumberKeys(long n, const lfk::LfkMasterList& list) {
    if (n == 1) LoadLfkNumberKeys(list);
}

void CancelLfkNumberEntry() {
    typingState().lfkNumbers.cancel();
}

long GetLfkIndex(long row, const lfk::LfkMasterList& list) {
    if (row < 0 || row >= list.flx1.Rows()) return 0;
    return lfkLanguageIndex(list.flx1.TextMatrix(int(row), lfk::LanguageColumn), list.lbxLangNames);
}

long mainWindowSelectKeyOfChoice(long row, TextView choice) {
    // The main window reads row 12 as no key only for "0"; a choice it does not know gives key 0.
    if (row == 12 && (choice.empty() || choice[0] < u'0' || choice[0] > u'8')) return 0;
    return lfkSelectKeyOfChoice(row, choice);
}

void SetLfkSelectKeysFromSettings() {
    // The three select-key settings stand in a row, for slots 1 to 3.
    constexpr long first = static_cast<long>(GeneralSetting::LfkSelectKeyPrintScreen);
    constexpr long last = static_cast<long>(GeneralSetting::LfkSelectKeyModifier);
    for (long row = first; row <= last; ++row)
        SetLfkSelectKey(row - first + 1, mainWindowSelectKeyOfChoice(row, generalSettingChoiceText(row)));
}

void NoticeSelectKeyHeldElsewhere(long key) {
    LfkNumberEntry& entry = typingState().lfkNumbers;
    const platform::GlobalHooks* hooks = platform::globalHooks();
    if (entry.HeldElsewhereKey != 0 || key <= 0 || key > 0xFFFF || !hooks ||
        !hooks->isKeyHeldElsewhere(std::uint16_t(key)))
        return;
    entry.HeldElsewhereKey = key;
    // Never a window from inside a hook procedure.
    platform::postTask([] {
        skipOnFailure([] {
            if (TypingSwitch* s = typingSwitch()) s->showNotice(NoticeSelectKeyHeld);
        });
    });
}

} // namespace kv::typing
