// Text whose words do not repeat, as new prose meets a converter: the fixture's real words
// (tests/support/tables/tamil-words.txt) joined three at a time at random, a space or a full stop and a
// line break between them. A per-word memo hits here about as rarely as it does on a long book.
#pragma once

#include "base/text.h"
#include "support/build_paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace kv::bench {

inline std::vector<Text> fixtureWords() {
    const auto path = kv::test::sourceDir() / "tests" / "support" / "tables" / "tamil-words.txt";
    std::ifstream in(path, std::ios::binary);
    const Text all =
        fromUtf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    std::vector<Text> words;
    for (Text& w : split(replaceAll(all, u"\r\n", u"\n"), u"\n"))
        if (!w.empty() && w[0] != u'#') words.push_back(w);
    if (words.empty()) {
        std::fprintf(stderr, "no words in %s\n", path.c_str());
        std::exit(1);
    }
    return words;
}

// At least `units` code units of `words` joined three at a time.
inline Text joinedWords(const std::vector<Text>& words, std::size_t units, unsigned seed = 5) {
    std::mt19937 rnd(seed);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    Text out;
    while (out.size() < units) {
        out += words[pick(rnd)] + words[pick(rnd)] + words[pick(rnd)];
        out += out.size() % 11 == 0 ? u".\r\n" : u" ";
    }
    return out;
}

} // namespace kv::bench
