// The one way text reaches the screen: erase n characters before the caret, then type a text, as
// injected keystrokes into the foreground window. It carries out the engine's answers. The key
// records are prepared once so that a keystroke costs one injection call with ready records.
#pragma once

#include "base/text.h"
#include "engine/key_edits.h"
#include "platform/input_injection.h"

#include <array>
#include <cstdint>
#include <limits>

namespace kv::typing {

using platform::KeyRecord;

struct InjectedInputTables {
    // Records 0..29 alternate a Backspace key-down (even) and its key-up (odd); 30 stays empty.
    std::array<KeyRecord, 31> BackspaceInputs{};
    // A Unicode key-down and its key-up; both carry the unit being typed.
    std::array<KeyRecord, 2> UnicodePairInputs{};
    // For the keys from Space to Oem8 (index: the key less Space): what the key types unshifted, then
    // with Shift (US keyboard).
    std::array<Text, 192> KeyCharTable{};
    // The characters of the keypad keys (index: the key less Numpad0); 0 for the separator key.
    std::array<std::uint16_t, 16> KeypadCharCodes{};
    // By character code (0..255): a Unicode key-down and its key-up, or two empty records.
    std::array<std::array<KeyRecord, 2>, 256> CharInputs{};
};

// The tables in use. Backspace, Unicode-pair, key-character and keypad records are ready from the
// first use; the character records are filled by PrepareCharInputs.
InjectedInputTables& injectedInputTables();

// The code of a character in the code page the character records follow: -1 (or any value
// outside 0..255) when it has none.
using CodePageCode = int (*)(char16_t c);
// Windows-1252.
int windows1252Code(char16_t c);

void BuildKeyCharTable();
void PrepareBackspaceInputs();
// Fills the character records; when the code page does not agree with the table, shows the
// code-page warning (once per call: the start-up makes one).
void PrepareCharInputs(CodePageCode codePage = windows1252Code);
// The record tables in the start-up's order: Unicode pair, key characters, character records,
// backspaces.
void PrepareInjectedInputs(CodePageCode codePage = windows1252Code);

// Unless TypingOutputMode is 2: count Backspace presses in batches of at most 15, then each UTF-16
// unit of text as its own key-down/key-up batch. Count 0 only types, an empty text only erases. A
// count below 0 or above 16383 reports "PTekoMsgH - " with the record counts and types nothing.
void SendBackspacesAndText(std::int16_t count, TextView text);
// One UTF-16 unit as a key-down and key-up.
void SendUnicodeChar(char16_t unit);
// The character record of a code (down and up); codes outside 0..255 and empty records do nothing.
void SendAsciiChar(int code);

// How many injections the desktop has refused (wholly or in part) since the program started. A
// refusal also switches typing off, with a notice that says why (one that leaves the keyboard
// focus where it is), once the event loop is back.
std::size_t refusedInjections();
// From a refusal until typing is switched off: nothing more is injected, and the keys reach the
// applications as they are.
bool outputRefused();

// Carries out a key's edits as the engine answered them: each edit, in order, through
// SendBackspacesAndText. The letter at the caret goes with a two-part character in parts
// (letter_in_parts.h), composed again once another letter follows it.
// `nextReach`: how many characters before the caret the next key's edits may erase at most.
void sendKeyEdits(const engine::KeyEdits& edits, int nextReach = std::numeric_limits<int>::max());
// How many characters before the caret edits erase at most, beyond what they type themselves.
int reachOf(const engine::KeyEdits& edits);
// Before a character typed outside the engine's edits (SendAsciiChar does it itself): the letter at
// the caret typed composed, if it went in parts.
void composeLetterAtCaret();
// The caret may have moved since the last output (a click, a key that passed, typing switched
// off): the letter typed last is no longer at the caret.
void forgetLetterAtCaret();

} // namespace kv::typing
