// The fix-ups a table run may make after each of its lines.
#pragma once

#include "base/text.h"

#include <cstddef>

namespace kv {

enum class LineFixUps {
    None,
    // After every line (matched or not): " c", "'c", U+0022 "c" become " s", "'s", U+0022 "s", and
    // a "c" at the start of the text becomes "s" (the reverse conversion with English kept).
    LeadingCToS,
};

// The c-to-s fix-ups over `text`; `atStart` false when the text continues one converted before,
// so that its first "c" is not at the start of the text. True when something changed.
bool leadingCToS(Text& text, bool atStart);
// The same over a raw text of n characters.
bool leadingCToS(char16_t* text, std::size_t n, bool atStart);

// True when the fix-ups read or write `c`: a text cut beside it would move what they see.
inline bool fixUpsTouch(LineFixUps fixUps, char16_t c) {
    return fixUps == LineFixUps::LeadingCToS && (c == u'c' || c == u's');
}

} // namespace kv
