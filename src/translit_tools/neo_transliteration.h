// The neo transliterator's word conversion: the user types Tanglish letters as they are, and when a
// key ends a word, the word before the caret is typed through the program's engine (its built-in
// Tamil entry, whatever LFK typing uses; output mode 2) and replaced by the engine's text. The key itself
// then takes its effect after the replacement.
#pragma once

#include "base/text.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kv::translit {

// The characters of a word: Latin letters, digits, the full stop, and the Xmods modifier key.
bool isNeoWordCharacter(char16_t c, std::int32_t modifierChar);
// Whether a key (its character code) ends the word before the caret: every key but letters,
// digits, ".", Backspace and the modifier key.
bool endsNeoWord(std::uint32_t key, std::int32_t modifierChar);
// How many characters at the end of `beforeCaret` make the word.
std::size_t neoWordLength(TextView beforeCaret, std::int32_t modifierChar);

// Called before each key passed to the engine: a window yields to its message loop.
class NeoRunView {
  public:
    virtual ~NeoRunView() = default;
    virtual void characterStarting() = 0;
};

// The word typed key by key into an empty buffer of the program's engine: the engine's text.
Text neoConvertedWord(TextView word, NeoRunView* view = nullptr);

// Replace `length` characters before the caret by `replacement`.
struct NeoEdit {
    std::size_t length = 0;
    Text replacement;
};
// The edit a key makes before it takes effect, the caret after `beforeCaret` (the text up to the
// caret, or up to the selection's start); none when the key does not end a word. The modifier key
// is the engine's.
std::optional<NeoEdit> neoWordEdit(TextView beforeCaret, std::uint32_t key, NeoRunView* view = nullptr);

} // namespace kv::translit
