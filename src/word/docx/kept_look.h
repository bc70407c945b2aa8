// The look new text keeps from the character it replaces. A conversion puts Tamil where legacy
// glyphs (Latin characters and the signs of U+007B to U+00BF) stood, and back: the new text's set
// takes the bold, italic and size the replaced character showed in, so a run that sets bold for one
// set only (w:b without w:bCs, as python-docx writes it) shows its converted text bold where its old
// text showed bold, and not bold where it did not.
#pragma once

#include "base/text.h"
#include "word/docx/character_format.h"

#include <algorithm>

namespace kv::word {

// The set the replaced character was showed in (0 Latin, 1 complex script) when the new text's
// first letter takes the other one, else -1 (the new text keeps the change as it is). format()
// gives the format of was, asked for only when the characters alone do not answer.
template <class FormatOfWas> int crossedSet(char16_t was, TextView text, FormatOfWas format) {
    if (text.empty()) return -1;
    // The first letter decides; new text of signs alone (a legacy glyph in U+007B to U+00BF) takes
    // the set its first sign takes.
    auto first = std::find_if(text.begin(), text.end(), [](char16_t c) { return !isNeutralCharacter(c); });
    if (first == text.end()) first = text.begin();
    // Two letters of one kind take the same set whatever the run says.
    if (!isNeutralCharacter(was) && !isNeutralCharacter(*first) &&
        isComplexScriptCharacter(was) == isComplexScriptCharacter(*first))
        return -1;
    const CharacterFormat& f = format();
    const bool wasComplex = characterTakesComplexScript(f, was);
    return characterTakesComplexScript(f, *first) == wasComplex ? -1 : int(wasComplex);
}

// change with the bold, italic and size that text replacing a character of the set wasComplex in
// format f takes into its own set.
FormatChange keptLook(const FormatChange& change, const CharacterFormat& f, bool wasComplex);

} // namespace kv::word
