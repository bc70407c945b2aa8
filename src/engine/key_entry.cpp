#include "engine/key_entry.h"

#include "base/failure.h"
#include "engine/engine_settings.h"
#include "engine/legacy_font_data.h"
#include "engine/legacy_font_scheme.h"
#include "engine/phonetic_buffer.h"
#include "engine/script_tables.h"
#include "engine/tamil_scheme.h"
#include "engine/typing_output.h"
#include "engine/xmods_scheme.h"
#include "engine/xmods_tables.h"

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
    else if (ModifierChar <= 0)
        ProcessTamilKey(static_cast<char16_t>(code));
    else
        ProcessTamilKeyXmods(static_cast<char16_t>(code));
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
        int matched = 0;
        bool modifierTried = false;
        // Every second key of a run of digits, periods and backquotes starts the word afresh,
        // unless it is the modifier and extends the word.
        if (DigitKeyToggle != 1) {
            DigitKeyToggle = 1;
        } else {
            if (builtInTamilLfk() && code == ModifierChar) {
                skipOnFailure([&] { ApplyExtendedModifier(matched); });
                modifierTried = true;
            }
            if (matched == 0) {
                PhoneticOutBuffer.clear();
                PhoneticKeyCount = 0;
                ViramaHeld = 0;
                DigitKeyToggle = 0;
            }
        }
        if (ModifierChar != 96) skipOnFailure([&] { keepKeyInWord(code); });
        if (code != 96)
            ViramaHeld = 0;
        else if (builtInTamilLfk() && ModifierChar == 96 && !modifierTried)
            skipOnFailure([&] { ApplyExtendedModifier(matched); });
        SignRewrittenFlag = 0;
        NuLastConsonant = 0;
        NuLastVowel = 0;
        NuLastGridRow = 0;
        NuLastGridColumn = 0;
        return;
    }
    // The backslash and backquote keys arrive as key codes 220 and 192.
    const bool modifierKey =
        builtInTamilLfk() && ((code == 220 && ModifierChar == 92) || (code == 192 && ModifierChar == 96));
    int matched = 0;
    if (modifierKey) skipOnFailure([&] { ApplyExtendedModifier(matched); });
    DigitKeyToggle = 0;
    if (!modifierKey) {
        skipOnFailure([] { ResetPhoneticBuffer(); });
    } else if (matched == 0) {
        skipOnFailure([] {
            ResetPhoneticBuffer();
            SendBackspacesAndText(0, Text(1, static_cast<char16_t>(ModifierChar)));
        });
    }
    // A numeric keypad key of a legacy-font LFK: 1000 plus its character's code.
    if (code > 1000 && code - 1000 <= NuRemapLastCode) {
        const int remapped = nuGlyphs().NuKeyRemap[static_cast<std::size_t>(code - 1000)];
        if (remapped > 0 && remapped < 256)
            skipOnFailure([&] {
                SendBackspacesAndText(0, Text(1, cp1252ToUnicode(static_cast<std::uint8_t>(remapped))));
            });
    }
    const Text& lastKey = PhoneticKeys.at(PhoneticKeyCount);
    if (lastKey == u"`" || lastKey == u".") {
        DigitKeyToggle = 0;
        skipOnFailure([] { ResetPhoneticBuffer(); });
    }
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
    if (builtInTamilLfk() && code == ModifierChar) {
        int matched = 0;
        skipOnFailure([&] { ApplyExtendedModifier(matched); });
        // A modifier that extends nothing is typed and the word goes on.
        if (matched == 0) {
            skipOnFailure([&] {
                SendBackspacesAndText(0, Text(1, static_cast<char16_t>(code)));
                keepKeyInWord(code);
            });
        }
        return;
    }
    skipOnFailure([] { ResetPhoneticBuffer(); });
}

} // namespace kv::engine
