#include "whole_letters.h"

#include <algorithm>

namespace kv::tools {

namespace {

// Characters that join the one before them: Tamil's vowel signs, virama, anusvara and length
// mark, the combining diacritics, the joiners, the variation selectors and a low surrogate.
bool joinsTheOneBefore(char16_t c) {
    return c == 0x0B82 || (c >= 0x0BBE && c <= 0x0BCD) || c == 0x0BD7 || (c >= 0x0300 && c <= 0x036F) ||
           c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xDC00 && c <= 0xDFFF);
}

// Where the letter that `at` cuts begins (back) or ends (forward); `at` when it cuts none.
std::size_t letterEdge(TextView text, std::size_t at, const std::vector<Text>& letters, bool back) {
    for (bool moved = true; moved && at > 0 && at < text.size();) {
        moved = false;
        if (joinsTheOneBefore(text[at])) {
            back ? --at : ++at;
            moved = true;
            continue;
        }
        for (const Text& letter : letters) {
            // Each place where `letter` could stand across `at`.
            const std::size_t n = letter.size();
            for (std::size_t from = at - std::min(at, n - 1); !moved && n > 1 && from < at; ++from)
                if (from + n <= text.size() && text.compare(from, n, letter) == 0) {
                    at = back ? from : from + n;
                    moved = true;
                }
            if (moved) break;
        }
    }
    return at;
}

} // namespace

Positions wholeLetters(TextView text, Positions selection, const std::vector<Text>& letters) {
    return {letterEdge(text, selection.start, letters, true),
            letterEdge(text, selection.end, letters, false)};
}

} // namespace kv::tools
