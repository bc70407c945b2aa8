#include "word_tools/plain_rule_run.h"

#include <algorithm>
#include <array>

namespace kv::wordtools {

namespace {
std::vector<TableLine> ruleLines(const ParsedRuleTable& table) {
    std::vector<TableLine> lines;
    for (long i = 0; i <= table.LastRule; ++i)
        lines.push_back({table.Finds[std::size_t(i)], table.Replacements[std::size_t(i)]});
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
