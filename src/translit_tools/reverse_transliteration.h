// One run of reverse transliteration, as the window's button and the developer tool do it: the
// two-part vowel signs composed, the dictionary words replaced, the text cut into tokens (with the
// backquoted parts kept when asked) and the tokens converted by the engine.
#pragma once

#include "base/text.h"
#include "translit_tools/reverse_engine.h"
#include "translit_tools/reverse_tables.h"

#include <functional>

namespace kv::translit {

enum class ReverseRunEnd {
    NothingToDo,      // empty input
    Failed,           // reported "RT " and the dictionary line's or the word's index
    BackquotesFailed, // no message
    EngineFailed,     // reported "treverse"; the output is empty
    Converted,
};

struct ReverseRunResult {
    ReverseRunEnd end = ReverseRunEnd::NothingToDo;
    bool backquoted = false;
    Text output;
};

// What the window does when the conversion proper starts (after the dictionary pass): show
// "Please wait.....", lock its panes, empty the output pane.
class ReverseRunStages : public ReverseRunView {
  public:
    virtual void conversionStarting(bool backquoted) = 0;
};

// The dictionary "ROVASH" 103, loaded afresh (a resource that cannot be loaded gives no lines).
Text loadWordDictionaryText();

ReverseRunResult reverseTransliterate(const ReverseTables& tables, ReverseRunState& state,
                                      const ReverseOptions& options, Text input,
                                      ReverseRunStages* stages = nullptr);

// Loads the tables and runs once with a fresh state.
ReverseRunResult reverseTransliterateText(Text input, const ReverseOptions& options);

// The same run as reverseTransliterateText, with its output handed to `write` in parts as it is made
// (a part ends between two tokens), so that neither the token list nor the whole output is held:
// what the developer tool does. A false from `write` stops the run. When the engine fails, what was
// handed on stays handed on.
ReverseRunEnd reverseTransliterateInParts(Text input, const ReverseOptions& options,
                                          const std::function<bool(TextView)>& write);

} // namespace kv::translit
