// The whole-word dictionary of reverse transliteration: Tamil words that the engine would spell in a
// way the phonetic scheme does not type back, each with a spelling that it does.
//
// A word is replaced where it stands between two characters of the boundary class (Tab to U+0B7F,
// everything below the Tamil block but the control characters before Tab). Line by line, in order:
// the matches are found left to right without overlap (the character after a match belongs to it),
// letters compared without regard to case; then, for each match with its two boundary characters a
// and b, every exact occurrence of a, the word and b becomes a, the replacement and b.
#pragma once

#include "base/text.h"

#include <vector>

namespace kv::translit {

struct DictionaryLine {
    Text word;
    Text replacement;
};

struct ParsedDictionary {
    std::vector<DictionaryLine> lines;
    long badLine = -1; // index (from 0) of the first line without a space, or -1
};

// Lines split at CR LF, each at single spaces: the first part is the word, the second its
// replacement. An empty text has no lines.
ParsedDictionary parseWordDictionary(TextView tableText);

bool isDictionaryBoundary(char16_t c);

void replaceDictionaryWords(Text& text, const std::vector<DictionaryLine>& lines);
// The same, each line scanned over the whole text in turn: the meaning replaceDictionaryWords keeps.
void replaceDictionaryWordsLineByLine(Text& text, const std::vector<DictionaryLine>& lines);

} // namespace kv::translit
