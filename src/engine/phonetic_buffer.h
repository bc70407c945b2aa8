// The word state shared by every phonetic scheme (what has been typed for the current word and the
// keys that typed it) and the emitters through which the schemes change it. Each emitter drops
// characters from the end of the word, appends its text, and hands the same erase and text to the
// output, so the word and the screen stay in step.
#pragma once

#include "base/text.h"

#include <array>
#include <cstdint>

namespace kv::engine {

// Key slots -5..100. The five slots before the first are never written, so a scheme may look back
// past the start of a word and read empty keys; reading any slot outside the range gives empty.
class PhoneticKeySlots {
  public:
    static constexpr int First = -5;
    static constexpr int Last = 100;

    // Empty for a slot outside -5..100.
    const Text& at(int slot) const;
    // Stores into slot 1..100; any other slot stores nothing.
    void store(int slot, const Text& key);
    void clear();

  private:
    std::array<Text, Last - First + 1> slots_;
};

extern Text PhoneticOutBuffer;
extern PhoneticKeySlots PhoneticKeys;
extern std::int16_t PhoneticKeyCount;
extern int ViramaHeld;
extern std::int16_t SignRewrittenFlag;
extern std::int16_t NuLastConsonant;
extern std::int16_t NuLastVowel;
extern std::int16_t NuLastGridRow;
extern std::int16_t NuLastGridColumn;

void ResetPhoneticBuffer();
Text GetPhoneticBuffer();
void SetPhoneticBuffer(const Text& text);

// Counts one more key of the word and stores it (a count above 100 stores nothing).
void recordKey(char16_t key);

// n / 2 rounded to the nearest whole number, halves to even.
int halfRoundedToEven(int n);

void EmitText(const Text& text);
void EmitTextReplacing(const Text& text, int n);
void EmitZwj();
void EmitZwnj();
void EmitConsonant(int n);
void EmitConsonantReplacing2(int n);
void EmitConsonantReplacing2Half(int n);
void EmitConsonantReplacing4(int n);
void EmitConsonantReplacing4Half(int n);
void EmitVowel(int n);
void EmitVowelReplacing(int n, int m);
void EmitSign(int n);
void EmitSignReplacing(int n, int m);
void EraseTwoHalf();
void EraseOne();
void EraseCharsHalf(int n);
void EraseChars(int n);

} // namespace kv::engine
