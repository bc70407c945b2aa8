/*
 * Converts the Tanglish word before the caret once a key ends it. neoWordEdit chains the steps:
 * endsNeoWord decides whether the key ends the word, neoWordLength counts word characters back
 * from the caret, and neoConvertedWord types them one by one into the engine's emptied phonetic
 * buffer and returns its text, telling the optional view before each character.
 */
#include "translit_tools/neo_transliteration.h"

#include "engine/the_engine.h"
#include "translit_tools/auto_transliteration.h"

namespace kv::translit {

namespace {
// Character code 8: Backspace edits the word instead of ending it.
constexpr std::uint32_t BackspaceKey = 8;

bool isDigitOrPeriod(std::uint32_t c) {
    return c == u'.' || (c >= u'0' && c <= u'9');
}
} // namespace

bool isNeoWordCharacter(char16_t c, std::int32_t modifierChar) {
    return isAutoLetter(c) || isDigitOrPeriod(c) || (modifierChar > 0 && c == modifierChar);
}

bool endsNeoWord(std::uint32_t key, std::int32_t modifierChar) {
    if (modifierChar > 0 && key == std::uint32_t(modifierChar)) return false;
    const bool latinLetter = (key >= u'A' && key <= u'Z') || (key >= u'a' && key <= u'z');
    return !latinLetter && !isDigitOrPeriod(key) && key != BackspaceKey;
}

std::size_t neoWordLength(TextView beforeCaret, std::int32_t modifierChar) {
    std::size_t n = 0;
    while (n < beforeCaret.size() &&
           isNeoWordCharacter(beforeCaret[beforeCaret.size() - 1 - n], modifierChar))
        ++n;
    return n;
}

Text neoConvertedWord(TextView word, NeoRunView* view) {
    // Emptied first so that text left in the buffer by earlier typing never leads the converted
    // word.
    engine::ResetPhoneticBuffer();
    for (char16_t c : word) {
        if (view) view->characterStarting();
        // The built-in Tamil entry: the LFK chosen last for typing elsewhere has no say here.
        (void)engine::theEngine().processBuiltInTamilKey(c);
    }
    return engine::GetPhoneticBuffer();
}

std::optional<NeoEdit> neoWordEdit(TextView beforeCaret, std::uint32_t key, NeoRunView* view) {
    const std::int32_t modifier = engine::theEngine().xmods.ModifierChar;
    if (!endsNeoWord(key, modifier)) return std::nullopt;
    NeoEdit edit;
    edit.length = neoWordLength(beforeCaret, modifier);
    edit.replacement = neoConvertedWord(beforeCaret.substr(beforeCaret.size() - edit.length), view);
    return edit;
}

} // namespace kv::translit
