// The line-by-line run of a table (a table that does not fall into few stages, or one with
// fix-ups), with exactly the meaning of running every line over the whole text in file order:
// - A character that occurs in no find text and no replacement of the table (a space, most
//   punctuation, a line break) can never be part of a match nor be made or removed by one, so the
//   text converts piece by piece between such characters, and each distinct piece converts once
//   (core/piece_memo.h; not kept while pieces hardly ever repeat: keeping them would cost more
//   than it saves).
// - A line whose find text does not occur in the piece in hand leaves it as it is, so a piece
//   goes straight to the next line that occurs in it. The matcher names them in one pass, and
//   after each replacement only its surroundings, as far as the later lines' find texts reach, are
//   matched again.
#pragma once

#include "core/padded_text.h"
#include "core/piece_memo.h"
#include "core/table_fix_ups.h"
#include "core/table_matcher.h"

#include <cstdint>
#include <vector>

namespace kv {

class LineRun {
  public:
    explicit LineRun(LineFixUps fixUps) : fixUps_(fixUps) {}

    // Appends the result of the matcher's lines over `text` to `out` (see TableReplacer::apply).
    void run(const TableMatcher& matcher, TextView text, Text& out, bool atStart);

  private:
    void appendPiece(const TableMatcher& matcher, Text& out, TextView piece, bool leading);
    void countMemoLook();
    // The piece converted; lives until the next call.
    TextView runLines(const TableMatcher& matcher, TextView piece, bool leading);

    LineFixUps fixUps_;
    std::vector<std::uint64_t> marks_; // a bit per line: may occur in the piece in hand
    std::vector<std::size_t> starts_;  // where the last line's replacements begin
    std::size_t memoLooks_ = 0;        // pieces looked up in the current window
    std::size_t memoHits_ = 0;         // of which found
    std::size_t memoRest_ = 0;         // pieces still to convert without the memo
    Scratch<std::uint32_t> hitStates_; // matcher states met that end lines
    Scratch<char16_t> work_[2];        // the text, and what a line writes
    PieceMemo memo_[2];                // by "leading" (only LeadingCToS tells pieces apart by it)
};

} // namespace kv
