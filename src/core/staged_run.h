// The run of a table whose lines fall into a few stages (a legacy font's table: letters, then the
// quotes' placeholders back): a stage at a time, each in one pass of its own automaton over the
// text (a stage whose find texts end in fewer characters than they begin with, only around those),
// the finds that overlap settled in table order (core/cluster_settling.h).
#pragma once

#include "core/cluster_settling.h"
#include "core/padded_text.h"
#include "core/table_matcher.h"

#include <vector>

namespace kv {

class StagedRun {
  public:
    // Appends the result of the matcher's stages over `text` to `out`.
    void run(const TableMatcher& matcher, TextView text, Text& out);

  private:
    void runStages(const TableMatcher& matcher, TextView chunk, Text& out);
    // Writes the stage's result into `out` and gives its length; NoPosition when nothing occurs,
    // with `out` unused. `inPlace` where `out` holds `in` and no replacement of the stage is
    // longer than its find text: the result then takes the place of `in`.
    std::size_t runStage(const TableMatcher& matcher, const TableAutomaton& stage, TextView in,
                         Scratch<char16_t>& out, bool inPlace);
    // Writes the result of the k hits in hits_ over `in` from `written` on and gives its length.
    template <bool InPlace>
    std::size_t write(const TableMatcher& matcher, const TableAutomaton& stage, TextView in, std::size_t k,
                      char16_t* written);

    Scratch<StageHit> hits_;          // of a stage's run over its input
    Scratch<Cluster> clusters_;       // of those hits
    std::vector<Occurrence> settled_; // of one cluster
    std::vector<char> taken_;         // by character of a cluster
    Scratch<char16_t> stageText_[2];  // what a stage wrote, read by the next
};

} // namespace kv
