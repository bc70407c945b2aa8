// Puts a Word range's search into the state every converter pass starts from.
#pragma once

#include "word/word_automation.h"

namespace kv::wordtools {

// ClearFormatting, Replacement.ClearFormatting, Forward off, Wrap stop, MatchCase on, Format as
// given, the other matching options off. A failure reports "b-Srff"; what was set stays.
void ResetWordFind(word::WordRange& range, bool format);

} // namespace kv::wordtools
