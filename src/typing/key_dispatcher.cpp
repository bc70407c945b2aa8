#include "typing/key_dispatcher.h"

#include "base/failure.h"
#include "base/whole_number.h"
#include "core/general_settings.h"
#include "engine/the_engine.h"
#include "platform/input_injection.h"
#include "typing/cluster_context.h"
#include "typing/output_primitive.h"
#include "typing/typing_switch.h"

namespace kv::typing {

namespace {

using engine::theEngine;

constexpr char16_t Virama = u'\u0BCD';

bool isLetter(long k) {
    return k >= 65 && k <= 90;
}
bool isDigit(long k) {
    return k >= 48 && k <= 57;
}
bool isSign(long k) {
    return (k >= 186 && k <= 192) || (k >= 219 && k <= 223);
}
// Space, digits and punctuation: the keys whose characters the key-character table holds.
bool isCharacterKey(long k) {
    return k == 32 || isDigit(k) || isSign(k);
}
bool isKeypadKey(long k) {
    return k >= 96 && k <= 111;
}
bool isResetKind(long kind) {
    return kind == ResetKey || kind == 9 || kind == 13;
}
bool inTamilBlock(long code, long last) {
    return code >= 0x0B81 && code <= last;
}
// Whether the Word character before the caret may be Tamil up to `last`: with none known it may.
bool mayBeTamil(const WordContext& word, long last) {
    return !word.known() || inTamilBlock(word.code(), last);
}
bool isVowelKey(char16_t c) {
    return TextView(u"aAiIuUeEoO").find(c) != TextView::npos;
}

// The character a key types unshifted (shift 0) or with Shift; a key outside the table fails.
char16_t keyChar(long k, long shift) {
    return injectedInputTables().KeyCharTable.at(std::size_t(k - 32)).at(std::size_t(shift));
}

// Types a character from its record, a Unicode key-down and its key-up (a down alone would leave
// the key held); an index outside the table fails, an empty record types nothing.
void typeCharRecord(int code) {
    const auto& record = injectedInputTables().CharInputs.at(std::size_t(code));
    if (record[0] == platform::KeyRecord{}) return;
    platform::injectKeys(record);
}
void typeKeyChar(long k, long shift) {
    typeCharRecord(windows1252Code(keyChar(k, shift)));
}
std::uint16_t keypadCode(long k) {
    return injectedInputTables().KeypadCharCodes.at(std::size_t(k - 96));
}

void typeEngineKey(std::uint16_t code) {
    sendKeyEdits(engine::ProcessPhoneticKey(code));
}

// The engine goes on from keys that typed `buffer`, as if they had just been typed.
void seedEngine(TextView keys, TextView buffer) {
    engine::WordState& w = theEngine().word;
    for (std::size_t i = 0; i < keys.size() && i < 100; ++i)
        w.PhoneticKeys.store(int(i + 1), Text(1, keys[i]));
    w.PhoneticKeyCount = static_cast<std::int16_t>(keys.size());
    w.PhoneticOutBuffer = Text(buffer);
}

// Smart editing: corrects the Word character before the caret for the vowel key about to extend
// it, and answers the character as it now stands.
Text smartEdit(Text before, long contextCode, char16_t key) {
    const std::size_t length = before.size();
    if (length == 1 && contextCode >= 2965 && contextCode <= 3001 && isVowelKey(key)) {
        SendBackspacesAndText(0, Text(1, Virama));
        before += Virama;
    } else if (length == 1 && contextCode == 2958 && key == u'e') {
        SendBackspacesAndText(1, u"\u0B85");
        before = u"\u0B85";
    } else if (length == 1 && contextCode == 2962 && key == u'o') {
        SendBackspacesAndText(1, u"\u0B8A");
        before = u"\u0B8A";
    } else if (length == 2 && before[1] == u'\u0BC6') {
        if (key == u'e') {
            before.resize(1);
            SendBackspacesAndText(2, before);
        }
    } else if (length == 2 && before[1] == u'\u0BCA') {
        if (key == u'o') {
            before = Text{before[0], u'\u0BC2'};
            SendBackspacesAndText(2, before);
        }
    } else if (length == 3 && isVowelKey(key)) {
        SendBackspacesAndText(0, Text(1, Virama));
        before += Virama;
    }
    return before;
}

void chooseRow(long row) {
    if (TypingSwitch* s = typingSwitch()) s->ToggleTypingForRow(row, 0);
}

// Number entry after an LFK-select key. True when the key made a choice (or ended entry with "0");
// false when it goes on to the engine as an ordinary key.
bool enterLfkNumber(long shift, long k) {
    TypingState& st = typingState();
    LfkNumberEntry& entry = st.lfkNumbers;
    st.hooks.endClickMode();
    if (shift == 1) return false;
    long n = 0;
    if (k == 48 || k == 96) {
        if (entry.noDigits()) {
            entry.stopSelecting();
            // "0" first chooses the LFK in use again, which switches typing off.
            if (st.hooks.typingOn())
                if (TypingSwitch* s = typingSwitch()) s->ToggleTypingForRow(s->currentlySelectedRow(), 0);
            return true;
        }
        n = entry.addDigit(0);
        entry.SelectedLfkNumber = n;
    } else if ((k >= 49 && k <= 57) || (k >= 97 && k <= 105)) {
        n = entry.addDigit(int(k >= 97 ? k - 96 : k - 48));
        if (n <= entry.maxNumber()) entry.SelectedLfkNumber = entry.rowOfNumber(n);
    } else {
        return false;
    }
    // A number beyond the highest, or a digit no row carries, is no choice: the digit is typed.
    if (n > entry.maxNumber() || entry.SelectedLfkNumber == 0) {
        entry.clearDigits();
        return false;
    }
    const long row = entry.SelectedLfkNumber;
    TypingSwitch* s = typingSwitch();
    if (s && s->isFloaterRowHidden(row) && GetGeneralSetting(19) == 0) return false;
    chooseRow(row);
    return true;
}

// The map engine of an LFK with a key map.
void dispatchToMap(long shift, long k) {
    if (isLetter(k)) {
        sendKeyEdits(engine::TransliterateKeyByMap(std::uint16_t(shift == 0 ? k + 32 : k)));
    } else if (k == 32) {
        engine::ResetMapKeyBuffer();
        SendAsciiChar(32);
    } else if (isDigit(k) || isSign(k)) {
        sendKeyEdits(engine::TransliterateKeyByMap(std::uint16_t(windows1252Code(keyChar(k, shift)))));
    } else if (isKeypadKey(k)) {
        typeCharRecord(keypadCode(k));
    } else {
        engine::ResetMapKeyBuffer();
    }
    typingState().hooks.LastKeyKind = 0;
}

// Seeds the built-in scheme from the Word character before the caret when the caret may have
// moved since the last key.
void seedFromWord(char16_t key, bool smart) {
    TypingState& st = typingState();
    const WordContext& word = st.word;
    if (st.hooks.LastKeyKind == 0 || !word.WordActiveFlag || !mayBeTamil(word, 0x0BCD)) return;
    // With none known the scheme still goes on from U+0B81, a Tamil sign that no key types: the
    // screen stays as it is and only the scheme's word begins with it.
    Text before = word.known() ? word.before() : Text(1, u'\u0B81');
    if (smart && st.SmartEditing) before = smartEdit(before, word.code(), key);
    seedEngine(GetRT(before), before);
}

// The built-in Tamil phonetic scheme.
void dispatchToBuiltInScheme(long shift, long k) {
    TypingState& st = typingState();
    const long kind = st.hooks.LastKeyKind;
    const std::int32_t modifier = theEngine().xmods.ModifierChar;
    if (isLetter(k)) {
        const char16_t c = char16_t(shift == 0 ? k + 32 : k);
        if (c == u'n') {
            typeEngineKey(u'n');
            if (kind != 0 && kind != 9 && kind != 13 && mayBeTamil(st.word, 0x0BFF)) typeEngineKey(u'H');
        } else if (c == u'x') {
            if (kind != 0 && st.word.WordActiveFlag && !st.word.tail().empty()) {
                const Text keys = ReverseTransliterateContext();
                if (!keys.empty()) seedEngine(keys, st.word.tail());
            }
            typeEngineKey(u'x');
        } else {
            seedFromWord(c, true);
            typeEngineKey(c);
        }
    } else if (isCharacterKey(k) && shift == 1) {
        typeKeyChar(k, 1);
        engine::ResetPhoneticBuffer();
    } else if ((k == 220 && modifier == 92) || (k == 192 && modifier == 96)) {
        seedFromWord(char16_t(k), false);
        typeEngineKey(std::uint16_t(k));
    } else if (isCharacterKey(k)) {
        typeKeyChar(k, 0);
        engine::ResetPhoneticBuffer();
        // A letter after a digit or a period continues after it.
        if (isDigit(k) || k == 190) {
            const Text key(1, keyChar(k, 0));
            seedEngine(key, key);
        }
    } else if (isKeypadKey(k)) {
        typeCharRecord(keypadCode(k));
        engine::ResetPhoneticBuffer();
    } else {
        return; // a key of no group leaves the kind as it was
    }
    st.hooks.LastKeyKind = 0;
}

// The legacy-font Tamil scheme: no Word context.
void dispatchToLegacyFontScheme(long shift, long k) {
    TypingState& st = typingState();
    const long kind = st.hooks.LastKeyKind;
    if (isLetter(k)) {
        const char16_t c = char16_t(shift == 0 ? k + 32 : k);
        typeEngineKey(c);
        if (c == u'n' && kind != 0 && kind != 9 && kind != 13) typeEngineKey(u'H');
    } else if (isCharacterKey(k)) {
        typeKeyChar(k, shift);
        engine::ResetPhoneticBuffer();
    } else if (isKeypadKey(k)) {
        // The scheme's key remapping takes keypad characters as 1000 + their code.
        typeEngineKey(std::uint16_t(1000 + keypadCode(k)));
        engine::ResetPhoneticBuffer();
    } else {
        return;
    }
    st.hooks.LastKeyKind = 0;
}

void processTypedKey(long shift, long k) {
    TypingState& st = typingState();
    HookSession& session = st.hooks;
    LfkNumberEntry& entry = st.lfkNumbers;
    // Kinds: the engine is reset only when the next key arrives.
    if (isResetKind(k)) {
        entry.clearDigits();
        session.LastKeyKind = k;
        return;
    }
    if (entry.isSelectKey(k)) {
        entry.begin();
        session.LastKeyKind = k;
        // A lone Alt or Windows key would open the application's menu or the start menu on its
        // release; a second tap closes it again.
        const long slot3 = entry.selectKey(3);
        if (slot3 == 164 || slot3 == 165 || slot3 == 91 || slot3 == 92) {
            if (k == 164 || k == 165)
                platform::tapKey(platform::vk::Alt);
            else if (k == 91 || k == 92)
                platform::tapKey(platform::vk::RightWin);
        }
        return;
    }
    const long previous = session.LastKeyKind;
    if (isResetKind(previous)) {
        engine::ResetPhoneticBuffer();
        session.endClickMode();
    } else if (entry.isSelectKey(previous)) {
        if (enterLfkNumber(shift, k)) return;
    } else {
        entry.cancel();
    }

    if (session.inClickMode()) {
        session.endClickMode();
        engine::ResetPhoneticBuffer();
        session.LastKeyKind = ResetKey;
    }
    const BusyFlags::Scope busy(st.busy, Busy::KeyProcessing);
    // The engine compared the LFK with the built-in one when it was set.
    if (theEngine().options.builtInTamilLfk())
        dispatchToBuiltInScheme(shift, k);
    else if (st.NuSchemeActive)
        dispatchToLegacyFontScheme(shift, k);
    else
        dispatchToMap(shift, k);
}

} // namespace

long TypingMessage(WindowHandle window, long message, long shift, long key) {
    try {
        ProcessTypedKey(window, message, shift, key);
    } catch (...) {
        ReportProblem(u"WPT-Trans");
    }
    return 0;
}

void ProcessTypedKey(WindowHandle, long, long shift, long key) {
    try {
        processTypedKey(shift, key);
    } catch (...) {
        ReportProblem(u"WPT-Trans-WPT");
    }
}

} // namespace kv::typing
