#include "translit_tools/word_dictionary.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace kv::translit {

ParsedDictionary parseWordDictionary(TextView tableText) {
    ParsedDictionary d;
    if (tableText.empty()) return d;
    long index = 0;
    for (const Text& line : splitLines(tableText)) {
        std::vector<Text> parts = split(line, u" ");
        if (parts.size() < 2) {
            d.badLine = index;
            return d;
        }
        d.lines.push_back({std::move(parts[0]), std::move(parts[1])});
        ++index;
    }
    return d;
}

bool isDictionaryBoundary(char16_t c) {
    return c >= u'\t' && c <= u'\u0B7F';
}

namespace {

char16_t foldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

bool sameIgnoringCase(TextView a, TextView b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

void replaceOneLine(Text& text, const DictionaryLine& line) {
    const TextView w = line.word;
    std::vector<std::pair<char16_t, char16_t>> matches;
    for (std::size_t q = 0; q + w.size() + 2 <= text.size();) {
        const std::size_t after = q + 1 + w.size();
        if (isDictionaryBoundary(text[q]) && isDictionaryBoundary(text[after]) &&
            sameIgnoringCase(TextView(text).substr(q + 1, w.size()), w)) {
            matches.emplace_back(text[q], text[after]);
            q = after + 1;
        } else {
            ++q;
        }
    }
    for (auto [a, b] : matches)
        replaceAllInPlace(text, a + line.word + b, a + line.replacement + b);
}

// When every word is made of characters outside the boundary class and every replacement of
// characters inside it, a match is always a whole run of non-boundary characters with a boundary
// character on each side, and a replacement never makes or joins such a run. The text is then cut
// once into runs, and each line looks only at the runs that are its word.
bool runsSuffice(const std::vector<DictionaryLine>& lines) {
    for (const auto& l : lines) {
        if (l.word.empty()) return false;
        for (char16_t c : l.word)
            if (isDictionaryBoundary(c)) return false;
        for (char16_t c : l.replacement)
            if (!isDictionaryBoundary(c)) return false;
    }
    return true;
}

struct Run {
    std::size_t start;
    std::size_t end;
    long replacedBy = -1; // the line whose replacement stands there now
};

void replaceByRuns(Text& text, const std::vector<DictionaryLine>& lines) {
    std::unordered_map<TextView, std::vector<std::size_t>> runsOfWord; // word -> its runs, in order
    for (const auto& l : lines)
        runsOfWord.emplace(l.word, std::vector<std::size_t>{});
    std::vector<Run> runs;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (isDictionaryBoundary(text[i])) {
            ++i;
            continue;
        }
        std::size_t e = i;
        while (e < n && !isDictionaryBoundary(text[e]))
            ++e;
        auto it = runsOfWord.find(TextView(text).substr(i, e - i));
        if (it != runsOfWord.end()) {
            it->second.push_back(runs.size());
            runs.push_back({i, e});
        }
        i = e;
    }
    if (runs.empty()) return;

    auto pairOf = [&](const Run& r) { return std::uint32_t(text[r.start - 1]) << 16 | text[r.end]; };
    auto bounded = [&](const Run& r) { return r.start > 0 && r.end < n; };
    std::vector<std::pair<std::uint32_t, std::size_t>> byPair;
    std::unordered_map<std::uint32_t, std::size_t> matchesOfPair;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const std::vector<std::size_t>& mine = runsOfWord.find(lines[li].word)->second;
        // The matches, left to right: a match takes the boundary character after it.
        matchesOfPair.clear();
        byPair.clear();
        std::size_t consumed = Text::npos;
        for (std::size_t k : mine) {
            const Run& r = runs[k];
            if (r.replacedBy >= 0 || !bounded(r)) continue;
            byPair.emplace_back(pairOf(r), k);
            if (r.start - 1 == consumed) continue;
            ++matchesOfPair[pairOf(r)];
            consumed = r.end;
        }
        if (matchesOfPair.empty()) continue;
        // Each match's replace-all touches only the runs with its two boundary characters, so the
        // replace-alls of different pairs never meet; one that replaces nothing leaves nothing for
        // the next of the same pair either.
        std::stable_sort(byPair.begin(), byPair.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (std::size_t g = 0; g < byPair.size();) {
            std::size_t ge = g;
            while (ge < byPair.size() && byPair[ge].first == byPair[g].first)
                ++ge;
            auto found = matchesOfPair.find(byPair[g].first);
            for (std::size_t pass = found == matchesOfPair.end() ? 0 : found->second; pass > 0; --pass) {
                bool replaced = false;
                std::size_t lastEnd = Text::npos;
                for (std::size_t j = g; j < ge; ++j) {
                    Run& r = runs[byPair[j].second];
                    if (r.replacedBy >= 0 || r.start - 1 == lastEnd) continue;
                    r.replacedBy = long(li);
                    lastEnd = r.end;
                    replaced = true;
                }
                if (!replaced) break;
            }
            g = ge;
        }
    }

    Text out;
    out.reserve(n + n / 4);
    std::size_t from = 0;
    for (const Run& r : runs) {
        if (r.replacedBy < 0) continue;
        out.append(text, from, r.start - from);
        out.append(lines[std::size_t(r.replacedBy)].replacement);
        from = r.end;
    }
    if (from == 0) return;
    out.append(text, from, Text::npos);
    text.swap(out);
}

} // namespace

void replaceDictionaryWordsLineByLine(Text& text, const std::vector<DictionaryLine>& lines) {
    for (const auto& line : lines)
        replaceOneLine(text, line);
}

void replaceDictionaryWords(Text& text, const std::vector<DictionaryLine>& lines) {
    if (lines.empty()) return;
    if (runsSuffice(lines))
        replaceByRuns(text, lines);
    else
        replaceDictionaryWordsLineByLine(text, lines);
}

} // namespace kv::translit
