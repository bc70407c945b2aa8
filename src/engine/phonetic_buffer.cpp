/*
 * Keeps the phonetic word: its keys in slots numbered from 1, and the text typed for it. Every
 * emitter funnels into emit, which trims the word's end, appends a table entry in Tamil-block
 * form, and sends addEdit the language-shifted entry with the erase count actually dropped (halved
 * in the Half variants). ResetPhoneticBuffer and seedWord start a word afresh, and recordKey adds
 * one key to it.
 */
#include "engine/phonetic_buffer.h"

#include "engine/transliteration_engine.h"

#include <algorithm>
#include <limits>

namespace kv::engine {

// Slots outside 1..Last are ignored, and highest_ keeps the highest slot ever filled so that clear
// touches only slots that were used.
void PhoneticKeySlots::store(int slot, TextView key) {
    if (slot < 1 || slot > Last) return;
    slots_[static_cast<std::size_t>(slot - First)].assign(key);
    highest_ = std::max(highest_, slot);
}

void PhoneticKeySlots::clear() {
    for (int slot = 1; slot <= highest_; ++slot)
        slots_[static_cast<std::size_t>(slot - First)].clear();
    highest_ = 0;
}

void WordState::recordKey(char16_t key) {
    // The count stops at the int16 maximum rather than wrapping, and store keeps no slot past
    // Last, so such keys are counted but not kept.
    if (PhoneticKeyCount < std::numeric_limits<std::int16_t>::max()) ++PhoneticKeyCount;
    PhoneticKeys.store(PhoneticKeyCount, TextView(&key, 1));
}

void TransliterationEngine::ResetPhoneticBuffer() {
    word.PhoneticOutBuffer.clear();
    word.PhoneticKeyCount = 0;
    word.PhoneticKeys.clear();
    word.ViramaHeld = 0;
    word.SignRewrittenFlag = 0;
    word.NuLastConsonant = 0;
    word.NuLastVowel = 0;
    word.NuLastGridRow = 0;
    word.NuLastGridColumn = 0;
}

void TransliterationEngine::seedWord(TextView keys, TextView typed) {
    // Key i goes to slot i + 1, matching recordKey, which numbers the first key 1.
    for (std::size_t i = 0; i < keys.size() && i < PhoneticKeySlots::Last; ++i)
        word.PhoneticKeys.store(static_cast<int>(i + 1), Text(1, keys[i]));
    word.PhoneticKeyCount = static_cast<std::int16_t>(keys.size());
    word.PhoneticOutBuffer = Text(typed);
}

// Worked: 3 gives 2, 5 gives 2, 7 gives 4 and 2 gives 1. emit passes only counts that clamp has
// already made non-negative.
int halfRoundedToEven(int n) {
    const int half = n / 2;
    return (n % 2 != 0 && half % 2 != 0) ? half + 1 : half;
}

namespace {

// Drops up to n characters from the end of the word and returns how many went: a drop never
// reaches past the start of the word, so the screen is never erased outside it either.
int dropFromWord(Text& word, int n) {
    const int dropped = std::clamp(n, 0, static_cast<int>(word.size()));
    word.resize(word.size() - static_cast<std::size_t>(dropped));
    return dropped;
}

// The screen erase comes from dropped, not drop: dropping 4 from a 3-character word erases 3, or 2
// when halved. text goes into the word, and out goes to the screen.
void emit(TransliterationEngine& e, int drop, bool halfErase, const Text& text, const Text& out) {
    Text& word = e.word.PhoneticOutBuffer;
    const int dropped = dropFromWord(word, drop);
    word += text;
    e.addEdit(halfErase ? halfRoundedToEven(dropped) : dropped, out);
}

template <std::size_t N, std::size_t M>
void emitEntry(TransliterationEngine& e, const std::array<Text, N>& table,
               const std::array<Text, M>& outTable, int n, int drop, bool halfErase) {
    // An index outside the table emits nothing and drops nothing. Every out table here is at least
    // as long as its table, so out is never cut to empty.
    if (n < 0 || n >= static_cast<int>(N)) return;
    const auto slot = static_cast<std::size_t>(n);
    emit(e, drop, halfErase, table[slot], slot < M ? outTable[slot] : Text());
}

bool isConsonantSlot(int n) {
    // Slot 0 is unused. An empty slot within 1..51 still drops characters while adding none.
    return n >= 1 && n <= 51;
}

void emitConsonant(TransliterationEngine& e, int n, int drop, bool halfErase) {
    if (isConsonantSlot(n))
        emitEntry(e, e.script.ConsonantTable, e.script.ConsonantOutTable, n, drop, halfErase);
}

} // namespace

void EmitText(TransliterationEngine& e, const Text& text) {
    emit(e, 0, false, text, text);
}
void EmitTextReplacing(TransliterationEngine& e, const Text& text, int n) {
    emit(e, n, false, text, text);
}
void EmitZwj(TransliterationEngine& e) {
    emit(e, 0, false, e.script.ZwjText, e.script.ZwjText);
}
void EmitZwnj(TransliterationEngine& e) {
    emit(e, 0, false, e.script.ZwnjText, e.script.ZwnjText);
}

void EmitConsonant(TransliterationEngine& e, int n) {
    emitConsonant(e, n, 0, false);
}
void EmitConsonantReplacing2(TransliterationEngine& e, int n) {
    emitConsonant(e, n, 2, false);
}
void EmitConsonantReplacing2Half(TransliterationEngine& e, int n) {
    emitConsonant(e, n, 2, true);
}
void EmitConsonantReplacing4(TransliterationEngine& e, int n) {
    emitConsonant(e, n, 4, false);
}
void EmitConsonantReplacing4Half(TransliterationEngine& e, int n) {
    emitConsonant(e, n, 4, true);
}

void EmitVowel(TransliterationEngine& e, int n) {
    emitEntry(e, e.script.VowelTable, e.script.VowelOutTable, n, 0, false);
}
void EmitVowelReplacing(TransliterationEngine& e, int n, int m) {
    emitEntry(e, e.script.VowelTable, e.script.VowelOutTable, n, m, false);
}
void EmitSign(TransliterationEngine& e, int n) {
    emitEntry(e, e.script.SignTable, e.script.SignOutTable, n, 0, false);
}
void EmitSignReplacing(TransliterationEngine& e, int n, int m) {
    emitEntry(e, e.script.SignTable, e.script.SignOutTable, n, m, false);
}

void EraseTwoHalf(TransliterationEngine& e) {
    // Worked: with two or more characters in the word this drops 2 and erases 1; with one it drops
    // 1 and erases 0, as halfRoundedToEven(1) is 0.
    emit(e, 2, true, Text(), Text());
}
void EraseOne(TransliterationEngine& e) {
    emit(e, 1, false, Text(), Text());
}
void EraseCharsHalf(TransliterationEngine& e, int n) {
    emit(e, n, true, Text(), Text());
}
void EraseChars(TransliterationEngine& e, int n) {
    emit(e, n, false, Text(), Text());
}

} // namespace kv::engine
