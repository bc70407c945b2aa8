// The reverse transliteration engine: a token list of Unicode Tamil and other text into Tanglish,
// syllable by syllable, the hard consonants spelled by the syllable before them.
#pragma once

#include "base/text.h"
#include "translit_tools/reverse_tables.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv::translit {

// What lives from run to run (the window's record).
struct ReverseRunState {
    Text PreviousSyllable;   // the key into SyllableContexts
    std::int16_t KeepCh = 0; // -1: the next CA inside a token keeps "ch"
    Text SearchDirection;    // "a" forward, "b" backward, used by the search only
};

struct ReverseOptions {
    bool numerals = true; // Tamil digits and numbers as decimal digits
    bool signs = false;   // day, month, rupee... signs as words
    bool backquotes = true;
};

// What a run shows while it goes. The window updates its progress box and yields to its message
// loop; a tool leaves it out.
class ReverseRunView {
  public:
    virtual ~ReverseRunView() = default;
    // Before token `done` of `total` (1-based).
    virtual void tokenStarting(std::size_t done, std::size_t total) = 0;
    // Before each character of a Tamil token.
    virtual void characterStarting() = 0;
};

// "60% processed" for token 3 of 5: the share rounded to a whole number, halves to even.
Text progressText(std::size_t done, std::size_t total);
long long progressPercent(std::size_t done, std::size_t total);

// The engine one token at a time, appending to `output`. A token's spelling looks back only into
// the output of that token, so the caller may take away what is written between tokens. Starting a
// converter starts a run (the state's previous syllable is forgotten). A failure throws.
class ReverseTokenConverter {
  public:
    ReverseTokenConverter(const ReverseTables& tables, ReverseRunState& state, const ReverseOptions& options,
                          Text& output);
    ~ReverseTokenConverter();
    ReverseTokenConverter(const ReverseTokenConverter&) = delete;
    ReverseTokenConverter& operator=(const ReverseTokenConverter&) = delete;
    void token(TextView token, ReverseRunView* view = nullptr);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Converts tokens[0 .. size - 2] (the last token is the closing space, never converted) and puts
// them, joined, into `output`. A failure (a previous syllable missing from the context table) reports
// "treverse", leaves `output` untouched and gives false.
bool TreverseUnicode(const ReverseTables& tables, ReverseRunState& state, const ReverseOptions& options,
                     const std::vector<TextView>& tokens, Text& output, ReverseRunView* view = nullptr);

} // namespace kv::translit
