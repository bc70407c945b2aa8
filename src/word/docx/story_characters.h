// The characters of the story that are not plain text: the marks structure stands for, and the
// run characters that an element of a run gives.
#pragma once

#include "base/text.h"

namespace kv::word {

inline constexpr char16_t ParagraphMark = u'\r';
inline constexpr char16_t CellMark = 0x0007;
inline constexpr char16_t ObjectMark = 0x0001;

enum class CharClass { Plain, RunChar, Structural, Unstorable };

inline CharClass classify(char16_t c) {
    if (c == ParagraphMark || c == CellMark || c == ObjectMark) return CharClass::Structural;
    if (c == u'\t' || c == u'\v' || c == u'\f' || c == 0x001E || c == 0x001F) return CharClass::RunChar;
    if (c < 0x20 && c != u'\n') return CharClass::Unstorable;
    if (c == 0xFFFE || c == 0xFFFF) return CharClass::Unstorable;
    return CharClass::Plain;
}

// Whether text holds no structural character and none a document cannot store.
inline bool plainStretch(TextView text) {
    for (char16_t c : text) {
        const CharClass k = classify(c);
        if (k == CharClass::Structural || k == CharClass::Unstorable) return false;
    }
    return true;
}

} // namespace kv::word
