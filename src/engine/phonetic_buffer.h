// The emitters through which every phonetic scheme changes the word (the engine's word state).
// Each emitter drops characters from the end of the word, appends its text, and adds the same
// erase and text to the engine's answer, so the word and the screen stay in step.
#pragma once

#include "base/text.h"

namespace kv::engine {

class TransliterationEngine;

// n / 2 rounded to the nearest whole number, halves to even.
int halfRoundedToEven(int n);

void EmitText(TransliterationEngine& e, const Text& text);
void EmitTextReplacing(TransliterationEngine& e, const Text& text, int n);
void EmitZwj(TransliterationEngine& e);
void EmitZwnj(TransliterationEngine& e);
void EmitConsonant(TransliterationEngine& e, int n);
void EmitConsonantReplacing2(TransliterationEngine& e, int n);
void EmitConsonantReplacing2Half(TransliterationEngine& e, int n);
void EmitConsonantReplacing4(TransliterationEngine& e, int n);
void EmitConsonantReplacing4Half(TransliterationEngine& e, int n);
void EmitVowel(TransliterationEngine& e, int n);
void EmitVowelReplacing(TransliterationEngine& e, int n, int m);
void EmitSign(TransliterationEngine& e, int n);
void EmitSignReplacing(TransliterationEngine& e, int n, int m);
void EraseTwoHalf(TransliterationEngine& e);
void EraseOne(TransliterationEngine& e);
void EraseCharsHalf(TransliterationEngine& e, int n);
void EraseChars(TransliterationEngine& e, int n);

} // namespace kv::engine
