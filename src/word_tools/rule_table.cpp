#include "word_tools/rule_table.h"

#include "base/failure.h"

#include <algorithm>

namespace kv::wordtools {

namespace {

bool isPlaceholder(char16_t c) {
    return c >= FirstPlaceholder && c <= LastPlaceholder;
}
bool isVowelSignOrVirama(char16_t c) {
    return c >= 0x0BBE && c <= 0x0BCD;
}
bool isTamil(char16_t c) {
    return c >= 0x0B80 && c <= 0x0BFF;
}

// The first character of a text, failing on an empty one as the classic character-code call does.
char16_t firstCharacter(TextView text) {
    if (text.empty()) throw FailureError(failure_no::InvalidCall, u"Invalid procedure call or argument");
    return text[0];
}

void doubleCarets(Text& text) {
    text = replaceAll(text, u"^", u"^^");
}

} // namespace

bool ParsedRuleTable::isWildcard(long line) const {
    return std::binary_search(WildcardRules.begin(), WildcardRules.end(), line);
}

bool ParsedRuleTable::findsConverted(long line) const {
    return std::binary_search(ConvertedFindRules.begin(), ConvertedFindRules.end(), line);
}

Text RemapFullwidthPunctuation(TextView text) {
    Text out(text);
    try {
        // The 42 fullwidth forms that are no letters, in code order, jumping over the two runs of
        // 26 fullwidth letters; one pass over the text.
        for (char16_t& c : out) {
            if (c < 0xFF01 || c > 0xFF5E || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A))
                continue;
            const unsigned skipped = c > 0xFF5A ? 52 : c > 0xFF3A ? 26 : 0;
            c = char16_t(FirstPlaceholder + (c - 0xFF01) - skipped);
        }
    } catch (...) {
        ReportProblem(u"b-Rp");
    }
    return out;
}

bool IsAQuote(TextView text) {
    return reportOnFailure(u"b-Iaq", false, [&] {
        const char16_t c = firstCharacter(text);
        return c == 0x0227 || c == 0x022C || (c >= 0x0250 && c <= 0x0253);
    });
}

bool CollectionHasKey(TextView key, const KeyedCollection& collection) {
    return collection.find(Text(key)) != collection.end();
}

ParsedRuleTable ParseRuleTable(TextView text, RuleSide side, RuleMode mode, bool convertVowelSigns) {
    const bool toward = side == RuleSide::TowardUnicode;
    const bool formatted = mode == RuleMode::Formatted;
    ParsedRuleTable t;
    const Text remapped = RemapFullwidthPunctuation(text);
    std::vector<TextView> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = remapped.find(u"\r\n", from);
        lines.push_back(TextView(remapped).substr(from, end == Text::npos ? Text::npos : end - from));
        if (end == Text::npos) break;
        from = end + 2;
    }
    const long n = long(lines.size()) - 1;

    // Toward Unicode: the quote range and the line that settles its end.
    long quoteStart = -1, quoteEnd = -1;
    bool quoteEndSettled = false;
    // From Unicode: the first two lines whose replacement is a quote placeholder.
    std::vector<long> fromQuotes;

    for (long i = 0; i <= n; ++i) {
        // The find text and the replacement: the line's first two parts between spaces.
        const TextView line = lines[std::size_t(i)];
        const std::size_t space = line.find(u' ');
        if (space == TextView::npos)
            throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range"); // no space
        Text find(line.substr(0, space));
        Text replacement(line.substr(space + 1, line.find(u' ', space + 1) - space - 1));
        if (formatted) {
            if (toward) doubleCarets(find);
            doubleCarets(replacement);
        }

        if (isPlaceholder(firstCharacter(find))) {
            if (t.BlockStart < 0) t.BlockStart = i;
            t.BlockEnd = i;
        }
        if (t.TailStart < 0 && isVowelSignOrVirama(firstCharacter(toward ? replacement : find)))
            t.TailStart = i;
        if (toward && t.TailStart >= 0 && isTamil(find[0])) t.ConvertedFindRules.push_back(i);

        if (toward) {
            if (!quoteEndSettled) {
                const bool quote = IsAQuote(replacement);
                if (quoteStart < 0) {
                    if (quote) quoteStart = i;
                } else if (!quote) {
                    quoteEnd = i - 1;
                    quoteEndSettled = true;
                }
                if (find == u"\"" || find == u"'") t.StraightQuoteLines[numberText(i)] = find;
            }
        } else if (fromQuotes.size() < 2 && IsAQuote(replacement)) {
            fromQuotes.push_back(i);
        }

        t.Finds.push_back(std::move(find));
        t.Replacements.push_back(std::move(replacement));
    }

    if (toward) {
        // No quote placeholder at all: the range is the whole table; one reaching the end: the last line.
        if (!quoteEndSettled) quoteEnd = n;
        for (const auto& [key, find] : t.StraightQuoteLines) {
            long line = 0;
            for (char16_t c : key)
                line = line * 10 + (c - u'0');
            if (line <= quoteEnd) t.WildcardRules.push_back(line);
        }
        std::sort(t.WildcardRules.begin(), t.WildcardRules.end());
        t.QuoteStart = quoteStart;
    } else {
        t.WildcardRules = fromQuotes;
        const auto letters = std::find_if(t.Finds.begin(), t.Finds.end(), [](const Text& find) {
            return std::any_of(find.begin(), find.end(), isTamil);
        });
        if (letters != t.Finds.end()) t.PunctuationLines = long(letters - t.Finds.begin());
        if (t.hasBlock()) t.PunctuationLines = std::min(t.PunctuationLines, t.BlockStart);
    }

    if (!toward && formatted && n == 0) {
        // The quote button's one rule: wildcards on, no block, no tail, a backslash as Word's code.
        t.WildcardRules = {0};
        t.BlockStart = t.BlockEnd = t.TailStart = -1;
        t.Replacements[0] = replaceAll(t.Replacements[0], u"\\", u"^92");
    }

    // Toward Unicode the tail waits to be asked for where its sign glyphs are ASCII letters and marks,
    // which English text and fill-in blanks use too. Where none is (TSCII's are Latin-1), a lone
    // sign glyph left would stand in the Unicode text as a currency or Latin-1 sign.
    bool asciiTail = !toward;
    for (long i = std::max(t.TailStart, 0L); t.TailStart >= 0 && i <= n && !asciiTail; ++i)
        for (char16_t c : t.Finds[std::size_t(i)])
            asciiTail = asciiTail || c < 0x80;
    t.LastRule = convertVowelSigns || t.TailStart < 0 || !asciiTail ? n : t.TailStart - 1;
    return t;
}

} // namespace kv::wordtools
