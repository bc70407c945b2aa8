#include "engine/key_entry.h"

#include "base/failure.h"
#include "engine/legacy_font_scheme.h"
#include "engine/tamil_scheme.h"
#include "engine/transliteration_engine.h"
#include "engine/xmods_scheme.h"

#include <utility>

namespace kv::engine {

namespace {

bool isLetter(std::uint16_t code) {
    return (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
}
bool isDigitOrPeriod(std::uint16_t code) {
    return code == 46 || (code >= 48 && code <= 57);
}

// Keeps the key in the word without typing it: the typing side types digits and periods itself.
void keepKeyInWord(WordState& w, std::uint16_t code) {
    w.PhoneticOutBuffer += static_cast<char16_t>(code);
    w.recordKey(static_cast<char16_t>(code));
}

void processPhoneticKey(TransliterationEngine& e, std::uint16_t code) {
    WordState& w = e.word;
    const std::int32_t& modifier = e.xmods.ModifierChar;
    const bool builtInTamilLfk = e.options.builtInTamilLfk();
    if (code == 32) {
        w.DigitKeyToggle = 0;
        skipOnFailure([&] { e.ResetPhoneticBuffer(); });
        return;
    }
    if (isLetter(code)) {
        skipOnFailure([&] { DispatchTamilScheme(e, code); });
        w.DigitKeyToggle = 0;
        return;
    }
    if (isDigitOrPeriod(code) || code == 96) {
        int matched = 0;
        bool modifierTried = false;
        // Every second key of a run of digits, periods and backquotes starts the word afresh,
        // unless it is the modifier and extends the word.
        if (w.DigitKeyToggle != 1) {
            w.DigitKeyToggle = 1;
        } else {
            if (builtInTamilLfk && code == modifier) {
                skipOnFailure([&] { ApplyExtendedModifier(e, matched); });
                modifierTried = true;
            }
            if (matched == 0) {
                w.PhoneticOutBuffer.clear();
                w.PhoneticKeyCount = 0;
                w.ViramaHeld = 0;
                w.DigitKeyToggle = 0;
            }
        }
        if (modifier != 96) skipOnFailure([&] { keepKeyInWord(e.word, code); });
        if (code != 96)
            w.ViramaHeld = 0;
        else if (builtInTamilLfk && modifier == 96 && !modifierTried)
            skipOnFailure([&] { ApplyExtendedModifier(e, matched); });
        w.SignRewrittenFlag = 0;
        w.NuLastConsonant = 0;
        w.NuLastVowel = 0;
        w.NuLastGridRow = 0;
        w.NuLastGridColumn = 0;
        return;
    }
    // The backslash and backquote keys arrive as key codes 220 and 192.
    const bool modifierKey =
        builtInTamilLfk && ((code == 220 && modifier == 92) || (code == 192 && modifier == 96));
    int matched = 0;
    if (modifierKey) skipOnFailure([&] { ApplyExtendedModifier(e, matched); });
    w.DigitKeyToggle = 0;
    if (!modifierKey) {
        skipOnFailure([&] { e.ResetPhoneticBuffer(); });
    } else if (matched == 0) {
        skipOnFailure([&] {
            e.ResetPhoneticBuffer();
            e.addEdit(0, Text(1, static_cast<char16_t>(modifier)));
        });
    }
    // A numeric keypad key of a legacy-font LFK: 1000 plus its character's code.
    if (code > 1000 && code - 1000 <= NuRemapLastCode) {
        const int remapped = e.legacyFont.glyphs.NuKeyRemap[static_cast<std::size_t>(code - 1000)];
        if (remapped > 0 && remapped < 256)
            skipOnFailure(
                [&] { e.addEdit(0, Text(1, cp1252ToUnicode(static_cast<std::uint8_t>(remapped)))); });
    }
    const Text& lastKey = w.PhoneticKeys.at(w.PhoneticKeyCount);
    if (lastKey == u"`" || lastKey == u".") {
        w.DigitKeyToggle = 0;
        skipOnFailure([&] { e.ResetPhoneticBuffer(); });
    }
}

void processPhoneticKeyDirect(TransliterationEngine& e, std::uint16_t code) {
    const bool builtInTamilLfk = e.options.builtInTamilLfk();
    if (code == 32) {
        skipOnFailure([&] { e.ResetPhoneticBuffer(); });
        return;
    }
    if (isLetter(code)) {
        skipOnFailure([&] { DispatchTamilScheme(e, code); });
        return;
    }
    if (isDigitOrPeriod(code)) {
        skipOnFailure([&] {
            e.addEdit(0, Text(1, static_cast<char16_t>(code)));
            keepKeyInWord(e.word, code);
        });
        return;
    }
    if (builtInTamilLfk && code == e.xmods.ModifierChar) {
        int matched = 0;
        skipOnFailure([&] { ApplyExtendedModifier(e, matched); });
        // A modifier that extends nothing is typed and the word goes on.
        if (matched == 0) {
            skipOnFailure([&] {
                e.addEdit(0, Text(1, static_cast<char16_t>(code)));
                keepKeyInWord(e.word, code);
            });
        }
        return;
    }
    skipOnFailure([&] { e.ResetPhoneticBuffer(); });
}

} // namespace

void DispatchTamilScheme(TransliterationEngine& e, std::uint16_t code) {
    if (e.script.TypingLanguage != 0) return;
    // Every other Tamil LFK that reaches here types a legacy font encoding.
    if (!e.options.builtInTamilLfk()) {
        ProcessNuKey(e, code);
        return;
    }
    if (e.options.ExcelTypingMode() != 0)
        ProcessTamilKeyExcel(e, static_cast<char16_t>(code));
    else if (e.xmods.ModifierChar <= 0)
        ProcessTamilKey(e, static_cast<char16_t>(code));
    else
        ProcessTamilKeyXmods(e, static_cast<char16_t>(code));
}

const KeyEdits& TransliterationEngine::ProcessPhoneticKey(std::uint16_t code) {
    return answer([&] { processPhoneticKey(*this, code); });
}

const KeyEdits& TransliterationEngine::ProcessPhoneticKeyDirect(std::uint16_t code) {
    return answer([&] { processPhoneticKeyDirect(*this, code); });
}

const KeyEdits& TransliterationEngine::processBuiltInTamilKey(std::uint16_t code) {
    // In Tamil the LFK chosen answers (a legacy-font Tamil LFK types its encoding); another
    // language's LFK has no Tamil scheme, so the built-in one answers instead of nothing.
    if (script.TypingLanguage == 0) return ProcessPhoneticKeyDirect(code);
    if (!tamilScriptMade_) {
        tamilScript_ = script;
        tamilScript_.TypingLanguage = 0;
        tamilScript_.BuildScriptTables();
        tamilScript_.setLanguageCodes();
        tamilScriptMade_ = true;
    }
    // The language and LFK typing chose come back after the key, whatever it met.
    struct Chosen {
        TransliterationEngine& e;
        bool builtInTamilLfk;
        explicit Chosen(TransliterationEngine& engine)
            : e(engine), builtInTamilLfk(engine.options.builtInTamilLfk()) {
            std::swap(e.script, e.tamilScript_);
            e.options.setBuiltInTamilLfk(true);
        }
        ~Chosen() {
            std::swap(e.script, e.tamilScript_);
            e.options.setBuiltInTamilLfk(builtInTamilLfk);
        }
        Chosen(const Chosen&) = delete;
        Chosen& operator=(const Chosen&) = delete;
    } const chosen(*this);
    return ProcessPhoneticKeyDirect(code);
}

} // namespace kv::engine
