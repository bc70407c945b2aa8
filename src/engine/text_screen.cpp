/*
 * Applies each edit as backspaces followed by appended text. In cluster mode, a backspace that
 * removes a sign or virama after a consonant also removes that consonant.
 */
#include "engine/text_screen.h"

namespace kv::engine {

namespace {
bool isMark(char16_t c) {
    return c == 0x0B82 || (c >= 0x0BBE && c <= 0x0BCD);
}
bool isConsonant(char16_t c) {
    return c >= 0x0B95 && c <= 0x0BB9;
}
} // namespace

void TextScreen::apply(const Edit& edit) {
    for (int i = 0; i < edit.erase; ++i)
        backspace();
    text += edit.text;
}

void TextScreen::apply(const KeyEdits& edits) {
    for (const Edit& edit : edits)
        apply(edit);
}

void TextScreen::backspace() {
    // On an empty text each remaining backspace only sets the flag, and the edit's text is still
    // appended.
    if (text.empty()) {
        erasedPastStart = true;
        return;
    }
    const char16_t gone = text.back();
    text.pop_back();
    if (clusterBackspace && isMark(gone) && !text.empty() && isConsonant(text.back())) text.pop_back();
}

} // namespace kv::engine
