// Ordered replace-all tables run fast, with exactly the meaning of running every line over the
// whole text in file order (replaceLinesPlain). The matcher (core/table_matcher.h) is built once
// for a table and kept for the next conversion with the same lines; a table whose lines fall into
// a few stages takes the staged run (core/staged_run.h), any other the line-by-line run
// (core/line_run.h).
#pragma once

#include "base/text.h"
#include "core/embedded_table.h"
#include "core/plain_table_run.h"
#include "core/table_fix_ups.h"

#include <memory>
#include <vector>

namespace kv {

struct TableMatcher;
class StagedRun;
class LineRun;

class TableReplacer {
  public:
    // The replacer keeps a copy of the lines (shared with other replacers of the same lines).
    explicit TableReplacer(const std::vector<TableLine>& lines, LineFixUps fixUps = LineFixUps::None);
    ~TableReplacer();
    TableReplacer(const TableReplacer&) = delete;
    TableReplacer& operator=(const TableReplacer&) = delete;

    // Same result as replaceLinesPlain over `text`.
    void apply(Text& text);
    // Appends that result to `out`, without a copy of the whole text. A text may be converted in
    // parts cut after characters that no line and no fix-up uses (a line break): every part after
    // the first is then given `atStart` false. Out of memory on the way, the plain run takes over;
    // any other fault reaches the caller. A runaway table (see mostRunLength) ends in a failure.
    void apply(TextView text, Text& out, bool atStart = true);
    // True when no line and no fix-up uses `c`, so that a text may be cut after it.
    bool cutsAfter(char16_t c) const;

  private:
    void applyFast(TextView text, Text& out, bool atStart);
    // The plain run's result in place of what was appended to `out` after `before`.
    void applyPlain(TextView text, Text& out, bool atStart, std::size_t before);

    LineFixUps fixUps_;
    std::shared_ptr<const TableMatcher> matcher_; // none for a table without lines
    std::unique_ptr<StagedRun> staged_;           // one of the two runs, as the matcher allows
    std::unique_ptr<LineRun> lineRun_;
};

} // namespace kv
