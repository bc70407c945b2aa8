#include "word_tools/plain_rule_run.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace kv::wordtools {

namespace {

// Whether an occurrence of find may take part of one of text: the two agree where they overlap,
// at some offset where they do.
bool mayTakePartOf(TextView find, TextView text) {
    const auto f = static_cast<std::ptrdiff_t>(find.size()), t = static_cast<std::ptrdiff_t>(text.size());
    for (std::ptrdiff_t at = 1 - f; at < t; ++at) {
        bool agree = true;
        for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(0, -at); agree && k < f && at + k < t; ++k)
            agree = find[std::size_t(k)] == text[std::size_t(at + k)];
        if (agree) return true;
    }
    return false;
}

// The table's lines to run. A line that finds a letter an earlier line wrote (toward Unicode, a
// sign glyph after its consonant) writes what the lines after it find, and is found in what they
// write: a table with many such lines falls into no few stages, and takes the slower line-by-line
// run. Where no line after it can take part of its replacement, the line writes a placeholder
// instead (a character of the private use area, which neither the table nor legacy bytes read as)
// and a line at the table's end writes the replacement in its place: the same text, as no line
// between would have found any of it.
std::vector<TableLine> ruleLines(const ParsedRuleTable& table) {
    std::vector<TableLine> lines;
    lines.reserve(std::size_t(table.LastRule + 1) + table.ConvertedFindRules.size());
    for (long i = 0; i <= table.LastRule; ++i)
        lines.push_back({table.Finds[std::size_t(i)], table.Replacements[std::size_t(i)]});
    std::vector<bool> used(0x10000, false);
    for (const TableLine& l : lines)
        for (const Text* t : {&l.find, &l.replacement})
            for (char16_t c : *t)
                used[c] = true;
    // A find text that takes part of a replacement holds one of its characters: the others are
    // passed by on a mask of their low bits, one for each line's find text.
    std::vector<std::uint64_t> findChars(lines.size(), 0);
    for (std::size_t j = 0; j < lines.size(); ++j)
        for (char16_t c : lines[j].find)
            findChars[j] |= std::uint64_t{1} << (c & 63);
    char16_t next = 0xE000;
    std::vector<TableLine> back;
    std::unordered_map<Text, char16_t> placeholders;
    for (const long i : table.ConvertedFindRules) {
        if (i > table.LastRule) break;
        Text& written = lines[std::size_t(i)].replacement;
        if (written.empty()) continue;
        std::uint64_t chars = 0;
        for (char16_t c : written)
            chars |= std::uint64_t{1} << (c & 63);
        bool found = false;
        for (std::size_t j = std::size_t(i) + 1; !found && j < lines.size(); ++j)
            found = (findChars[j] & chars) != 0 && mayTakePartOf(lines[j].find, written);
        if (found) continue;
        auto [at, made] = placeholders.try_emplace(written, 0);
        if (made) {
            while (next < 0xF8FF && used[next])
                ++next;
            if (used[next]) break;
            at->second = next++;
            back.push_back({Text(1, at->second), written});
        }
        written.assign(1, at->second);
    }
    lines.insert(lines.end(), back.begin(), back.end());
    return lines;
}

} // namespace

PlainRuleRun::PlainRuleRun(const ParsedRuleTable& table) : replacer_(ruleLines(table)) {}

Text withPlainQuoteRules(TextView tableText, TextView toEncodingName) {
    static const std::array<TextView, 5> keepQuotes = {u"GeeTamil", u"MylaiPlain", u"Pandian",
                                                       u"Tamil Aiswarya", u"Tamil Aiswarya Pulli"};
    if (std::find(keepQuotes.begin(), keepQuotes.end(), toEncodingName) != keepQuotes.end())
        return Text(tableText);
    return u"\" \uFF02\r\n' \uFF07\r\n" + Text(tableText);
}

} // namespace kv::wordtools
