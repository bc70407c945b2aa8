// Ordered replace-all tables run fast, with exactly the meaning of running every line over the
// whole text in file order.
//
// Two shortcuts, both exact:
// - A character that occurs in no find text and no replacement of the table (a space, most
//   punctuation, a line break) can never be part of a match nor be made or removed by one, so the
//   text converts piece by piece between such characters, and each distinct piece is converted
//   once.
// - Within a piece, a line whose find text starts with a character the piece has never held
//   cannot match and is passed over.
#pragma once

#include "core/embedded_table.h"
#include "core/text.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kv {

enum class LineFixUps {
    None,
    // After every line (matched or not): " c", "'c", U+0022 "c" become " s", "'s", U+0022 "s", and
    // a "c" at the start of the text becomes "s" (the reverse conversion with English kept).
    LeadingCToS,
};

// The plain meaning, line by line over the whole text; a failing line is skipped.
void replaceLinesPlain(Text& text, const std::vector<TableLine>& lines, LineFixUps fixUps = LineFixUps::None);

class TableReplacer {
  public:
    explicit TableReplacer(const std::vector<TableLine>& lines, LineFixUps fixUps = LineFixUps::None);

    // Same result as replaceLinesPlain over `text`.
    void apply(Text& text);

  private:
    struct Line {
        Text find;
        Text replacement;
    };
    struct ViewHash {
        using is_transparent = void;
        std::size_t operator()(TextView v) const noexcept { return std::hash<TextView>{}(v); }
    };
    using Memo = std::unordered_map<Text, Text, ViewHash, std::equal_to<>>;

    void applyFast(Text& text);
    void appendPiece(Text& out, TextView piece, bool leading);
    Text runLines(TextView piece, bool leading);
    void fixUp(Text& t, bool leading) const;

    const std::vector<TableLine>& source_;
    std::vector<Line> lines_;
    LineFixUps fixUps_;
    std::vector<bool> used_;          // by code unit: occurs in some find text or replacement
    std::vector<std::uint32_t> seen_; // by code unit: the piece run that last held it
    std::uint32_t run_ = 0;
    Memo memo_[2]; // by "leading" (only LeadingCToS tells pieces apart by it)
};

} // namespace kv
