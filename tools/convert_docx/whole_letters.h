// A selection given by character positions, widened where an end would cut a letter in two.
#pragma once

#include "base/text.h"

#include <cstddef>
#include <vector>

namespace kv::tools {

struct Positions {
    std::size_t start = 0, end = 0;
    bool operator==(const Positions&) const = default;
};

// `selection` of `text` widened to whole letters: an end stands neither before a mark that belongs
// to the letter before it (a vowel sign, a virama, a joiner, the second half of a surrogate pair)
// nor inside any of `letters` (the texts a conversion table converts as one: a legacy syllable
// such as a prefix vowel sign, its consonant and the sign after it, or a Unicode conjunct).
Positions wholeLetters(TextView text, Positions selection, const std::vector<Text>& letters);

} // namespace kv::tools
