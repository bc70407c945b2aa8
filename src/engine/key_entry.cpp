#include "engine/key_entry.h"

#include "core/failure.h"
#include "engine/engine_settings.h"
#include "engine/legacy_font_scheme.h"
#include "engine/phonetic_buffer.h"
#include "engine/script_tables.h"
#include "engine/tamil_scheme.h"
#include "engine/typing_output.h"

namespace kv::engine {

int DigitKeyToggle = 0;

namespace {

bool isLetter(std::uint16_t code) {
    return (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
}
bool isDigitOrPeriod(std::uint16_t code) {
    return code == 46 || (code >= 48 && code <= 57);
}
bool builtInTamilLfk() {
    return CurrentLfk() == BuiltInTamilLfk;
}

// Keeps the key in the word without typing it: the typing side types digits and periods itself.
void keepKeyInWord(std::uint16_t code) {
    PhoneticOutBuffer += static_cast<char16_t>(code);
    recordKey(static_cast<char16_t>(code));
}

} // namespace

void DispatchTamilScheme(std::uint16_t code) {
    if (TypingLanguage != 0) return;
    // Every other Tamil LFK that reaches here types a legacy font encoding.
    if (!builtInTamilLfk()) {
        ProcessNuKey(code);
        return;
    }
    if (ExcelTypingMode() != 0)
        ProcessTamilKeyExcel(static_cast<char16_t>(code));
    else
        ProcessTamilKey(static_cast<char16_t>(code));
}

void ProcessPhoneticKey(std::uint16_t code) {
    if (code == 32) {
        DigitKeyToggle = 0;
        skipOnFailure([] { ResetPhoneticBuffer(); });
        return;
    }
    if (isLetter(code)) {
        skipOnFailure([&] { DispatchTamilScheme(code); });
        DigitKeyToggle = 0;
        return;
    }
    if (isDigitOrPeriod(code) || code == 96) {
        // Every second key of a run of digits, periods and backquotes starts the word afresh.
        if (DigitKeyToggle != 1) {
            DigitKeyToggle = 1;
        } else {
            PhoneticOutBuffer.clear();
            PhoneticKeyCount = 0;
            ViramaHeld = 0;
            DigitKeyToggle = 0;
        }
        skipOnFailure([&] { keepKeyInWord(code); });
        if (code != 96) ViramaHeld = 0;
        SignRewrittenFlag = 0;
        NuLastConsonant = 0;
        NuLastVowel = 0;
        NuLastGridRow = 0;
        NuLastGridColumn = 0;
        return;
    }
    DigitKeyToggle = 0;
    skipOnFailure([] { ResetPhoneticBuffer(); });
}

void ProcessPhoneticKeyDirect(std::uint16_t code) {
    if (code == 32) {
        skipOnFailure([] { ResetPhoneticBuffer(); });
        return;
    }
    if (isLetter(code)) {
        skipOnFailure([&] { DispatchTamilScheme(code); });
        return;
    }
    if (isDigitOrPeriod(code)) {
        skipOnFailure([&] {
            SendBackspacesAndText(0, Text(1, static_cast<char16_t>(code)));
            keepKeyInWord(code);
        });
        return;
    }
    skipOnFailure([] { ResetPhoneticBuffer(); });
}

} // namespace kv::engine
