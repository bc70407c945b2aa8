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

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kv {

struct TableMatcher;
class StagedRun;
class LineRun;

class TableReplacer {
  public:
    // The replacer keeps a copy of the lines (shared with other replacers of the same lines).
    explicit TableReplacer(const std::vector<TableLine>& lines, LineFixUps fixUps = LineFixUps::None);
    // A table whose lines seldomFirst to seldomLast seldom find anything (lines that read what earlier
    // lines wrote in a rare order): a text in which none of them can find anything runs the table
    // without them, and the whole table's matcher is built when a text first needs it. None are
    // taken as seldom where seldomFirst > seldomLast, nor where the table does not show which
    // texts they can find anything in (see SeldomGuard in the source).
    TableReplacer(const std::vector<TableLine>& lines, std::size_t seldomFirst, std::size_t seldomLast);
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
    void build(const std::vector<TableLine>& lines);
    // The start of the first text from `from` on where a line from seldomFirst to seldomLast may
    // find something in what the lines before them make of it; NoPosition where none can.
    std::size_t seldomMayFind(TextView text, std::size_t from) const;
    // The start of a text that may put text[i - 1] before text[i] where one ends there, or NoPosition.
    std::size_t textBefore(TextView text, std::size_t i) const;
    bool cutsWholeAfter(char16_t c) const;
    void applySeldom(TextView text, Text& out, bool atStart);
    void applyWhole(TextView text, Text& out, bool atStart);
    // The whole table's plain run on a short piece (without the fix-ups, which the seldom lines rule out).
    void applyPlainLines(TextView text, Text& out);
    void applyFast(TextView text, Text& out, bool atStart);
    // The plain run's result in place of what was appended to `out` after `before`.
    void applyPlain(TextView text, Text& out, bool atStart, std::size_t before);

    LineFixUps fixUps_;
    std::shared_ptr<const TableMatcher> matcher_; // none for a table without lines
    std::unique_ptr<StagedRun> staged_;           // one of the two runs, as the matcher allows
    std::unique_ptr<LineRun> lineRun_;
    // With seldom lines: the whole table until its matcher is built, and the table without them.
    std::vector<TableLine> lines_;
    std::unique_ptr<TableReplacer> without_;
    std::vector<std::uint8_t> guard_;           // by code unit: Follows, Ends, SeldomUse
    std::vector<Text> before_;                  // the texts that may come before a Follows character
    char16_t followsLow_ = 0, followsHigh_ = 0; // the range of the Follows characters
    std::unordered_multimap<char16_t, std::size_t> endingIn_; // last character -> its texts in before_
    std::size_t plainBudget_ = 1024;  // characters of pieces the plain run may still take
    Text seldomUses_;                 // the characters of the seldom lines
    std::vector<std::uint64_t> held_; // by code unit, for a piece's plain run: may be in its text
    std::vector<char16_t> heldList_;  // the code units marked in held_
};

} // namespace kv
