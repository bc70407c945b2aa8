/*
 * Picks at most one correction from the length of the character before the caret and the key. The
 * answer is an edit (how many units to erase, then what to type) together with the character as
 * that edit leaves it. Any other case returns the character unchanged, with no edits.
 */
#include "typing/smart_edit.h"

namespace kv::typing {

namespace {

constexpr char16_t Virama = u'\u0BCD';

bool isVowelKey(char16_t c) {
    return TextView(u"aAiIuUeEoO").find(c) != TextView::npos;
}

} // namespace

SmartEdit smartEdit(Text before, long code, char16_t key) {
    SmartEdit e;
    const std::size_t length = before.size();
    if (length == 1 && code >= 0x0B95 && code <= 0x0BB9 && isVowelKey(key)) {
        // Erases nothing (count 0) and types the virama after the character. `before` grows to two
        // units, so it matches what the screen then shows.
        e.edits.add(0, TextView(&Virama, 1));
        before += Virama;
    } else if (length == 1 && code == 0x0B8E && key == u'e') {
        before = u"\u0B85";
        e.edits.add(1, before);
    } else if (length == 1 && code == 0x0B92 && key == u'o') {
        before = u"\u0B8A";
        e.edits.add(1, before);
    } else if (length == 2 && before[1] == u'\u0BC6') {
        if (key == u'e') {
            before.resize(1);
            e.edits.add(2, before);
        }
    } else if (length == 2 && before[1] == u'\u0BCA') {
        if (key == u'o') {
            before = Text{before[0], u'\u0BC2'};
            e.edits.add(2, before);
        }
    } else if (length == 3 && isVowelKey(key)) {
        e.edits.add(0, TextView(&Virama, 1));
        before += Virama;
    }
    e.before = std::move(before);
    return e;
}

} // namespace kv::typing
