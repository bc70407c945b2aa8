// The built-in Tamil scheme with extended and alternate mappings (while the Xmods file names a
// modifier character), and its form for copy-pasted text in the word processor, which retypes a
// syllable's consonant with every new vowel sign. Both run over the built-in scheme's key table.
#pragma once

#include "base/text.h"

namespace kv::engine {

class TransliterationEngine;

inline constexpr TextView XmodsSchemeTag = u"Indian Languages - Direct Typing - Tamil (Ext.) Xmods";
inline constexpr TextView CopyPasteSchemeTag = u"DT-Tamil-Xmods-CP";

void ProcessTamilKeyXmods(TransliterationEngine& e, char16_t key);
void ProcessTamilKeyXmodsCopyPaste(TransliterationEngine& e, char16_t key);

} // namespace kv::engine
