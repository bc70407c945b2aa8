#include "translit_tools/reverse_transliteration.h"

#include "base/failure.h"
#include "core/embedded_table.h"
#include "core/tamil_composition.h"
#include "translit_tools/reverse_tokens.h"
#include "translit_tools/word_dictionary.h"

#include <algorithm>
#include <utility>

namespace kv::translit {

Text loadWordDictionaryText() {
    Text text;
    LoadResourceText(WordDictionaryId, ReverseTableType, text);
    return text;
}

namespace {

// The passes before the engine, on the text in place: the two-part vowel signs composed, the
// dictionary words replaced, and whether the text is cut at its backquotes. False, with the run's
// end set, when the dictionary cannot be read.
bool prepare(Text& working, const ReverseOptions& options, ReverseRunResult& result) {
    composeTamilVowelSigns(working);
    const ParsedDictionary dictionary = parseWordDictionary(loadWordDictionaryText());
    if (dictionary.badLine >= 0) {
        ReportProblem(u"RT " + numberText(dictionary.badLine),
                      Failure{failure_no::SubscriptOutOfRange, u"Korvel++", u"Subscript out of range"});
        result.end = ReverseRunEnd::Failed;
        return false;
    }
    replaceDictionaryWords(working, dictionary.lines);

    const std::size_t firstQuote = working.find(u'`');
    result.backquoted =
        options.backquotes && firstQuote != Text::npos && working.find(u'`', firstQuote + 1) != Text::npos;
    return true;
}

} // namespace

ReverseRunResult reverseTransliterate(const ReverseTables& tables, ReverseRunState& state,
                                      const ReverseOptions& options, Text input, ReverseRunStages* stages) {
    ReverseRunResult result;
    if (input.empty()) return result;
    Text& working = input;
    if (!prepare(working, options, result)) return result;
    if (stages) stages->conversionStarting(result.backquoted);

    std::vector<TextView> tokens;
    auto yield = [&] {
        if (stages) stages->characterStarting();
    };
    if (result.backquoted) {
        if (!skipOnFailure([&] { tokens = tokeniseBackquoted(working, yield); })) {
            result.end = ReverseRunEnd::BackquotesFailed;
            return result;
        }
    } else {
        long word = -1; // the index of the word being cut
        try {
            tokens = tokenisePlain(working, [&] {
                yield();
                ++word;
            });
        } catch (...) {
            ReportProblem(u"RT " + numberText(word));
            result.end = ReverseRunEnd::Failed;
            return result;
        }
    }
    result.end = TreverseUnicode(tables, state, options, tokens, result.output, stages)
                     ? ReverseRunEnd::Converted
                     : ReverseRunEnd::EngineFailed;
    return result;
}

ReverseRunResult reverseTransliterateText(Text input, const ReverseOptions& options) {
    const ReverseTables tables = loadReverseTables();
    ReverseRunState state;
    return reverseTransliterate(tables, state, options, std::move(input));
}

ReverseRunEnd reverseTransliterateInParts(Text input, const ReverseOptions& options,
                                          const std::function<bool(TextView)>& write) {
    ReverseRunResult result;
    if (input.empty()) return result.end;
    const ReverseTables tables = loadReverseTables();
    ReverseRunState state;
    if (!prepare(input, options, result)) return result.end;

    constexpr std::size_t PartSize = 32 * 1024;
    Text out;
    out.reserve(PartSize + PartSize / 2);
    bool writing = true;
    // Hands on what is made once it is a part's worth; false once `write` said no.
    auto handOn = [&](bool last) {
        if (writing && (out.size() >= PartSize || (last && !out.empty()))) {
            writing = write(out);
            out.clear();
        }
        return writing;
    };
    std::vector<TextView> tokens;
    if (result.backquoted && !skipOnFailure([&] { tokens = tokeniseBackquoted(input, [] {}); }))
        return ReverseRunEnd::BackquotesFailed;
    const bool converted = reportOnFailure(u"treverse", [&] {
        ReverseTokenConverter converter(tables, state, options, out);
        if (result.backquoted) {
            for (std::size_t i = 0; i + 1 < tokens.size() && handOn(false); ++i)
                converter.token(tokens[i]);
            return;
        }
        // The plain cut a word at a time: its runs, then a space token unless it is the last word
        // (whose space token is the closing one).
        for (std::size_t from = 0; handOn(false);) {
            const std::size_t space = input.find(u' ', from);
            tokens.clear();
            appendWordRuns(TextView(input).substr(from, space == Text::npos ? Text::npos : space - from),
                           tokens);
            for (TextView t : tokens)
                converter.token(t);
            if (space == Text::npos) break;
            converter.token(SpaceToken);
            from = space + 1;
        }
    });
    if (!converted) return ReverseRunEnd::EngineFailed;
    handOn(true);
    return ReverseRunEnd::Converted;
}

} // namespace kv::translit
