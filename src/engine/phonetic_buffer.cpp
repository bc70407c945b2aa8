#include "engine/phonetic_buffer.h"

#include "engine/script_tables.h"
#include "engine/typing_output.h"

#include <algorithm>
#include <limits>

namespace kv::engine {

Text PhoneticOutBuffer;
PhoneticKeySlots PhoneticKeys;
std::int16_t PhoneticKeyCount = 0;
int ViramaHeld = 0;
std::int16_t SignRewrittenFlag = 0;
std::int16_t NuLastConsonant = 0;
std::int16_t NuLastVowel = 0;
std::int16_t NuLastGridRow = 0;
std::int16_t NuLastGridColumn = 0;

const Text& PhoneticKeySlots::at(int slot) const {
    static const Text empty;
    if (slot < First || slot > Last) return empty;
    return slots_[static_cast<std::size_t>(slot - First)];
}

void PhoneticKeySlots::store(int slot, const Text& key) {
    if (slot < 1 || slot > Last) return;
    slots_[static_cast<std::size_t>(slot - First)] = key;
}

void PhoneticKeySlots::clear() {
    for (Text& s : slots_)
        s.clear();
}

void ResetPhoneticBuffer() {
    PhoneticOutBuffer.clear();
    PhoneticKeyCount = 0;
    PhoneticKeys.clear();
    ViramaHeld = 0;
    SignRewrittenFlag = 0;
    NuLastConsonant = 0;
    NuLastVowel = 0;
    NuLastGridRow = 0;
    NuLastGridColumn = 0;
}

Text GetPhoneticBuffer() {
    return PhoneticOutBuffer;
}

void SetPhoneticBuffer(const Text& text) {
    PhoneticOutBuffer = text;
}

void recordKey(char16_t key) {
    if (PhoneticKeyCount < std::numeric_limits<std::int16_t>::max()) ++PhoneticKeyCount;
    PhoneticKeys.store(PhoneticKeyCount, Text(1, key));
}

int halfRoundedToEven(int n) {
    const int half = n / 2;
    return (n % 2 != 0 && half % 2 != 0) ? half + 1 : half;
}

namespace {

// Drops up to n characters from the end of the word and returns how many went: a drop never
// reaches past the start of the word, so the screen is never erased outside it either.
int dropFromWord(int n) {
    const int dropped = std::clamp(n, 0, static_cast<int>(PhoneticOutBuffer.size()));
    PhoneticOutBuffer.resize(PhoneticOutBuffer.size() - static_cast<std::size_t>(dropped));
    return dropped;
}

void emit(int drop, bool halfErase, const Text& text, const Text& out) {
    const int dropped = dropFromWord(drop);
    PhoneticOutBuffer += text;
    SendBackspacesAndText(halfErase ? halfRoundedToEven(dropped) : dropped, out);
}

template <std::size_t N, std::size_t M>
void emitEntry(const std::array<Text, N>& table, const std::array<Text, M>& outTable, int n, int drop,
               bool halfErase) {
    if (n < 0 || n >= static_cast<int>(N)) return;
    const auto slot = static_cast<std::size_t>(n);
    emit(drop, halfErase, table[slot], slot < M ? outTable[slot] : Text());
}

bool isConsonantSlot(int n) {
    return n >= 1 && n <= 51;
}

} // namespace

void EmitText(const Text& text) {
    emit(0, false, text, text);
}
void EmitTextReplacing(const Text& text, int n) {
    emit(n, false, text, text);
}
void EmitZwj() {
    emit(0, false, ZwjText, ZwjText);
}
void EmitZwnj() {
    emit(0, false, ZwnjText, ZwnjText);
}

void EmitConsonant(int n) {
    if (isConsonantSlot(n)) emitEntry(ConsonantTable, ConsonantOutTable, n, 0, false);
}
void EmitConsonantReplacing2(int n) {
    if (isConsonantSlot(n)) emitEntry(ConsonantTable, ConsonantOutTable, n, 2, false);
}
void EmitConsonantReplacing2Half(int n) {
    if (isConsonantSlot(n)) emitEntry(ConsonantTable, ConsonantOutTable, n, 2, true);
}
void EmitConsonantReplacing4(int n) {
    if (isConsonantSlot(n)) emitEntry(ConsonantTable, ConsonantOutTable, n, 4, false);
}
void EmitConsonantReplacing4Half(int n) {
    if (isConsonantSlot(n)) emitEntry(ConsonantTable, ConsonantOutTable, n, 4, true);
}

void EmitVowel(int n) {
    emitEntry(VowelTable, VowelOutTable, n, 0, false);
}
void EmitVowelReplacing(int n, int m) {
    emitEntry(VowelTable, VowelOutTable, n, m, false);
}
void EmitSign(int n) {
    emitEntry(SignTable, SignOutTable, n, 0, false);
}
void EmitSignReplacing(int n, int m) {
    emitEntry(SignTable, SignOutTable, n, m, false);
}

void EraseTwoHalf() {
    emit(2, true, Text(), Text());
}
void EraseOne() {
    emit(1, false, Text(), Text());
}
void EraseCharsHalf(int n) {
    emit(n, true, Text(), Text());
}
void EraseChars(int n) {
    emit(n, false, Text(), Text());
}

} // namespace kv::engine
