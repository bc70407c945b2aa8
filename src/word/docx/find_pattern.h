// Word's find texts and replacement texts, translated for the 16-bit PCRE2 library. The rules are
// written down in find_rules.md beside this file.
#pragma once

#include "base/text.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kv::word {

struct Match {
    std::size_t start = 0;
    std::size_t end = 0;
    std::vector<std::pair<std::size_t, std::size_t>> groups; // 1 to 9; (npos, npos) when unset
};

class FindPattern {
  public:
    // Throws a Word failure (BadPattern) for a text Word would refuse. An empty text gives an
    // empty pattern, which matches nothing by itself.
    FindPattern(TextView text, bool wildcards, bool matchCase, bool wholeWord);
    ~FindPattern();
    FindPattern(const FindPattern&) = delete;
    FindPattern& operator=(const FindPattern&) = delete;

    bool empty() const { return !code_; }
    // The first match starting in [from, to) and ending by to; false when there is none.
    bool find(const Text& subject, std::size_t from, std::size_t to, Match& out) const;
    // The PCRE2 pattern the text became (for the notes and the tests).
    const Text& translated() const { return translated_; }
    // The one text the pattern finds, when it finds exactly one, unit for unit: no wildcards, case
    // counts, not whole words, and no "any" code, quote (it finds the curly ones too), mark or
    // surrogate. Empty when there is none.
    const std::optional<Text>& literal() const { return literal_; }

  private:
    struct Code;
    std::unique_ptr<Code> code_;
    Text translated_;
    std::optional<Text> literal_;
};

// A replacement text: literal pieces and references to the match (0) or its groups (1 to 9).
struct ReplacementPart {
    Text literal;
    int group = -1; // -1 for a literal piece
};
// Throws a Word failure (BadPattern) for a code Word would refuse in a replacement.
std::vector<ReplacementPart> parseReplacement(TextView text, bool wildcards);
Text expandReplacement(const std::vector<ReplacementPart>& parts, const Text& subject, const Match& m);

} // namespace kv::word
