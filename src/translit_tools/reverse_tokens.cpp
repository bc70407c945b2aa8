#include "translit_tools/reverse_tokens.h"

namespace kv::translit {

namespace {
bool isTamil(char16_t c) {
    return c >= u'\u0B80' && c <= u'\u0BFF';
}
} // namespace

void appendWordRuns(TextView word, std::vector<TextView>& tokens) {
    std::size_t start = 0;
    for (std::size_t k = 1; k < word.size(); ++k) {
        const bool here = isTamil(word[k]);
        const char16_t before = word[k - 1];
        const bool previous = here ? (before >= u'\u0B7F' && before <= u'\u0BFF') : isTamil(before);
        if (here != previous) {
            tokens.push_back(word.substr(start, k - start));
            start = k;
        }
    }
    if (!word.empty()) tokens.push_back(word.substr(start));
}

} // namespace kv::translit
