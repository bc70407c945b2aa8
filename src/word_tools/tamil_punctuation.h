// Which punctuation a conversion from Unicode converts: the marks of Tamil words, never those of
// English text beside them. A table's rules that find no Tamil (the quotes, and Bamini's comma and
// semicolon, which it draws as other glyphs) would otherwise rewrite every such mark of the
// document into the legacy font.
#pragma once

#include "base/text.h"

#include <vector>

namespace kv::wordtools {

// A stretch [start, end) of a text.
struct TextStretch {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const TextStretch&) const = default;
};

// The stretches of `text` over which the marks of `marks` are converted, in order and apart. A word
// is what stands between blanks (spaces, tabs, paragraph and cell marks); it is Tamil when it holds
// a Tamil character, other when it holds a letter or digit of any other script, and a word of
// marks alone goes with the nearest lettered word of its paragraph (Tamil when either neighbour
// is). The stretches hold every mark of a Tamil word and none of another word: one stretch, the
// whole text, when no other word holds a mark. A straight quote in `marks` stands for its curly
// forms too, as Word's find takes them.
std::vector<TextStretch> tamilPunctuationStretches(TextView text, TextView marks);

} // namespace kv::wordtools
