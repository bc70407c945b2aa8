// Smart editing: before the built-in scheme goes on from the Word character before the caret, that
// character is corrected for the vowel key about to extend it (a bare consonant takes its virama,
// so "k" and then "i" make the syllable; "e" after the E sign takes the sign back, so a second "e"
// lengthens it). The answer is a value, as the engine's are: the edits to make on screen, and the
// character as they leave it.
#pragma once

#include "base/text.h"
#include "engine/key_edits.h"

namespace kv::typing {

struct SmartEdit {
    engine::KeyEdits edits; // none when the character stays
    Text before;
};

// `before` is the character before the caret (one or more units), `code` the code of its first unit.
SmartEdit smartEdit(Text before, long code, char16_t key);

} // namespace kv::typing
