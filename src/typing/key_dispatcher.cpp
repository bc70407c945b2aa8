#include "typing/key_dispatcher.h"

#include "base/failure.h"
#include "base/whole_number.h"
#include "engine/the_engine.h"
#include "engine/transliteration_engine.h"
#include "platform/input_injection.h"
#include "platform/key_kinds.h"
#include "settings/general_settings.h"
#include "typing/cluster_context.h"
#include "typing/letter_in_parts.h"
#include "typing/lfk_number_keys.h"
#include "typing/output_primitive.h"
#include "typing/smart_edit.h"
#include "typing/typing_switch.h"

#include <algorithm>
#include <optional>

namespace kv::typing {

namespace {

using engine::theEngine;
using platform::digitOfKey;
using platform::isAltKey;
using platform::isDigitKey;
using platform::isKeypadKey;
using platform::isLetterKey;
using platform::isPunctuationKey;
using platform::isWindowsKey;
namespace vk = platform::vk;
using vk::Space;

// The kind a key that only ends the word is remembered as.
std::optional<KeyKind> wordEndKind(long k) {
    if (k == ResetKey) return KeyKind::Reset;
    if (k == vk::Tab) return KeyKind::Tab;
    if (k == vk::Enter) return KeyKind::Enter;
    return std::nullopt;
}
bool endsWord(KeyKind kind) {
    return kind == KeyKind::Reset || kind == KeyKind::Tab || kind == KeyKind::Enter;
}
// Space, digits and punctuation: the keys whose characters the key-character table holds.
bool typesTableCharacter(long k) {
    return k == Space || isDigitKey(std::uint32_t(k)) || isPunctuationKey(std::uint32_t(k));
}
// A letter key's letter: the capital with Shift, else the small one.
char16_t letterOf(long k, long shift) {
    return char16_t(shift == 0 ? k - vk::A + u'a' : k);
}
bool inTamilBlock(long code, long last) {
    return code >= 0x0B81 && code <= last;
}
// Whether the Word character before the caret may be Tamil up to `last`: with none known it may.
bool mayBeTamil(const WordContext& word, long last) {
    return !word.known() || inTamilBlock(word.code(), last);
}
// Whether "n" goes on as the alveolar NA ("n" then "H"): after a select key, though not after Tab
// or Enter. A reset leaves the scheme at the start of a word, where "n" is the dental NA, unless
// Word shows a Tamil letter before the caret.
bool nIsAlveolar(KeyKind kind, const WordContext& word, long last) {
    if (kind == KeyKind::Reset) return word.known() && inTamilBlock(word.code(), last);
    return kind == KeyKind::SelectKey && mayBeTamil(word, last);
}

// The character a key types unshifted (shift 0) or with Shift on a United States keyboard; a key
// outside the table fails.
char16_t keyChar(long k, long shift) {
    return injectedInputTables().KeyCharTable.at(std::size_t(k - Space)).at(std::size_t(shift));
}
// Whether the user's layout types, for a space, digit or punctuation key, a character the key
// table has none of (é, §) or none at all (a dead key). 0: the layout was not told.
bool beyondKeyTable(char32_t character) {
    return character != 0 && (character < 0x20 || character > 0x7E);
}

// Types a character from its record, a Unicode key-down and its key-up (a down alone would leave
// the key held); an index outside the table fails, an empty record types nothing.
void typeCharRecord(int code) {
    const auto& record = injectedInputTables().CharInputs.at(std::size_t(code));
    if (record[0] == platform::KeyRecord{}) return;
    composeLetterAtCaret();
    platform::injectKeys(record);
}
void typeKeyChar(char16_t c) {
    typeCharRecord(windows1252Code(c));
}
// A character of the user's layout beyond the key table (the "é" key after an LFK-select key, when
// its digit chose nothing): typed as itself, and the word ends.
void typeBeyondKeyTable(char32_t c) {
    Text text;
    if (c < 0x10000)
        text = Text(1, char16_t(c));
    else if (c <= 0x10FFFF)
        text = {char16_t(0xD800 + ((c - 0x10000) >> 10)), char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
    if (!text.empty()) {
        composeLetterAtCaret();
        SendBackspacesAndText(0, text);
    }
    engine::ResetPhoneticBuffer();
    engine::ResetMapKeyBuffer();
    typingState().hooks.noteKey(KeyKind::Handled);
}
std::uint16_t keypadCode(long k) {
    return injectedInputTables().KeypadCharCodes.at(std::size_t(k - vk::Numpad0));
}

// How many characters before the caret the next letter key may erase: each letter tried on the
// engine, its word put back after each.
template <class Answer> int nextLetterReach(Answer answer) {
    engine::TransliterationEngine& e = theEngine();
    const engine::WordState word = e.word;
    const int altMappingMatched = e.xmods.AltMappingMatched;
    int reach = 0;
    for (char16_t small = u'a'; small <= u'z'; ++small)
        for (const char16_t c : {small, char16_t(small - u'a' + u'A')}) {
            reach = std::max(reach, reachOf(answer(c)));
            e.word = word;
        }
    e.xmods.AltMappingMatched = altMappingMatched;
    return reach;
}

// A key's edits typed; where they end with a two-part letter, that letter goes in parts only if
// the next letter key may still change it (letter_in_parts.h).
template <class Answer> void sendAnswer(const engine::KeyEdits& edits, Answer answer) {
    if (edits.empty() || !endsWithTwoPartLetter(edits[edits.size() - 1].text)) {
        sendKeyEdits(edits);
        return;
    }
    const engine::KeyEdits kept = edits; // the tries answer keys of their own in the engine's answer
    sendKeyEdits(kept, nextLetterReach(answer));
}

const engine::KeyEdits& phoneticAnswer(char16_t c) {
    return engine::ProcessPhoneticKey(c);
}
const engine::KeyEdits& mapAnswer(char16_t c) {
    return engine::TransliterateKeyByMap(c);
}

void typeEngineKey(std::uint16_t code) {
    sendAnswer(engine::ProcessPhoneticKey(code), phoneticAnswer);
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
    const std::optional<int> digit = digitOfKey(std::uint32_t(k));
    if (!digit) return false;
    long n = 0;
    if (*digit == 0) {
        if (entry.noDigits()) {
            entry.stopSelecting();
            // "0" first chooses the LFK in use again, which switches typing off.
            if (st.hooks.typingOn())
                if (TypingSwitch* s = typingSwitch()) s->ToggleTypingForRow(s->currentlySelectedRow(), 0);
            return true;
        }
        n = entry.addDigit(0);
        entry.SelectedLfkNumber = n;
    } else {
        n = entry.addDigit(*digit);
        if (n <= entry.maxNumber()) entry.SelectedLfkNumber = entry.rowOfNumber(n);
    }
    // A number beyond the highest, or a digit no row carries, is no choice: the digit is typed.
    if (n > entry.maxNumber() || entry.SelectedLfkNumber == 0) {
        entry.clearDigits();
        return false;
    }
    const long row = entry.SelectedLfkNumber;
    TypingSwitch* s = typingSwitch();
    if (s && s->isFloaterRowHidden(row) && GetGeneralSetting(GeneralSetting::LfkNumbers) == 0) return false;
    chooseRow(row);
    return true;
}

// The map engine of an LFK with a key map. `sign`: what a space, digit or punctuation key types.
void dispatchToMap(long shift, long k, char16_t sign) {
    const auto key = std::uint32_t(k);
    if (isLetterKey(key)) {
        sendAnswer(engine::TransliterateKeyByMap(std::uint16_t(letterOf(k, shift))), mapAnswer);
    } else if (k == Space) {
        engine::ResetMapKeyBuffer();
        SendAsciiChar(Space);
    } else if (isDigitKey(key) || isPunctuationKey(key)) {
        sendAnswer(engine::TransliterateKeyByMap(std::uint16_t(windows1252Code(sign))), mapAnswer);
    } else if (isKeypadKey(key)) {
        typeCharRecord(keypadCode(k));
    } else {
        engine::ResetMapKeyBuffer();
    }
    typingState().hooks.noteKey(KeyKind::Handled);
}

// Seeds the built-in scheme from the Word character before the caret when the caret may have
// moved since the last key.
void seedFromWord(char16_t key, bool smart) {
    TypingState& st = typingState();
    const WordContext& word = st.word;
    if (st.hooks.lastKeyKind() == KeyKind::Handled || !word.WordActiveFlag || !mayBeTamil(word, 0x0BCD))
        return;
    // With none known the scheme still goes on from U+0B81, a Tamil sign that no key types: the
    // screen stays as it is and only the scheme's word begins with it.
    Text before = word.known() ? word.before() : Text(1, u'\u0B81');
    if (smart && st.SmartEditing) {
        SmartEdit edit = smartEdit(std::move(before), word.code(), key);
        sendKeyEdits(edit.edits);
        before = std::move(edit.before);
    }
    theEngine().seedWord(GetRT(before), before);
}

// The built-in Tamil phonetic scheme. `sign`: what a space, digit or punctuation key types.
void dispatchToBuiltInScheme(long shift, long k, char16_t sign) {
    TypingState& st = typingState();
    const KeyKind kind = st.hooks.lastKeyKind();
    const std::int32_t modifier = theEngine().xmods.ModifierChar;
    const auto key = std::uint32_t(k);
    if (isLetterKey(key)) {
        const char16_t c = letterOf(k, shift);
        if (c == u'n') {
            typeEngineKey(u'n');
            if (nIsAlveolar(kind, st.word, 0x0BFF)) typeEngineKey(u'H');
        } else if (c == u'x') {
            if (kind != KeyKind::Handled && st.word.WordActiveFlag && !st.word.tail().empty()) {
                const Text keys = ReverseTransliterateContext();
                if (!keys.empty()) theEngine().seedWord(keys, st.word.tail());
            }
            typeEngineKey(u'x');
        } else {
            seedFromWord(c, true);
            typeEngineKey(c);
        }
    } else if (typesTableCharacter(k) && (sign == u'\\' || sign == u'`') && modifier == sign) {
        // The modifier goes to the scheme by the code of its key on a United States keyboard.
        const long modifierKey = sign == u'\\' ? vk::Backslash : vk::Backquote;
        seedFromWord(char16_t(modifierKey), false);
        typeEngineKey(std::uint16_t(modifierKey));
    } else if (typesTableCharacter(k)) {
        typeKeyChar(sign);
        engine::ResetPhoneticBuffer();
        // A letter after a digit or a period continues after it.
        if ((sign >= u'0' && sign <= u'9') || sign == u'.') {
            const Text typed(1, sign);
            theEngine().seedWord(typed, typed);
        }
    } else if (isKeypadKey(key)) {
        typeCharRecord(keypadCode(k));
        engine::ResetPhoneticBuffer();
    } else {
        return; // a key of no group leaves the kind as it was
    }
    st.hooks.noteKey(KeyKind::Handled);
}

// The legacy-font Tamil scheme: no Word context. `sign`: what a space, digit or punctuation key types.
void dispatchToLegacyFontScheme(long shift, long k, char16_t sign) {
    TypingState& st = typingState();
    const KeyKind kind = st.hooks.lastKeyKind();
    const auto key = std::uint32_t(k);
    if (isLetterKey(key)) {
        const char16_t c = letterOf(k, shift);
        typeEngineKey(c);
        // No Word context here: a reset always starts a word.
        if (c == u'n' && kind == KeyKind::SelectKey) typeEngineKey(u'H');
    } else if (typesTableCharacter(k)) {
        typeKeyChar(sign);
        engine::ResetPhoneticBuffer();
    } else if (isKeypadKey(key)) {
        // The scheme's key remapping takes keypad characters as 1000 + their code.
        typeEngineKey(std::uint16_t(1000 + keypadCode(k)));
        engine::ResetPhoneticBuffer();
    } else {
        return;
    }
    st.hooks.noteKey(KeyKind::Handled);
}

void processTypedKey(long shift, long k, char32_t character) {
    TypingState& st = typingState();
    HookSession& session = st.hooks;
    LfkNumberEntry& entry = st.lfkNumbers;
    // Kinds: the engine is reset only when the next key arrives.
    if (const std::optional<KeyKind> kind = wordEndKind(k)) {
        // The key goes on to the application, or the caret moved.
        forgetLetterAtCaret();
        entry.clearDigits();
        session.noteKey(*kind);
        return;
    }
    if (entry.isSelectKey(k)) {
        entry.begin();
        session.noteSelectKey(k);
        NoticeSelectKeyHeldElsewhere(k);
        // A lone Alt or Windows key would open the application's menu or the start menu on its
        // release; a second tap closes it again.
        const auto slot3 = std::uint32_t(entry.selectKey(3));
        if (isAltKey(slot3) || isWindowsKey(slot3)) {
            if (isAltKey(std::uint32_t(k)))
                platform::tapKey(vk::Alt);
            else if (isWindowsKey(std::uint32_t(k)))
                platform::tapKey(vk::RightWin);
        }
        return;
    }
    const KeyKind previous = session.lastKeyKind();
    if (endsWord(previous)) {
        // The word starts afresh in every scheme, the map engine's included.
        engine::ResetPhoneticBuffer();
        engine::ResetMapKeyBuffer();
        session.endClickMode();
    } else if (entry.selecting() && entry.isSelectKey(session.LastKeyKind())) {
        // After a select key that still is one; as the kinds are numbered, also after a handled
        // key (0) while a slot holds key 0, which a select-key choice the main window does not know
        // leaves there. A sequence ended ("0" first, or a key that passed) takes no more digits.
        if (enterLfkNumber(shift, k)) return;
    } else {
        entry.cancel();
    }

    if (session.inClickMode()) {
        forgetLetterAtCaret();
        session.endClickMode();
        engine::ResetPhoneticBuffer();
        session.noteKey(KeyKind::Reset);
    }
    const BusyFlags::Scope busy(st.busy, Busy::KeyProcessing);
    // Space, digits and punctuation type the user's layout's character; the key table is a United
    // States keyboard's.
    char16_t sign = 0;
    if (typesTableCharacter(k)) {
        if (beyondKeyTable(character)) {
            typeBeyondKeyTable(character);
            return;
        }
        sign = character != 0 ? char16_t(character) : keyChar(k, shift);
    }
    // The engine compared the LFK with the built-in one when it was set.
    if (theEngine().options.builtInTamilLfk())
        dispatchToBuiltInScheme(shift, k, sign);
    else if (st.NuSchemeActive)
        dispatchToLegacyFontScheme(shift, k, sign);
    else
        dispatchToMap(shift, k, sign);
}

} // namespace

long TypingMessage(WindowHandle window, long message, long shift, long key, char32_t character) {
    try {
        ProcessTypedKey(window, message, shift, key, character);
    } catch (...) {
        ReportProblem(u"WPT-Trans");
    }
    return 0;
}

void ProcessTypedKey(WindowHandle, long, long shift, long key, char32_t character) {
    try {
        processTypedKey(shift, key, character);
    } catch (...) {
        ReportProblem(u"WPT-Trans-WPT");
    }
}

} // namespace kv::typing
